// The gallery as the user scrolls it, driven through the headless host at scale 2 on the 480-point screen,
// with 30 saved works whose pictures are the size the editor writes (520 pixels on the longer edge):
//
//   StripFrame/across   one frame of the strip moved 20 points, sweeping across all 30 pages and back: the
//                       focus changes every 16 frames, the load queue is refilled and the loading thread
//                       decodes neighbours while the frames are drawn; the images it hands over are set
//   StripFrame/within   the same frames moved back and forth inside the first page: nothing to load
//   PageDecode          one work's image.png decoded, as the loading thread does it
//
// Counter: budget = the time as a share of the 16.7 ms a frame has at 60 frames per second. across/within
// is what the loader costs the frames; PageDecode is what each focus change would cost the main thread if
// the decoding were done there.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/file_utilities.h"
#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "platform/core/property_list.h"
#include "platform/core/random.h"
#include "platform/graphics/context.h"
#include "platform/graphics/gradient.h"
#include "platform/graphics/image_codecs.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "shell/album_controller.h"
#include "shell/album_images.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameBudget = 1.0 / 60;
constexpr int kWorks = 30;
constexpr double kStep = 20;

// A collage-like picture: a gradient ground and a few dozen coloured cells, so the PNG is as hard to
// decode as a rendered page.
std::vector<uint8_t> collagePNG(int n, int width, int height) {
  gfx::ImageContext drawing({double(width), double(height)}, 1, true);
  gfx::Context& c = drawing.context();
  gfx::Gradient ground{{{0, gfx::Color{0.95, 0.6 + 0.3 * std::sin(n), 0.4, 1}},
                        {1, gfx::Color{0.2, 0.4, 0.6 + 0.3 * std::cos(n), 1}}}};
  c.drawLinearGradient(ground, {0, 0}, {double(width), double(height)}, true, true);
  unsigned seed = 1234u + static_cast<unsigned>(n);
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (int i = 0; i < 40; ++i) {
    c.setFillColor(gfx::Color{(next() % 256) / 255.0, (next() % 256) / 255.0, (next() % 256) / 255.0, 0.8});
    c.fillRect({double(next() % width), double(next() % height), 20.0 + next() % 140, 20.0 + next() % 140});
  }
  auto png = gfx::encodePNG(*drawing.takeImage());
  return png ? *png : std::vector<uint8_t>{};
}

// A scratch application home with 30 saved works, made before the benchmarks run.
struct Gallery {
  std::string root;
  std::string firstImage;

  Gallery() {
    std::string pattern = (fs::temp_directory_path() / "gallery-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    if (!getenv("QUILT_BUNDLE_DIR")) setenv("QUILT_BUNDLE_DIR", QUILT_BUNDLE_DIR, 1);
    if (!core::ensureHomeDirectories()) std::abort();
    core::Dictionary meta{{"title", core::Value("A work")},
                          {"rate", core::Value(int64_t{3})},
                          {"quality", core::Value(true)},
                          {"tutorial", core::Value(false)}};
    const auto metaBytes = core::serializePropertyList(core::Value(meta), core::PropertyListFormat::Xml);
    for (int n = 0; n < kWorks; ++n) {
      char name[64];
      std::snprintf(name, sizeof name, "local/gallery/2013-05-01 10:00:%02d +0000", n);
      const std::string folder = quilt::documentPath(name);
      fs::create_directories(folder);
      const auto image = collagePNG(n, 520, 400);
      if (!core::writeFileAtomically(folder + "/image.png", image) ||
          !core::writeFileAtomically(folder + "/thumb.png", collagePNG(n, 150, 116)) || !metaBytes ||
          !core::writeFileAtomically(folder + "/meta.plist", *metaBytes))
        std::abort();
      if (n == 0) firstImage = folder + "/image.png";
    }
  }
  ~Gallery() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Gallery* gGallery = nullptr;

class BudgetShare {
 public:
  void start() { started_ = std::chrono::steady_clock::now(); }
  void stop() {
    seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  }
  void report(benchmark::State& state) const {
    if (state.iterations() > 0)
      state.counters["budget"] = seconds_ / static_cast<double>(state.iterations()) / kFrameBudget;
  }

 private:
  std::chrono::steady_clock::time_point started_;
  double seconds_ = 0;
};

void StripFrame(benchmark::State& state) {
  const bool across = state.range(0) != 0;
  host::HeadlessHost host(2, 480);
  auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  auto root = std::make_shared<ui::ViewController>();
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  auto album = std::make_shared<quilt::AlbumController>();
  root->presentViewController(album, false);
  host.advance(1);
  host.captureScreen();

  const double end = across ? (album->contentCount() - 1) * quilt::AlbumController::kPageWidth : 100;
  double x = 0, direction = 1;
  BudgetShare share;
  share.start();
  for (auto _ : state) {
    x += direction * kStep;
    if (x >= end || x <= 0) {
      x = std::clamp(x, 0.0, end);
      direction = -direction;
    }
    album->scrollView()->setContentOffset({x, 0});
    host.runPending();  // the images the loader handed over are set
    benchmark::DoNotOptimize(host.captureScreen());
  }
  share.stop();
  share.report(state);
  state.counters["held"] = static_cast<double>(album->pagesWithImage().size());
  root->dismissViewController(false);
  album.reset();
}
BENCHMARK(StripFrame)->ArgName("across")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void PageDecode(benchmark::State& state) {
  BudgetShare share;
  share.start();
  for (auto _ : state) benchmark::DoNotOptimize(quilt::loadAlbumImage(gGallery->firstImage, 2048));
  share.stop();
  share.report(state);
}
BENCHMARK(PageDecode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Gallery gallery;
  gGallery = &gallery;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gGallery = nullptr;
  return 0;
}
