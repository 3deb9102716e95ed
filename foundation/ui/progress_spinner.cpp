/*
 * Draws a 37-point view of twelve round-capped white spokes, each brighter than the one before,
 * and turns it with a rotation animation that is attached only while the view is in a window.
 */
#include "foundation/ui/progress_spinner.h"

#include <cmath>

namespace quilt {

namespace {

constexpr double kSize = 37;
constexpr int kSpokes = 12;

class Spinner : public ui::View {
 public:
  Spinner() : ui::View(gfx::Rect(0, 0, kSize, kSize)) {}

  void draw(gfx::Context& context, const gfx::Rect&) override {
    const gfx::Point center{kSize / 2, kSize / 2};
    context.setLineCap(gfx::LineCap::Round);
    context.setLineWidth(3.5);
    for (int i = 0; i < kSpokes; ++i) {
      // The leading spoke is brightest; the ones behind it fade.
      const double angle = 2 * M_PI * i / kSpokes;
      // Alpha rises in equal steps of 0.0625, from 0.3125 for spoke 0 to exactly 1.0 for spoke 11.
      const double alpha = 0.25 + 0.75 * (i + 1) / kSpokes;
      const double cs = std::cos(angle - M_PI / 2), sn = std::sin(angle - M_PI / 2);
      gfx::Path spoke;
      spoke.moveTo({center.x + cs * 9, center.y + sn * 9});
      // Each spoke runs from radius 9 to 16.5 around the centre at 18.5; with the 3.5 line width,
      // the round cap reaches 18.25, which stays inside the 37-point bounds.
      spoke.lineTo({center.x + cs * 16.5, center.y + sn * 16.5});
      context.setStrokeColor(gfx::Color::white(alpha));
      context.strokePath(spoke);
    }
  }

  void didMoveToWindow() override {
    ui::View::didMoveToWindow();
    if (window())
      addRotationAnimation("spin", {0, 2 * M_PI, 1.0});
    else
      removeAnimation("spin");
  }
};

}  // namespace

std::shared_ptr<ui::View> makeLargeWhiteSpinner() {
  return std::make_shared<Spinner>();
}

}  // namespace quilt
