// Page drawing speed and export memory.
//
//   ScreenPage/cached        the editor's on-screen page (photos, frame with pinking and pattern, items)
//                            at scale 2 with every outline cached, as a redraw without changes
//   ScreenPage/styleChanged  the same after a corner style change each frame (cell outlines rebuilt)
//   DragFrame/gl             one canvas frame while a photo is dragged: the photo moves, the photos are
//                            drawn with OpenGL ES into the 640 x 786 pixel surface and read back to be shown
//   DragFrame/cairo          the same frame with cairo at scale 2, for a canvas without OpenGL
//   Export1024Grid30         a 1024-pixel export of a 30-photo Grid page, each photo reloaded from a
//                            1600 x 1200 JPEG file; counters: the largest growth of resident memory seen
//                            during an export (sampled every half millisecond), beside the decoded size
//                            of one photo
//
// The frame rate goal: a photo drag redraws at 60 frames per second at scale 2 (16.7 ms per frame).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

#include "foundation/enum_names.h"
#include "model/page.h"
#include "model/template/template_catalogue.h"
#include "platform/core/files.h"
#include "platform/gl/surface.h"
#include "platform/graphics/image_codecs.h"

namespace {

using namespace quilt;

constexpr gfx::Size kCanvas{320, 393};
constexpr double kScale = 2;

gfx::ImagePtr photo(int width, int height, double hue) {
  gfx::ImageContext bitmap({static_cast<double>(width), static_cast<double>(height)}, 1, true);
  gfx::Context& c = bitmap.context();
  gfx::Gradient ramp{{{0, gfx::Color{0.9, 0.5 + 0.4 * std::sin(hue), 0.2, 1}},
                      {1, gfx::Color{0.1, 0.4, 0.5 + 0.4 * std::cos(hue), 1}}}};
  c.drawLinearGradient(ramp, {0, 0}, {static_cast<double>(width), static_cast<double>(height)}, true, true);
  c.setFillColor(gfx::Color{0.15, 0.1, 0.3, 1});
  gfx::Path disc;
  disc.addEllipseInRect({width * 0.2, height * 0.2, width * 0.3, width * 0.3});
  c.fillPath(disc);
  return bitmap.makeImage();
}

std::shared_ptr<QMTemplate> templateFor(PhotoType photoType, int photos) {
  static bool built = [] {
    buildTemplateCatalogue();
    return true;
  }();
  (void)built;
  auto tmpl = makeTemplateForPhotoType(photoType, PaperType::Square, WallpaperSubType::IPad, photos, 0);
  return tmpl ? *tmpl : nullptr;
}

std::shared_ptr<Page> screenPage() {
  auto page = Page::initWithTemplate(templateFor(PhotoType::Multi, 4), PhotoType::Multi, kCanvas);
  int i = 0;
  for (const auto& section : page->sections()) {
    section->changeImage(photo(640, 480, i * 0.8));  // the editor's screen copies
    section->setImageIndex(i++);
  }
  page->sections()[0]->setOverlayTypeWithColor(CellOverlay::Vignette, gfx::Color::black());
  page->setFramePinking(FramePinking::DragonBack);
  gfx::ImageContext tile({16, 16}, 2);
  tile.context().setFillColor(gfx::Color{0.9, 0.8, 0.5, 1});
  tile.context().fillRect({0, 0, 16, 16});
  tile.context().setFillColor(gfx::Color{0.5, 0.7, 0.4, 1});
  tile.context().fillRect({0, 0, 8, 8});
  page->setPatternImage(tile.makeImage());
  auto text = Balloon::create(BalloonBodyType::Speech, false);
  text->setBodyRect({40, 40, 120, 80});
  text->setText(std::string("Hello"));
  text->setBodyColor(gfx::Color::white());
  text->setEdgeColor(gfx::Color::black());
  text->setTextColor(gfx::Color::black());
  text->setAlpha(1);
  page->items().push_back(text);
  return page;
}

gfx::Rect pageRectOf(const Page& page) {
  return page.calcPageRectWithInset(gfx::Rect({0, 0}, kCanvas), {10, 10, 10, 10});
}

// Resident memory now, from /proc/self/statm, in megabytes.
double residentMB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The highest resident memory seen while it lives, sampled every half millisecond.
class PeakSampler {
 public:
  PeakSampler()
      : peak_(residentMB()), thread_([this] {
          while (!stop_.load()) {
            const double now = residentMB();
            double seen = peak_.load();
            while (now > seen && !peak_.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
          }
        }) {}
  ~PeakSampler() { stop(); }
  double stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return peak_.load();
  }

