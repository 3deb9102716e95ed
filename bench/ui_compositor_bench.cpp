// Compositor frame time for a screen of 200 views, 30 of which draw themselves, at scale 2: every
// backing image cached, against one self-drawn view marked as needing display each frame.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/ui/compositor.h"
#include "platform/ui/screen.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace {

// Draws a few shapes, about what a small button or icon costs.
class Badge : public ui::View {
 public:
  using View::View;
  // Fills the bounds with a vertical gradient, clipped to the bounds, then strokes a 1-wide
  // border. The border is inset by half its width so the whole line falls inside the bounds.
  void draw(gfx::Context& context, const gfx::Rect&) override {
    const gfx::Rect b = bounds();
    gfx::Gradient gradient{
        {{0, gfx::Color::fromRGB255(0xF6, 0xC4, 0x45)}, {1, gfx::Color::fromRGB255(0xF2, 0x66, 0x5A)}}};
    // Save and restore limit the clip to the gradient, so it does not also cut the border.
    context.save();
    context.clipToRect(b);
    context.drawLinearGradient(gradient, {0, 0}, {0, b.height()}, true, true);
    context.restore();
    context.setStrokeColor(gfx::Color::black(0.3));
    context.setLineWidth(1);
    context.strokeRect(b.insetBy(0.5, 0.5));
  }
};

// Keeps the badges so BM_FrameOneViewDirty can mark one per frame. The surface matches the main
// screen's pixel size, so each frame renders the whole screen.
struct Screen {
  host::HeadlessHost host{2};
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::vector<std::shared_ptr<Badge>> badges;
  cairo_surface_t* surface = nullptr;

  Screen() {
    window->makeKeyAndVisible();
    // 10 panels of 20 views: 17 plain (some rounded, some faded) and 3 self-drawn in each.
    for (int p = 0; p < 10; ++p) {
      // Two columns 150 apart and five rows 92 apart. Example: p = 9 gives (160, 378).
      auto panel = std::make_shared<ui::View>(gfx::Rect(10 + (p % 2) * 150, 10 + (p / 2) * 92, 145, 88));
      panel->setBackgroundColor(gfx::Color::fromRGB255(0xFA, 0xF7, 0xF0));
      panel->setCornerRadius(6);
      window->addSubview(panel);
      // i = 5, 11 and 17 become the three badges. The other 16 views plus the panel itself are the
      // 17 plain ones.
      for (int i = 0; i < 19; ++i) {
        // Six columns 23 apart and rows 21 apart. Example: i = 17 gives (119, 46).
        const gfx::Rect frame(4 + (i % 6) * 23, 4 + (i / 6) * 21, 20, 18);
        if (i % 6 == 5) {
          auto badge = std::make_shared<Badge>(frame);
          badges.push_back(badge);
          panel->addSubview(badge);
          continue;
        }
        auto v = std::make_shared<ui::View>(frame);
        v->setBackgroundColor(gfx::Color::fromRGB255(0x2F, 0xA7, 0xA0));
        if (i % 3 == 0) v->setCornerRadius(4);
        if (i % 4 == 0) v->setAlpha(0.7);
        panel->addSubview(v);
      }
    }
    const gfx::Size pixels = ui::Screen::main().pixelSize();
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(pixels.width),
                                         static_cast<int>(pixels.height));
    // The first frame fills the caches, so the timed loop in BM_FrameAllCached measures cached
    // frames only.
    frame();  // fills every backing image
  }
  ~Screen() { cairo_surface_destroy(surface); }

  void frame() {
    cairo_t* cr = cairo_create(surface);
    ui::Compositor::renderScreen(cr, ui::Screen::main().scale());
    cairo_destroy(cr);
  }
};

void BM_FrameAllCached(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) screen.frame();
  // The average number of views drawn per frame, taken from the compositor's running totals.
  state.counters["views"] =
      static_cast<double>(ui::Compositor::stats().viewsDrawn) / ui::Compositor::stats().frames;
}
BENCHMARK(BM_FrameAllCached)->Unit(benchmark::kMillisecond);

void BM_FrameOneViewDirty(benchmark::State& state) {
  Screen screen;
  size_t next = 0;
  for (auto _ : state) {
    // Cycles through all 30 badges, so each iteration dirties a different view than the one
    // before.
    screen.badges[next++ % screen.badges.size()]->setNeedsDisplay();
    screen.frame();
  }
}
BENCHMARK(BM_FrameOneViewDirty)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
