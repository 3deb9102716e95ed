// main_road_stalls: the longest turn of the main loop (the headless host's stall probe) on the main road
// of a work, and what each background save of the work costs the main thread.
//   main_road_stalls <photo folder>   writes 30 camera-like 12-megapixel JPEGs there (scene and texture in
//                                     turn), loads them into a Grid tray, shakes, opens the Edit stage
//                                     with a pattern page for 30 s, changes a style, opens Share and saves
//                                     to the gallery; prints each step's longest turn and the saves'
//                                     main-thread part, in ms and as ratios to one 16.7 ms frame
// The data home is XDG_DATA_HOME's, which the caller points at a scratch folder.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/tray_loading/tray_batch.h"
#include "editor/editor_controller.h"
#include "editor/editor_controller_delegate.h"
#include "editor/work_autosave.h"
#include "foundation/app_state.h"
#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/ui/image_helpers.h"
#include "foundation/ui/stage_bar.h"
#include "model/template/template_catalogue.h"
#include "platform/core/loop_turns.h"
#include "platform/core/random.h"
#include "platform/core/run_loop.h"
#include "platform/host/headless/headless_host.h"
#include "platform/media/pasteboard.h"
#include "platform/ui/screen.h"
#include "tray/overlay_buttons.h"
#include "tray/quiltorama_window.h"
#include "tray/shaking_view.h"
#include "tray/working_copies.h"

namespace {

using namespace quilt;

constexpr int kPhotos = 30;
constexpr double kFrameMs = 1000.0 / 60;

class Home : public ui::ViewController, public EditorControllerDelegate {
 public:
  void editorControllerWantClose() override {}
  void editorControllerWantGoToGallery() override {}
};

int walk(const std::string& folder) {
  host::HeadlessHost host{2, 480};
  AppState state;
  state.deviceMemoryLevel = 3;
  state.retinaDisplay = true;
  state.handleImages = {loadImage(kHandleImageNames[0]), loadImage(kHandleImageNames[1])};
  ScopedAppState scoped(state);
  registerPageArchiveClasses();
  buildTemplateCatalogue();
  setBoolDefault(kGuideMessageKey, false);
  setBoolDefault(kPrefSpotGuideShakeKey, false);
  core::seedRandom(5);
  std::error_code ignored;
  std::filesystem::create_directories(currentPhotoFolder(), ignored);
  const std::vector<std::string> files = tray_bench::writeCameraPhotos(folder, kPhotos);

  auto window = QuiltoramaWindow::initWithFrame(ui::Screen::main().bounds());
  window->makeKeyAndVisible();
  auto home = std::make_shared<Home>();
  window->setRootViewController(home);
  auto editor = EditorController::create();
  editor->setDelegate(home);
  editor->setPhotoType(PhotoType::Grid);
  editor->setPhotoSources(std::make_shared<PhotoSourceRegistry>());
  editor->setPasteboard(std::make_shared<media::MemoryPasteboard>());
  home->presentViewController(editor, false);
  host.runPending();
  host.advance(0.1);
  auto& loop = core::RunLoop::main();
  BrowseView& tray = *editor->photoBrowser()->browseView();
  // The canvas of the Edit stage as it is when asked (the stage may make it anew).
  auto canvas = [&]() -> CanvasView& { return *editor->canvasPaintor()->canvasView(); };

  std::vector<double> saves;  // the main-thread part of each background save, ms
  double lastSave = -1;
  auto frames = [&](double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      host.advance(1.0 / 60);
      loop.runUntil([] { return false; }, 0.002);
      if (auto* autosave = editor->workSave(); autosave && autosave->lastSnapshotSeconds() != lastSave) {
        lastSave = autosave->lastSnapshotSeconds();
        saves.push_back(lastSave * 1000);
      }
    }
  };
  auto tapView = [&](const std::shared_ptr<ui::View>& button) {
    host.tap(button->convertRectToView(button->bounds(), nullptr).center());
    host.advance(1);
  };
  auto tapStage = [&](int tag) { tapView(editor->stageBar()->viewWithTag(tag)); };
  double worst = 0, worstCpu = 0;
  auto step = [&](const char* name, const std::function<void()>& run) {
    core::resetLongestMainLoopTurn();
    run();
    const double ms = core::longestMainLoopTurnSeconds() * 1000;
    const double cpuMs = core::longestMainLoopTurnCpuSeconds() * 1000;
    worst = std::max(worst, ms);
    worstCpu = std::max(worstCpu, cpuMs);
    std::printf("%-30s longest turn %7.1f ms  %5.2f frames; main thread's processor %7.1f ms  %5.2f frames\n",
                name, ms, ms / kFrameMs, cpuMs, cpuMs / kFrameMs);
  };

