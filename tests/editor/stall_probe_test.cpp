// The window does not freeze on the main road: the longest turn of the main loop (the headless host's stall
// probe) while a tray of photo-like pictures loads, then a shake, the Edit stage with the dealt page and a
// pattern for 30 s with its saves in the background, a style change, Share and a gallery save.
//
// The goal is three frames (50 ms); this test runs with the sanitizers on a shared machine, where the
// processor time the main thread spends in a turn is steady and the real time is not, so it holds that
// processor time to bounds that catch a frozen window (the saves made on the main thread took seconds),
// and bench/ measures the goal itself. The Edit stage's first frame of a 36-cell page has its photos'
// texels made on workers and uploads them over later frames within a budget; the canvas's software
// renderer was set up, and its drawing programs made, on a worker while the editor opened; the chosen
// pattern's tile is read and resampled on a worker. The first frame still draws the framed page whole:
// its step has a bound of its own.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "editor/work_autosave.h"
#include "foundation/working_files.h"
#include "platform/core/files.h"
#include "platform/core/loop_turns.h"
#include "platform/graphics/image_codecs.h"
#include "tests/editor/editor_screen_fixture.h"
#include "tray/overlay_buttons.h"
#include "tray/shaking_view.h"

namespace editor_test {
namespace {

namespace fs = std::filesystem;
using quilt::EditorStage;
using quilt::PhotoType;
using quilt::StageBar;

constexpr int kPhotos = 30;
constexpr int kWidth = 1200, kHeight = 900;
// The main thread's processor time in one turn allowed here: seconds of a frozen window are caught, the
// sanitizers are not (the steps took at most 0.35 s here, the Edit stage's opening apart).
constexpr double kTurnCpuBound = 0.7;
// The Edit stage's opening: 0.28 s measured here (1.0 s while its first frame set up the renderer, 1.6 s
// while it also made every cell's texture).
constexpr double kFirstEditFrameCpuBound = 1.5;

// A photo-like picture: texture at several scales and sensor grain, which compresses about as badly as a
// photo does (unlike smooth test pictures).
std::vector<uint8_t> photoLikeJpeg(int width, int height, uint32_t seed) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::minstd_rand random(seed + 1);
  std::uniform_int_distribution<int> grain(-28, 28);
  const double phase = seed * 0.7;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const double texture = 40 * std::sin(x * 0.013 + phase) * std::cos(y * 0.017 - phase) +
                             25 * std::sin((x + y) * 0.11 + phase) +
                             15 * std::sin(x * 0.57) * std::sin(y * 0.43);
      auto channel = [&](double base) {
        return static_cast<uint32_t>(std::clamp(base + texture + grain(random), 0.0, 255.0));
      };
      row[x] = channel(120 + seed % 50) << 16 | channel(110) << 8 | channel(90 + seed % 70);
    }
  }
  cairo_surface_mark_dirty(surface);
  auto image = gfx::Image::fromSurface(surface);
  cairo_surface_destroy(surface);
  auto jpeg = gfx::encodeJPEG(*image, 0.92);
  return jpeg ? *jpeg : std::vector<uint8_t>();
}

class StallProbeTest : public EditorScreen {
 protected:
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    EditorScreen::TearDown();
  }
  // The longest turn of a step, noted by its name.
  void step(const char* name, const std::function<void()>& run, double cpuBound = kTurnCpuBound) {
    core::resetLongestMainLoopTurn();
    run();
    const double longest = core::longestMainLoopTurnSeconds();
    const double cpu = core::longestMainLoopTurnCpuSeconds();
    std::printf("  %-28s longest turn %6.1f ms, main thread's processor %6.1f ms\n", name, longest * 1000,
                cpu * 1000);
    worst_ = std::max(worst_, longest);
    EXPECT_LT(cpu, cpuBound) << name;
  }
  // Lets the workers go on in real time while the virtual clock draws frames.
  void frames(double seconds) {
    for (double t = 0; t < seconds; t += 0.1) {
      host->advance(0.1);
      core::RunLoop::main().runUntil([] { return false; }, 0.01);
      if (auto* saves = editor->workSave())
        autosaveCost_ = std::max(autosaveCost_, saves->lastSnapshotSeconds());
    }
  }

  const fs::path folder_ = fs::temp_directory_path() / ("stall-photos-" + std::to_string(getpid()));
  double worst_ = 0;
  double autosaveCost_ = 0;
};

TEST_F(StallProbeTest, NoTurnOfTheMainLoopFreezesTheWindowOnTheMainRoad) {
  fs::create_directories(folder_);
  std::vector<std::string> files;
  for (int i = 0; i < kPhotos; ++i) {
    const std::string file = (folder_ / ("photo" + std::to_string(i) + ".jpg")).string();
    ASSERT_TRUE(core::writeFileAtomically(file, photoLikeJpeg(kWidth, kHeight, static_cast<uint32_t>(i))));
    files.push_back(file);
  }
  open(PhotoType::Grid);

  step("tray loading", [&] {
    for (const auto& file : files)
      core::runAsMainLoopTurn([&] { tray().addFilePickingSaveToAlbum(file, false); });
    core::runAsMainLoopTurn(
        [&] { tray().doPickingThreadForPhotoTypeSinglePicking(editor->photoType(), false); });
    for (int i = 0; i < 6000 && tray().threadRunning(); ++i) frames(0.1);
    frames(3);
  });
  ASSERT_EQ(editor->photoBrowser()->trayContents()->getPhotoCount(), kPhotos);

  step("shake", [&] {
    host->shake();
    frames(2);
  });
  step(
      "Edit, a pattern page, 30 s",
      [&] {
        // The dealt page, from the shake screen.
        ASSERT_TRUE(editor->photoBrowser()->shakingView()) << "the shake dealt nothing";
        tap(*editor->photoBrowser()->shakingView()->viewWithTag(quilt::kSelectionEdit));
        host->advance(1);
        ASSERT_EQ(editor->stage(), EditorStage::Edit);
        core::runAsMainLoopTurn([&] { canvas().framePatternChanged(std::string("PATT/Dots/01.pat")); });
        frames(30);
      },
      kFirstEditFrameCpuBound);
  step("style change", [&] {
    core::runAsMainLoopTurn([&] { canvas().framePinkingChanged(quilt::FramePinking::Wave); });
    frames(quilt::WorkAutoSave::kDelay * 2);
  });
  step("Share", [&] {
    tapStage(StageBar::kShareTag);
    frames(3);
  });
  step("gallery save", [&] {
    // As the share screen's button asks for it.
    core::runAsMainLoopTurn([&] { editor->requestSaveToGallery(true); });
    frames(2);
  });
  EXPECT_TRUE(editor->requestIsInGallery());
  auto saved = quilt::readSavedStateFile(quilt::savedStatePath());
  ASSERT_TRUE(saved) << saved.error();
  ASSERT_TRUE(saved->page);
  EXPECT_EQ(saved->page->framePinking(), quilt::FramePinking::Wave) << "the background saves kept up";
  EXPECT_EQ(saved->page->patternName(), std::string("PATT/Dots/01.pat"));
  std::printf("  longest turn of the road %.1f ms; the autosave's main-thread part at most %.2f ms\n",
              worst_ * 1000, autosaveCost_ * 1000);
}

}  // namespace
}  // namespace editor_test
