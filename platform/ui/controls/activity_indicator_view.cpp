/*
 * Draws and spins the activity indicator. Its size comes from its style, and startAnimating shows
 * it and adds a full-turn rotation under one key. stopAnimating removes that rotation and may hide
 * the view, and didMoveToWindow restarts a rotation that leaving a window dropped. The animating_
 * flag makes repeated start or stop calls do nothing.
 */
#include "platform/ui/controls/activity_indicator_view.h"

#include <cmath>
#include <numbers>

#include "platform/graphics/path.h"

namespace ui {

namespace {
const char* const kSpinKey = "activity.spin";
constexpr int kSpokes = 12;
}  // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style) : style_(style) {
  const double size = style == ActivityIndicatorViewStyle::WhiteLarge ? kLargeSize : kSmallSize;
  setFrame(gfx::Rect(0, 0, size, size));
  // A size change redraws the spokes instead of stretching the old drawing.
  setContentMode(ContentMode::Redraw);
  setUserInteractionEnabled(false);
  setHidden(true);
}

void ActivityIndicatorView::setStyle(ActivityIndicatorViewStyle style) {
  style_ = style;
  const double size = style == ActivityIndicatorViewStyle::WhiteLarge ? kLargeSize : kSmallSize;
  // The centre is read before the bounds change and set back after, so the view resizes about its
  // centre.
  const gfx::Point c = center();
  setBounds(gfx::Rect(0, 0, size, size));
  setCenter(c);
  setNeedsDisplay();
}

void ActivityIndicatorView::startAnimating() {
  if (animating_) return;
  animating_ = true;
  setHidden(false);
  RotationAnimation spin;
  spin.fromAngle = 0;
  spin.toAngle = 2 * std::numbers::pi;
  spin.duration = kTurnDuration;
  addRotationAnimation(kSpinKey, spin);
}

void ActivityIndicatorView::stopAnimating() {
  if (!animating_) return;
  animating_ = false;
  removeAnimation(kSpinKey);
  if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool on) {
  hidesWhenStopped_ = on;
  // Turning hiding on while stopped hides the view at once; turning it off shows it.
  setHidden(on && !animating_);
}

void ActivityIndicatorView::didMoveToWindow() {
  View::didMoveToWindow();
  // Animations end when a view leaves its window; a spinning indicator picks up again on its return.
  if (animating_ && window() && !hasAnimation(kSpinKey)) {
    // Cleared first because startAnimating returns early while the flag is set.
    animating_ = false;
    startAnimating();
  }
}

void ActivityIndicatorView::draw(gfx::Context& context, const gfx::Rect&) {
  const gfx::Rect b = bounds();
  const gfx::Point c = b.center();
  const double outer = b.width() / 2, inner = outer * 0.45;
  const double width = std::max(2.0, outer * 0.22);
  const double grey = style_ == ActivityIndicatorViewStyle::Gray ? 0.35 : 1.0;
  context.setLineWidth(width);
  context.setLineCap(gfx::LineCap::Round);
  for (int i = 0; i < kSpokes; ++i) {
    const double angle = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / kSpokes;
    gfx::Path spoke;
    spoke.moveTo({c.x + std::cos(angle) * inner, c.y + std::sin(angle) * inner});
    spoke.lineTo({c.x + std::cos(angle) * (outer - width / 2), c.y + std::sin(angle) * (outer - width / 2)});
    // The leading spoke is brightest; the ones behind it fade.
    const double alpha = 0.25 + 0.75 * (i + 1) / kSpokes;
    context.setStrokeColor(gfx::Color{grey, grey, grey, alpha});
    context.strokePath(spoke);
  }
}

}  // namespace ui
