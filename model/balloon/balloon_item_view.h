// How an item reaches the editor's canvas: the canvas makes one view per item and the item keeps it,
// forwarding its moves, turns and selection states. The canvas (editor) implements both interfaces; the
// model only calls them.
#pragma once

#include <memory>

#include "platform/graphics/geometry.h"

namespace quilt {

class Balloon;

// The on-canvas view of one item.
class ItemView {
 public:
  virtual ~ItemView() = default;
  // New body frame and tail end (relative to the body's centre), in page coordinates.
  virtual void moveWithTail(const gfx::Rect& bodyRect, gfx::Point tailOffset) = 0;
  // New rotation in radians about the body's centre.
  virtual void rotate(double angle) = 0;
  // Draws the item's content again.
  virtual void redraw() = 0;
  virtual void select() = 0;
  virtual void unselect() = 0;
  virtual void defocus() = 0;
  virtual void setNeedsDisplay() = 0;
  // Takes the view off the canvas; the item calls it before it lets go of the view.
  virtual void removeFromSuperview() = 0;
};

// The canvas items are laid on.
class ItemCanvas {
 public:
  virtual ~ItemCanvas() = default;
  // A new view for `item` with the body frame, showing the rotate knob when `canRotate` and the tail knob
  // when `hasTail`, placed on the page rectangle and added to the canvas. The view asks `item` (weakly
  // held) to draw its content.
  virtual std::shared_ptr<ItemView> addItemView(const gfx::Rect& frame, bool canRotate, bool hasTail,
                                                const gfx::Rect& pageRect, std::weak_ptr<Balloon> item) = 0;
};

}  // namespace quilt