  step("tray loading (30 x 12 MP)", [&] {
    for (const auto& file : files)
      core::runAsMainLoopTurn([&] { tray.addFilePickingSaveToAlbum(file, false); });
    core::runAsMainLoopTurn([&] { tray.doPickingThreadForPhotoTypeSinglePicking(PhotoType::Grid, false); });
    while (tray.threadRunning()) frames(0.1);
    frames(3);
  });
  step("shake", [&] {
    host.shake();
    frames(2);
  });
  step("Edit, pattern page, 30 s", [&] {
    // The dealt page, from the shake screen.
    tapView(editor->photoBrowser()->shakingView()->viewWithTag(kSelectionEdit));
    core::runAsMainLoopTurn([&] { canvas().framePatternChanged(std::string("PATT/Dots/01.pat")); });
    frames(30);
  });
  std::shared_ptr<Page> page;  // of the Edit stage
  step("style change", [&] {
    core::runAsMainLoopTurn([&] { canvas().framePinkingChanged(FramePinking::Wave); });
    frames(WorkAutoSave::kDelay * 2);
    page = canvas().page();
  });
  if (!page || editor->stage() != EditorStage::Edit) {
    std::fprintf(stderr, "main_road_stalls: the road did not reach the Edit stage\n");
    return 1;
  }
  step("Share", [&] {
    tapStage(StageBar::kShareTag);
    frames(3);
  });
  step("gallery save", [&] {
    core::runAsMainLoopTurn([&] { editor->requestSaveToGallery(true); });
    frames(2);
  });
  // What the autosave's look for a change costs the main thread every few seconds: the page's and the
  // tray's change stamps.
  constexpr int kChecks = 10000;
  const auto contents = editor->photoBrowser()->trayContents();
  uint64_t folded = 0;
  const auto checkStart = std::chrono::steady_clock::now();
  for (int i = 0; i < kChecks; ++i) folded += page->changeStamp() + contents->changeStamp();
  const double checkUs =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - checkStart).count() /
      kChecks;
  std::sort(saves.begin(), saves.end());
  const double median = saves.empty() ? 0 : saves[saves.size() / 2];
  const double most = saves.empty() ? 0 : saves.back();
  std::printf("road: longest turn %.1f ms, %.2f frames (goal: at most 3); processor %.1f ms, %.2f frames\n",
              worst, worst / kFrameMs, worstCpu, worstCpu / kFrameMs);
  std::printf(
      "background saves: %zu; main-thread part median %.3f ms (%.3f frames), largest %.3f ms (%.3f frames)\n",
      saves.size(), median, median / kFrameMs, most, most / kFrameMs);
  std::printf("change check (page of %zu cells, tray of %d photos): %.2f us, %.5f frames%s\n",
              page->sections().size(), contents->getPhotoCount(), checkUs, checkUs / 1000 / kFrameMs,
              folded == 0 ? " (no stamps)" : "");
  editor.reset();
  window.reset();
  releaseTemplateCatalogue();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: main_road_stalls <photo folder>\n");
    return 2;
  }
  return walk(argv[1]);
}
