/*
 * Scales an item's page-point measures in place through its setters, after checking both factors.
 */
#include "model/drawing/item_rescaling.h"

#include <algorithm>
#include <cmath>

namespace quilt {

bool rescaleItemByScale(Balloon& item, double sx, double sy) {
  if (!(std::isfinite(sx) && std::isfinite(sy) && sx > 0 && sy > 0)) return false;
  const gfx::Rect body = item.bodyRect();
  item.move(gfx::Rect(body.origin.x * sx, body.origin.y * sy, body.size.width * sx, body.size.height * sy));
  const gfx::Point tail = item.tailOffset();
  item.setTailOffset({tail.x * sx, tail.y * sy});
  const gfx::Rect text = item.textRect();
  item.setTextRect(
      gfx::Rect(text.origin.x * sx, text.origin.y * sy, text.size.width * sx, text.size.height * sy));
  // Example: sx 2 and sy 0.5 halve the font size; the font is then remade from that already scaled
  // size.
  const double fontScale = std::min(sx, sy);
  item.setFontSize(item.fontSize() * fontScale);
  if (!item.fontName().empty()) item.setFont(gfx::Font::named(item.fontName(), item.fontSize()));
  return true;
}

}  // namespace quilt
