/*
 * Holds the look the bars share and paints the bar from it. Each setter hands off to
 * barLookChanged so the subclass can rebuild its buttons in the new colour.
 */
#include "platform/ui/controls/bar_view.h"

#include "platform/ui/controls/control_art.h"
#include "platform/ui/screen.h"

namespace ui {

// A zero or negative width or height in the frame takes the screen width or 44 points instead.
BarView::BarView(const gfx::Rect& frame, ScreenEdge edge)
    : View(gfx::Rect(frame.origin, {frame.width() > 0 ? frame.width() : Screen::kWidth,
                                    frame.height() > 0 ? frame.height() : kHeight})),
      edge_(edge) {
  setContentMode(ContentMode::Redraw);
  setAutoresizingMask(FlexibleWidth | (edge == ScreenEdge::Top ? FlexibleBottomMargin : FlexibleTopMargin));
}

void BarView::setBarStyle(BarStyle style) {
  barStyle_ = style;
  barLookChanged();
}

void BarView::setTranslucent(bool on) {
  translucent_ = on;
  barLookChanged();
}

void BarView::setTintColor(std::optional<gfx::Color> tint) {
  tint_ = tint;
  barLookChanged();
}

gfx::Color BarView::barColor() const {
  if (tint_) return *tint_;
  gfx::Color c = art::kBarBlack;
  // Only an opaque black bar loses kBarBlack's alpha; a tint overrides both style and
  // translucency.
  if (barStyle_ == BarStyle::Black && !translucent_) c = c.withAlpha(1);
  return c;
}

void BarView::draw(gfx::Context& context, const gfx::Rect&) {
  // A bar at the top has its content below it, one at the bottom above it.
  art::drawBarBackground(context, bounds(), barColor(), edge_ == ScreenEdge::Top);
}

}  // namespace ui
