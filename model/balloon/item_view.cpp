/*
 * Keeps an item view and its handle view in step: every move, turn, redraw, selection change and
 * removal is applied to both. The item view draws by calling its delegate through a weak pointer,
 * so an item that is gone draws nothing. ItemCanvasView makes the item view and adds only it to
 * its view; the handle view joins the canvas on select.
 */
#include "model/balloon/item_view.h"

#include "foundation/ui/rect_arithmetic.h"
#include "model/balloon/balloon.h"

namespace quilt {

namespace {

// Example: area (10, 20, 100, 50) on a page at (0, 64) gives a frame of (-20, 54, 160, 110).
gfx::Rect viewFrameForArea(const gfx::Rect& area, const gfx::Rect& pageRect) {
  return gfx::Rect(area.origin.x + pageRect.origin.x - ItemView::kMargin,
                   area.origin.y + pageRect.origin.y - ItemView::kMargin,
                   area.size.width + 2 * ItemView::kMargin, area.size.height + 2 * ItemView::kMargin);
}

// Sets the frame as it would be without rotation, then puts the rotation back.
void setFrameKeepingTransform(ui::View& view, const gfx::Rect& frame) {
  const gfx::AffineTransform transform = view.transform();
  if (transform.isIdentity()) {
    view.setFrame(frame);
    return;
  }
  // With a rotation set, the frame is not the plain unrotated rectangle, so the transform is
  // cleared before setting the frame and put back afterwards.
  view.setTransform(gfx::AffineTransform::identity());
  view.setFrame(frame);
  view.setTransform(transform);
}

}  // namespace

ItemView::ItemView(const gfx::Rect& bodyRect, bool canRotate, bool hasTail, const gfx::Rect& pageRect)
    : ui::View(viewFrameForArea(bodyRect, pageRect)),
      canRotate_(canRotate),
      hasTail_(hasTail),
      pageRect_(pageRect) {
  setBackgroundColor(gfx::Color::clear());
  setUserInteractionEnabled(false);
  // The handle view starts with the same frame but is on no view until select.
  controlView_ = std::make_shared<ItemControllView>(frame(), canRotate, hasTail);
}

ItemView::~ItemView() {
  // The handle view sits on the canvas, not inside this view, so it must be taken off here or it
  // would stay after the item view is gone.
  controlView_->removeFromSuperview();
}

void ItemView::moveWithTail(const gfx::Rect& bodyRect, gfx::Point tailOffset) {
  gfx::Rect area = bodyRect;
  // Example: body (100, 100, 40, 20) with tail offset (0, -50) puts the tail end at (120, 60); if
  // the area grows to (100, 60, 40, 60) to take it in, bodyRect_ becomes (0, 40, 40, 20).
  if (hasTail_) expandRectToPoint(area, bodyRect.midX() + tailOffset.x, bodyRect.midY() + tailOffset.y);
  bodyRect_ = gfx::Rect(bodyRect.origin.x - area.origin.x, bodyRect.origin.y - area.origin.y,
                        bodyRect.size.width, bodyRect.size.height);
  const gfx::Rect frame = viewFrameForArea(area, pageRect_);
  setFrameKeepingTransform(*this, frame);
  setFrameKeepingTransform(*controlView_, frame);
  // These only store; the handles repaint when redraw marks them.
  controlView_->setBodyRect(bodyRect_);
  controlView_->setTailOffset(tailOffset);
}

void ItemView::rotate(double angle) {
  // The rotation replaces any earlier one rather than adding to it, and moveWithTail keeps it.
  setTransform(gfx::AffineTransform::rotation(angle));
  controlView_->setTransform(gfx::AffineTransform::rotation(angle));
}

void ItemView::redraw() {
  ui::View::setNeedsDisplay();
  controlView_->setNeedsDisplay();
}

void ItemView::select() {
  // Adds the handle view to this view's own superview once; if the item view is not on a canvas
  // nothing is added, though the alpha is still set.
  if (!controlView_->superview()) {
    if (auto canvas = superview()) canvas->addSubview(controlView_);
  }
  controlView_->setAlpha(0.2);
}

void ItemView::unselect() {
  controlView_->removeFromSuperview();
}

void ItemView::defocus() {
  controlView_->setAlpha(0.9);
}

void ItemView::setNeedsDisplay() {
  // Unlike redraw, marks only this view and leaves the handles as drawn.
  ui::View::setNeedsDisplay();
}

void ItemView::removeFromSuperview() {
  controlView_->removeFromSuperview();
  ui::View::removeFromSuperview();
}

void ItemView::draw(gfx::Context& context, const gfx::Rect&) {
  if (auto item = delegate_.lock())
    item->requestDrawInRectContext(bodyRect_.offsetBy(kMargin, kMargin), context);
}

std::shared_ptr<ItemView> ItemCanvasView::addItemView(const gfx::Rect& frame, bool canRotate, bool hasTail,
                                                      const gfx::Rect& pageRect,
                                                      std::weak_ptr<Balloon> item) {
  auto view = std::make_shared<ItemView>(frame, canRotate, hasTail, pageRect);
  // The delegate is set before the view joins the canvas.
  view->setDelegate(std::move(item));
  view_->addSubview(view);
  return view;
}

}  // namespace quilt
