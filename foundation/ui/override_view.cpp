/*
 * Forwards each draw to the delegate while it is still alive; otherwise nothing is drawn.
 */
#include "foundation/ui/override_view.h"

namespace quilt {

void UTOverideView::draw(gfx::Context& context, const gfx::Rect& rect) {
  if (auto delegate = delegate_.lock()) delegate->drawRectForOverideView(*this, context, rect);
}

}  // namespace quilt
