#include "platform/ui/placeholder_bar.h"

namespace ui {

namespace {
// Bar black #1C1C1C at 90 %, lighter at the top for the soft vertical gradient.
const gfx::Color kBarTop = gfx::Color::fromRGB255(0x3A, 0x3A, 0x3A, 0.9);
const gfx::Color kBarBottom = gfx::Color::fromRGB255(0x1C, 0x1C, 0x1C, 0.9);
}  // namespace

PlaceholderBar::PlaceholderBar(const gfx::Rect& frame, Position position) : View(frame), position_(position) {
  setAutoresizingMask(FlexibleWidth | (position == Position::Top ? FlexibleBottomMargin : FlexibleTopMargin));
  setContentMode(ContentMode::Redraw);
}

void PlaceholderBar::draw(gfx::Context& context, const gfx::Rect&) {
  const gfx::Rect b = bounds();
  context.save();
  context.clipToRect(b);
  gfx::Gradient gradient{{{0, kBarTop}, {1, kBarBottom}}};
  context.drawLinearGradient(gradient, {b.minX(), b.minY()}, {b.minX(), b.maxY()}, true, true);
  context.restore();
  // A light inner highlight along the top, and the one-point dark outline on the side facing the content.
  context.setFillColor(gfx::Color::white(0.15));
  context.fillRect(gfx::Rect(b.minX(), b.minY() + (position_ == Position::Top ? 0 : 1), b.width(), 1));
  context.setFillColor(gfx::Color::black(0.3));
  const double outlineY = position_ == Position::Top ? b.maxY() - 1 : b.minY();
  context.fillRect(gfx::Rect(b.minX(), outlineY, b.width(), 1));
}

}  // namespace ui
