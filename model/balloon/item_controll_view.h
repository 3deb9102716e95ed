// The selection decoration of an item on the canvas: the close handle at the body's top left, the
// rotate handle (or a resize knob) at its top right, resize knobs at the bottom corners and a knob on
// the tail end. It takes no touches: the canvas hit-tests the handles itself.
#pragma once

#include "platform/ui/view.h"

namespace quilt {

class ItemControllView : public ui::View {
 public:
  // Space around the covered area for the handles and the shadows.
  static constexpr double kMargin = 30;
  static constexpr double kKnobSize = 13;

  ItemControllView(const gfx::Rect& frame, bool canRotate, bool hasTail);

  bool canRotate() const { return canRotate_; }
  bool hasTail() const { return hasTail_; }
  // The body, relative to the covered area's origin. Setting only stores: the item view's redraw
  // repaints.
  const gfx::Rect& bodyRect() const { return bodyRect_; }
  void setBodyRect(const gfx::Rect& rect) { bodyRect_ = rect; }
  // The tail end relative to the body's centre.
  gfx::Point tailOffset() const { return tailOffset_; }
  void setTailOffset(gfx::Point offset) { tailOffset_ = offset; }

  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  bool canRotate_;
  bool hasTail_;
  gfx::Rect bodyRect_;
  gfx::Point tailOffset_;
};

}  // namespace quilt
