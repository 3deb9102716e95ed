// The Edit stage as the user works it, driven through the headless host at scale 2 on the 480-point screen:
//
//   PhotoDrag/gl, PhotoDrag/cairo  one frame of a photo dragged in its cell on a 9-photo page: the finger's
//                                  move, the canvas's redraw (the photos only, with OpenGL ES or with cairo)
//                                  and the screen composed, as the window shows it
//   ItemDrag/gl, ItemDrag/cairo    the same for a sticker dragged over that page (its view moves; the
//                                  canvas is not redrawn)
//   StickerFirstScreen             a sticker picker opened until every thumbnail of its first screen is
//                                  drawn on the rows' queues, set on its button and shown
//   StickerThumbnailsOneByOne      the same thumbnails drawn one after another on one thread
//
// Counters: budget = the frame time as a share of the 16.7 ms a frame has at 60 frames per second; for the
// picker, frames = the fill time in frame budgets. StickerFirstScreen / StickerThumbnailsOneByOne is what the
// rows' own queues gain.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "editor/canvas_view.h"
#include "editor/sticker_picker_controller.h"
#include "foundation/app_state.h"
#include "foundation/enum_values.h"
#include "model/page.h"
#include "model/template/template_catalogue.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace {

using namespace quilt;

constexpr double kFrameBudget = 1.0 / 60;
constexpr double kPageAreaHeight = 393;
constexpr int kPhotos = 9;

// A photo the size of the editor's working copies (longest edge 1024), a gradient with a disc.
gfx::ImagePtr photo(double hue) {
  constexpr double width = 1024, height = 768;
  gfx::ImageContext bitmap({width, height}, 1, true);
  gfx::Context& c = bitmap.context();
  gfx::Gradient ramp{{{0, gfx::Color{0.9, 0.5 + 0.4 * std::sin(hue), 0.2, 1}},
                      {1, gfx::Color{0.1, 0.4, 0.5 + 0.4 * std::cos(hue), 1}}}};
  c.drawLinearGradient(ramp, {0, 0}, {width, height}, true, true);
  c.setFillColor(gfx::Color{0.15, 0.1, 0.3, 1});
  gfx::Path disc;
  disc.addEllipseInRect({width * 0.2, height * 0.2, width * 0.3, width * 0.3});
  c.fillPath(disc);
  return bitmap.makeImage();
}

// Wall-clock time of the timed parts of a run, as a share of the frame budget per iteration.
class BudgetShare {
 public:
  void start() { started_ = std::chrono::steady_clock::now(); }
  void stop() {
    seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  }
  void report(benchmark::State& state, const char* name) const {
    if (state.iterations() > 0)
      state.counters[name] = seconds_ / static_cast<double>(state.iterations()) / kFrameBudget;
  }

 private:
  std::chrono::steady_clock::time_point started_;
  double seconds_ = 0;
};

// The canvas as the Edit stage holds it, with a 9-photo page laid out and drawn once.
struct CanvasScreen {
  host::HeadlessHost host{2, 480};
  ScopedAppState appState{AppState{.retinaDisplay = true}};
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<CanvasView> canvas;
  std::shared_ptr<Page> page;

  explicit CanvasScreen(bool withGL) {
    buildTemplateCatalogue();
    window->makeKeyAndVisible();
    const gfx::Rect frame{0, 0, 320, kPageAreaHeight + 125};
    canvas = withGL ? CanvasView::initWithFrame(frame) : CanvasView::initWithFrameWithoutGL(frame);
    canvas->setPageBoundRect({0, 0, 320, kPageAreaHeight});
    window->addSubview(canvas);
    auto tmpl =
        makeTemplateForPhotoType(PhotoType::Multi, PaperType::Square, WallpaperSubType::IPad, kPhotos, 0);
    if (!tmpl) return;
    page = Page::initWithTemplate(*tmpl, PhotoType::Multi, {320, kPageAreaHeight});
    int index = 0;
    for (const auto& section : page->sections()) {
      section->changeImage(photo(index * 0.7));
      section->setImageIndex(index++);
    }
    canvas->setPage(page);
    host.advance(0.1);
    host.captureScreen();  // textures made and every backing drawn before timing, as on the canvas
  }
  ~CanvasScreen() {
    window.reset();
    canvas.reset();
    page.reset();
    releaseTemplateCatalogue();
  }
  // Window point of a page point.
  gfx::Point onCanvas(gfx::Point pagePoint) const {
    const gfx::Rect r = canvas->calcPageRect();
    return {pagePoint.x + r.origin.x, pagePoint.y + r.origin.y};
  }
  // Window point of the middle of a cell.
  gfx::Point cellMiddle(int cell) const {
    const gfx::Rect area = page->calcImageRect(gfx::Rect({0, 0}, canvas->calcPageRect().size));
    const int columns = 3;
    return onCanvas({area.origin.x + area.size.width * ((cell % columns) + 0.5) / columns,
                     area.origin.y + area.size.height * ((cell / columns) + 0.5) / columns});
  }
  // Small moves round a circle about the start, so the finger stays where it began.
  void dragFrames(benchmark::State& state, gfx::Point start) {
    host.touchDown(start);
    int step = 0;
    BudgetShare share;
    share.start();
    for (auto _ : state) {
      ++step;
      host.touchMove({start.x + 4 * std::cos(step * 0.3), start.y + 4 * std::sin(step * 0.3)});
      benchmark::DoNotOptimize(host.captureScreen());
    }
    share.stop();
    share.report(state, "budget");
    host.touchUp(start);
  }
};

