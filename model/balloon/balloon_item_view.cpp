// The item's side of its on-canvas view: making and dropping the view, and handing it the item's moves,
// turns and selection states. The rest of the item knows the view only by name.
#include "foundation/enum_names.h"
#include "model/balloon/balloon.h"
#include "model/balloon/item_view.h"

namespace quilt {

void Balloon::makeItemViewInCanvas(ItemCanvas& canvas, const gfx::Rect& pageRect) {
  removeItemView();
  itemView_ = canvas.addItemView(bodyRect_, canRotate(), tailType_ != BalloonTailType::None, pageRect,
                                 weak_from_this());
  if (!itemView_) return;
  itemView_->setDelegate(weak_from_this());
  itemView_->moveWithTail(bodyRect_, tailOffset_);
  itemView_->rotate(angle_);
}

void Balloon::removeItemView() {
  if (!itemView_) return;
  itemView_->removeFromSuperview();
  itemView_.reset();
}

void Balloon::select() {
  if (itemView_) itemView_->select();
}

void Balloon::unselect() {
  if (itemView_) itemView_->unselect();
}

void Balloon::defocus() {
  if (itemView_) itemView_->defocus();
}

void Balloon::setNeedsDisplay() {
  if (itemView_) itemView_->setNeedsDisplay();
}

void Balloon::moveItemView(bool redraw) {
  if (!itemView_) return;
  itemView_->moveWithTail(bodyRect_, tailOffset_);
  if (redraw) itemView_->redraw();
}

void Balloon::rotateItemView() {
  if (itemView_) itemView_->rotate(angle_);
}

}  // namespace quilt
