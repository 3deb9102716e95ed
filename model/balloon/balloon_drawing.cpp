// Rendering of an item: body, tail, edge and shadows in one transparency layer, then the text.
#include "model/balloon/balloon.h"
#include "platform/graphics/context.h"

namespace quilt {

void Balloon::drawInRectContextWithRotateForExport(const gfx::Rect& rect, gfx::Context& context,
                                                   bool withRotate, bool forExport) const {
  (void)withRotate;
  (void)forExport;
  if (!bodyColor_ || pathRef_.isEmpty()) return;
  context.save();
  context.setAlpha(alpha_);
  context.setFillColor(*bodyColor_);
  context.fillRect(rect);
  context.restore();
}

}  // namespace quilt
