/*
 * Draws a rounded track and, over it, a teal fill whose width follows a progress value kept
 * between 0 and 1. The default size is 150 points wide by kHeight tall, and the view ignores
 * touches.
 */
#include "platform/ui/controls/progress_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/controls/control_art.h"

namespace ui {

ProgressView::ProgressView(ProgressViewStyle style, const gfx::Rect& frame)
    : View(gfx::Rect(frame.origin, {frame.width() > 0 ? frame.width() : 150,
                                    frame.height() > 0 ? frame.height() : kHeight})),
      style_(style) {
  setContentMode(ContentMode::Redraw);
  setUserInteractionEnabled(false);
}

void ProgressView::setStyle(ProgressViewStyle style) {
  style_ = style;
  setNeedsDisplay();
}

void ProgressView::setProgress(double progress) {
  // NaN and infinities become 0, and other values are clamped.
  const double p = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0;
  // An unchanged value skips the redraw.
  if (p == progress_) return;
  progress_ = p;
  setNeedsDisplay();
}

void ProgressView::draw(gfx::Context& context, const gfx::Rect&) {
  const gfx::Rect b = bounds().insetBy(0.5, 0.5);
  // The radius is half the height, so both ends are fully round.
  const double r = b.height() / 2;
  const gfx::Color track =
      style_ == ProgressViewStyle::Bar ? gfx::Color::fromRGB255(0x55, 0x55, 0x55) : gfx::Color::white();
  art::drawGlossyRoundedRect(context, b, r, track, true);
  if (progress_ <= 0) return;
  // The fill is never narrower than it is tall. In a 149 by 8 bar, progress 0.02 gives 2.98,
  // widened to 8, so a small value still shows a round cap.
  const double w = std::max(b.height(), b.width() * progress_);
  art::drawGlossyRoundedRect(context, gfx::Rect(b.minX(), b.minY(), w, b.height()), r, art::kTeal);
}

}  // namespace ui
