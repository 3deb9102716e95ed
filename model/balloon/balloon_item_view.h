// How an item reaches the editor's canvas: the canvas makes one view per item (an ItemView, see
// item_view.h) and the item keeps it, forwarding its moves, turns and selection states; the view asks
// the item, its delegate, to draw.
#pragma once

#include <memory>

#include "platform/graphics/context.h"
#include "platform/graphics/geometry.h"

namespace quilt {

class Balloon;
class ItemView;

// What an item view asks of the item it shows.
class ItemViewDelegate {
 public:
  virtual ~ItemViewDelegate() = default;
  // Draws the item into rect (the body's place in the view) of the context.
  virtual void requestDrawInRectContext(const gfx::Rect& rect, gfx::Context& context) = 0;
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
