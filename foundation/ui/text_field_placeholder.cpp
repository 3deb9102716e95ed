/*
 * Keeps its own placeholder text and colour, and draws that text after the base field has drawn,
 * truncated at the tail in the field's font and alignment. Both setters request a redraw so that a
 * change shows at once.
 */
#include "foundation/ui/text_field_placeholder.h"

namespace quilt {

void UTTextField::setPlaceholderColor(std::optional<gfx::Color> color) {
  placeholderColor_ = color;
  setNeedsDisplay();
}

void UTTextField::setPlaceholder(const std::string& placeholder) {
  placeholder_ = placeholder;
  setNeedsDisplay();
}

void UTTextField::drawPlaceholderInRect(gfx::Context& context, const gfx::Rect& rect) {
  const gfx::TextPaint paint{placeholderColor_.value_or(ui::kPlaceholderGrey)};
  gfx::drawText(context, placeholder_, rect, *font(), gfx::LineBreakMode::TailTruncation, textAlignment(),
                paint);
}

void UTTextField::draw(gfx::Context& context, const gfx::Rect& rect) {
  ui::TextField::draw(context, rect);
  // Marked text counts as input, so the placeholder goes away while a composition is under way; an
  // empty placeholder draws nothing.
  if (text().empty() && markedText().empty() && !placeholder_.empty())
    drawPlaceholderInRect(context, textRect());
}

}  // namespace quilt