 private:
  std::atomic<double> peak_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void Export1024Grid30(benchmark::State& state) {
  constexpr int kPhotos = 30, kPhotoWidth = 1600, kPhotoHeight = 1200;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "page_drawing_bench_photos";
  std::filesystem::create_directories(folder);
  auto tmpl = templateFor(PhotoType::Grid, kPhotos);
  if (!tmpl) {
    state.SkipWithError("no grid template");
    return;
  }
  auto page = Page::initWithTemplate(tmpl, PhotoType::Grid, kCanvas);
  PhotoPaths paths;
  for (int i = 0; i < kPhotos; ++i) {
    const std::string path = (folder / ("photo" + std::to_string(i) + ".jpg")).string();
    if (!std::filesystem::exists(path)) {
      auto jpeg = gfx::encodeJPEG(*photo(kPhotoWidth, kPhotoHeight, i * 0.3), 0.9);
      if (!jpeg || !core::writeFileAtomically(path, *jpeg)) {
        state.SkipWithError("could not write the photos");
        return;
      }
    }
    paths.push_back(path);
  }
  int index = 0;
  for (const auto& section : page->sections()) {
    section->changeImage(photo(160, 120, index * 0.3));  // the tray's small copies
    section->setImageIndex(index++ % kPhotos);
  }
  double growthMB = 0;
  for (auto _ : state) {
    auto copy = Page::pageWithPage(*page, kCanvas);
    const double before = residentMB();
    PeakSampler sampler;
    benchmark::DoNotOptimize(copy->makeImageWithEdgeSize(1024, &paths, false));
    growthMB = std::max(growthMB, sampler.stop() - before);
  }
  state.counters["peakGrowthMB"] = growthMB;
  state.counters["onePhotoMB"] = kPhotoWidth * kPhotoHeight * 4 / 1048576.0;
}
BENCHMARK(Export1024Grid30)->Unit(benchmark::kMillisecond)->Iterations(3);

// A view's drawing as the compositor keeps it: each redraw goes into the bitmap of the one before when
// nothing else holds it any more.
class ViewBacking {
 public:
  gfx::Context& begin(bool opaque) {
    bitmap_.emplace(kCanvas, kScale, std::move(last_));
    if (opaque) bitmap_->context().fillRect({{0, 0}, kCanvas});  // black, as an opaque view starts
    return bitmap_->context();
  }
  void end() {
    last_ = bitmap_->takeImage();
    benchmark::DoNotOptimize(last_.get());
    bitmap_.reset();
  }

 private:
  std::optional<gfx::ImageContext> bitmap_;
  gfx::ImagePtr last_;
};

// The canvas's drawing without OpenGL: the photos, then the frame and the items over them.
void drawScreen(Page& page, const gfx::Rect& pageRect, ViewBacking& backing) {
  gfx::Context& c = backing.begin(false);
  page.drawImageForPageRect(c, pageRect);
  c.translate(pageRect.origin.x, pageRect.origin.y);
  page.drawFramePageSizeForExport(c, pageRect.size, false);
  page.drawBalloonPageSizeSelectionForExport(c, pageRect.size, -1, false);
  backing.end();
}

void ScreenPage(benchmark::State& state) {
  const bool styleChanged = state.range(0) != 0;
  auto page = screenPage();
  const gfx::Rect pageRect = pageRectOf(*page);
  ViewBacking backing;
  drawScreen(*page, pageRect, backing);
  constexpr auto corners = allEnumValues<FrameCorner>();
  size_t corner = 0;
  for (auto _ : state) {
    if (styleChanged) page->setFrameCorner(corners[++corner % corners.size()]);
    drawScreen(*page, pageRect, backing);
  }
  state.SetLabel(styleChanged ? "styleChanged" : "cached");
}
BENCHMARK(ScreenPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void DragFrame(benchmark::State& state) {
  const bool useGL = state.range(0) != 0;
  auto page = screenPage();
  const gfx::Rect pageRect = pageRectOf(*page);
  std::unique_ptr<gl::Surface> surface;
  if (useGL) {
    auto made = gl::Surface::create(gl::SurfaceOptions{
        static_cast<int>(kCanvas.width * kScale), static_cast<int>(kCanvas.height * kScale), true, {}});
    if (!made) {
      state.SkipWithError(made.error().message.c_str());
      return;
    }
    surface = std::move(*made);
  }
  Section& dragged = *page->sections()[0];
  const gfx::AffineTransform start = dragged.transform();
  ViewBacking backing;
  int step = 0;
  auto frame = [&] {
    gfx::AffineTransform moved = start;
    moved.tx = 10 * std::sin(step * 0.1);
    moved.ty = 10 * std::cos(step * 0.1);
    ++step;
    dragged.setTransform(moved);
    if (useGL) {
      page->glDrawImageForPageRect(surface->renderer(), pageRect);
      benchmark::DoNotOptimize(surface->makeImage());
    } else {
      page->drawImageForPageRect(backing.begin(true), pageRect);
      backing.end();
    }
  };
  frame();  // textures made before timing, as on the canvas
  for (auto _ : state) frame();
  state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(useGL ? "gl" : "cairo");
}
BENCHMARK(DragFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
