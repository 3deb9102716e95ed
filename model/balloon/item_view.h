// The on-canvas view of one item while its page is edited: a transparent view over the page canvas
// that asks its item to draw itself, with a companion ItemControllView for the selection handles.
//
// Both views have the same frame: the area the body and its tail end cover, moved onto the page and
// grown by 30 points on every side for the handles and the shadows. Neither takes touches: the canvas
// hit-tests items and handles and moves, resizes and turns the item, which moves and redraws its views.
// Main thread only.
#pragma once

#include <memory>

#include "model/balloon/balloon_item_view.h"
#include "model/balloon/item_controll_view.h"
#include "platform/ui/view.h"

namespace quilt {

class ItemView : public ui::View {
 public:
  static constexpr double kMargin = ItemControllView::kMargin;

  // `bodyRect` in page coordinates; the view sits on the body moved by the page rect's origin. The body
  // rect inside the view is set by the first moveWithTail, which the item sends right after.
  explicit ItemView(const gfx::Rect& bodyRect = {}, bool canRotate = false, bool hasTail = false,
                    const gfx::Rect& pageRect = {});
  ~ItemView() override;

  // The item that draws into the view (not owned).
  void setDelegate(std::weak_ptr<ItemViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<ItemViewDelegate> delegate() const { return delegate_.lock(); }
  const gfx::Rect& pageRect() const { return pageRect_; }
  void setPageRect(const gfx::Rect& rect) { pageRect_ = rect; }
  bool canRotate() const { return canRotate_; }
  bool hasTail() const { return hasTail_; }
  // The body, relative to the covered area's origin.
  const gfx::Rect& bodyRect() const { return bodyRect_; }
  const std::shared_ptr<ItemControllView>& controlView() const { return controlView_; }

  // New body frame and tail end (relative to the body's centre), in page coordinates: both views take
  // the new frame and keep their rotation.
  virtual void moveWithTail(const gfx::Rect& bodyRect, gfx::Point tailOffset);
  // Turns both views by `angle` radians about their centre.
  virtual void rotate(double angle);
  // Marks both views for drawing again.
  virtual void redraw();
  // Shows the handles, faint while the finger is still down: the control view goes above every item
  // view (once), at alpha 0.2.
  virtual void select();
  // Hides the handles.
  virtual void unselect();
  // The finger lifted: the handles show at alpha 0.9.
  virtual void defocus();
  virtual void setNeedsDisplay();
  // Takes the view (and its handles) off the canvas.
  virtual void removeFromSuperview();

  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  std::weak_ptr<ItemViewDelegate> delegate_;
  std::shared_ptr<ItemControllView> controlView_;
  bool canRotate_;
  bool hasTail_;
  gfx::Rect pageRect_;
  gfx::Rect bodyRect_;
};

// An ItemCanvas on a view: the item views it makes are added to that view, their item as delegate.
class ItemCanvasView : public ItemCanvas {
 public:
  explicit ItemCanvasView(std::shared_ptr<ui::View> view) : view_(std::move(view)) {}
  std::shared_ptr<ItemView> addItemView(const gfx::Rect& frame, bool canRotate, bool hasTail,
                                        const gfx::Rect& pageRect, std::weak_ptr<Balloon> item) override;

 private:
  std::shared_ptr<ui::View> view_;
};

}  // namespace quilt