// One drag case on the 9-photo page, with OpenGL ES (argument 1) or cairo (argument 0): `prepare` readies the
// canvas and answers where the finger goes down; `grabbed` answers, after the drag, whether the canvas held
// what was meant to move (a drag that grabbed nothing would time an idle canvas).
template <typename Prepare, typename Grabbed>
void dragCase(benchmark::State& state, const char* notGrabbed, Prepare prepare, Grabbed grabbed) {
  const bool withGL = state.range(0) != 0;
  CanvasScreen screen(withGL);
  if (!screen.page) {
    state.SkipWithError("no 9-photo layout");
    return;
  }
  if (withGL && !screen.canvas->glView()) {
    state.SkipWithError("no OpenGL ES context");
    return;
  }
  screen.dragFrames(state, prepare(screen));
  if (!grabbed(screen)) state.SkipWithError(notGrabbed);
  state.SetLabel(withGL ? "gl" : "cairo");
}

void PhotoDrag(benchmark::State& state) {
  dragCase(
      state, "the photo was not grabbed",
      [](CanvasScreen& screen) {
        screen.canvas->changeEditMode(CanvasEditMode::Photo);
        return screen.cellMiddle(4);
      },
      [](const CanvasScreen& screen) { return screen.canvas->selectedSection() != nullptr; });
}
BENCHMARK(PhotoDrag)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void ItemDrag(benchmark::State& state) {
  dragCase(
      state, "the sticker was not grabbed",
      [](CanvasScreen& screen) {
        screen.canvas->balloonNewWithTypeOutlined(BalloonBodyType::Question, false);
        screen.page->items().back()->setBodyRect({100, 100, 90, 90});
        screen.canvas->unselect();
        screen.host.advance(0.5);
        screen.host.captureScreen();
        return screen.onCanvas({145, 145});
      },
      // The sticker is the page's last item: the drag moves it and adds none.
      [](const CanvasScreen& screen) {
        const auto& items = screen.page->items();
        return !items.empty() && screen.canvas->selectedItem() == items.back();
      });
}
BENCHMARK(ItemDrag)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The picker on its own screen, as the editor presents it.
struct PickerScreen {
  host::HeadlessHost host{2, 480};
  ScopedAppState appState{AppState{.retinaDisplay = true}};
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Screen::main().bounds());

  PickerScreen() { window->makeKeyAndVisible(); }

  // Opens a picker and returns once its first screen shows every thumbnail; the number of thumbnails.
  int openFirstScreen(std::shared_ptr<ui::NavigationController>& navigation) {
    auto picker = StickerPickerController::initWithCellPerLine(4);
    navigation = ui::NavigationController::create(picker);
    navigation->view()->setFrame(window->bounds());
    window->addSubview(navigation->view());
    navigation->beginAppearanceTransition(true, false);
    navigation->endAppearanceTransition();
    int thumbnails = 0;
    for (const auto& cell : picker->tableView()->visibleCells())
      if (auto row = std::dynamic_pointer_cast<ThumbnailRowCell>(cell)) {
        row->waitUntilThumbnailsDrawn();
        thumbnails += static_cast<int>(row->buttons().size());
      }
    host.runPending();  // the pictures land on their buttons
    benchmark::DoNotOptimize(host.captureScreen());
    return thumbnails;
  }
};

int firstScreenThumbnails = 0;

void StickerFirstScreen(benchmark::State& state) {
  PickerScreen screen;
  BudgetShare share;
  for (auto _ : state) {
    std::shared_ptr<ui::NavigationController> navigation;
    share.start();
    firstScreenThumbnails = screen.openFirstScreen(navigation);
    share.stop();
    state.PauseTiming();
    navigation->view()->removeFromSuperview();
    navigation.reset();
    state.ResumeTiming();
  }
  state.counters["thumbnails"] = firstScreenThumbnails;
  share.report(state, "frames");
}
BENCHMARK(StickerFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void StickerThumbnailsOneByOne(benchmark::State& state) {
  const int count = firstScreenThumbnails > 0 ? firstScreenThumbnails : 24;
  BudgetShare share;
  share.start();
  for (auto _ : state)
    for (int index = 0; index < count; ++index) {
      const auto type = enumFromIndex<BalloonBodyType>(index + StickerPickerController::kFirstStickerType);
      if (type)
        benchmark::DoNotOptimize(Balloon::imageOfTypeSizeRetinaOutlined(*type, {75, 75}, true, false));
    }
  share.stop();
  state.counters["thumbnails"] = count;
  share.report(state, "frames");
}
BENCHMARK(StickerThumbnailsOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Settings go to a scratch folder, not the user's; the art and texts come from the build's bundle.
  std::string home = (std::filesystem::temp_directory_path() / "canvas-bench-XXXXXX").string();
  if (!mkdtemp(home.data())) return 1;
  setenv("XDG_DATA_HOME", (home + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  if (!std::getenv("QUILT_BUNDLE_DIR")) setenv("QUILT_BUNDLE_DIR", QUILT_BUNDLE_DIR, 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return 0;
}
