/*
 * Presents a panel over a container. enter() adds a fresh dimming view and then the panel above
 * it, turns application touches off, and fades the dimming view in while the panel runs one of
 * seven entrances. When the entrance completes, touches come back on and viewDidAppear runs.
 * dismiss() mirrors this with the matching exit, and its completion removes both views. The four
 * view* steps notify the delegate; the appear and disappear pair also lifts the overlay view into
 * the panel and later returns it to its recorded superview and index.
 */
#include "foundation/ui/modal_view.h"

#include <algorithm>

#include "foundation/ui/app_windows.h"
#include "foundation/ui/view_animations.h"

namespace quilt {

UTModalView::UTModalView() : UTModalView(keyWindowBounds()) {}

UTModalView::UTModalView(const gfx::Rect& frame) : ui::View(frame) {
  setBackgroundColor(gfx::Color::clear());
}

void UTModalView::showInView(const std::shared_ptr<ui::View>& view) {
  if (!view) return;
  // Sizing to the container's bounds first means the dimming view, built from bounds(), covers the
  // whole container as well.
  setFrame(view->bounds());
  enter(view, bounds(), false);
}

void UTModalView::showInViewPartially(const std::shared_ptr<ui::View>& view) {
  if (!view) return;
  // The panel keeps its own frame here; the dimming view gets bounds(), which is the panel's size
  // rather than its position.
  enter(view, bounds(), false);
}

void UTModalView::show() {
  std::shared_ptr<ui::View> container;
  if (attachToWindow_) {
    container = appKeyWindow();
  } else if (auto top = appTopViewController()) {
    container = top->view();
  }
  if (!container) return;
  // Only this path lets the dimming view take touches (true); the two showInView paths leave them
  // to pass it by.
  enter(container, frame(), true);
}

void UTModalView::enter(const std::shared_ptr<ui::View>& container, const gfx::Rect& underFrame,
                        bool underTakesTouches) {
  // A new dimming view is made for each showing; an earlier one is only removed by dismiss's
  // completion.
  underView_ = std::make_shared<ui::View>(underFrame);
  underView_->setBackgroundColor(underColor_);
  underView_->setAlpha(0);
  underView_->setUserInteractionEnabled(underTakesTouches);
  container->addSubview(underView_);
  // Added after the dimming view so the panel sits on top of it.
  container->addSubview(sharedView());
  setAppInteraction(false);
  viewWillAppear();
  animateFadeIn(underView_, animationDuration_, nullptr);

  // The completion holds a shared pointer, so the panel stays alive until its entrance ends even
  // if the caller drops it.
  auto panel = self();
  auto arrived = [panel](bool) {
    // Touches return only when the panel's own entrance ends; the dimming fade has no completion.
    setAppInteraction(true);
    panel->viewDidAppear();
  };
  const double d = animationDuration_;
  switch (appearType_) {
    case AppearType::SlideFromRight:
      animateSlideInFromRight(panel, d, arrived);
      break;
    case AppearType::SlideFromLeft:
      animateSlideInFromLeft(panel, d, arrived);
      break;
    case AppearType::PopIn:
      animatePopIn(panel, springCenter_.x, springCenter_.y, true, d, arrived);
      break;
    case AppearType::Zoom:
      animateZoomIn(panel, springCenter_.x, springCenter_.y, true, d, arrived);
      break;
    case AppearType::Fade:
      animateFadeIn(panel, d, arrived);
      break;
    case AppearType::SlideByBarHeight:
      animateSlideInFromOffset(panel, d, barHeight_, arrived);
      break;
    default:
      animateSlideInFromBottom(panel, d, arrived);
      break;
  }
}

void UTModalView::dismiss() {
  viewWillDisappear();
  setAppInteraction(false);
  animateFadeOut(underView_, animationDuration_, nullptr);

  auto panel = self();
  // Copied so the completion removes this showing's dimming view even if a later enter() replaces
  // underView_.
  auto under = underView_;
  auto left = [panel, under](bool) {
    setAppInteraction(true);
    panel->viewDidDisappear();
    if (under) under->removeFromSuperview();
    panel->removeFromSuperview();
  };
  const double d = animationDuration_;
  switch (appearType_) {
    case AppearType::SlideFromRight:
      animateSlideOutToRight(panel, d, left);
      break;
    case AppearType::SlideFromLeft:
      animateSlideOutToLeft(panel, d, left);
      break;
    case AppearType::PopIn:
    // PopIn has no exit of its own; both styles leave by zooming out toward springCenter_.
    case AppearType::Zoom:
      animateZoomOut(panel, springCenter_.x, springCenter_.y, true, d, left);
      break;
    case AppearType::Fade:
      animateFadeOut(panel, d, left);
      break;
    case AppearType::SlideByBarHeight:
      animateSlideOutByOffset(panel, d, barHeight_, left);
      break;
    default:
      animateSlideOutToBottom(panel, d, left);
      break;
  }
}

void UTModalView::viewWillAppear() {
  if (auto delegate = modalDelegate()) delegate->modalViewWillAppear(*this);
}

void UTModalView::viewDidAppear() {
  if (auto delegate = modalDelegate()) delegate->modalViewDidAppear(*this);
  if (!overlayView_) return;
  auto superview = overlayView_->superview();
  // Held weakly so the overlay can be put back later without keeping its old parent alive.
  superviewOfOverlay_ = superview;
  if (superview) {
    const auto& siblings = superview->subviews();
    // The overlay's index among its siblings. If it were absent, find returns end and the index
    // equals the sibling count.
    overlayZOrder_ =
        static_cast<int>(std::find(siblings.begin(), siblings.end(), overlayView_) - siblings.begin());
  }
  overlayView_->removeFromSuperview();
  // Index 0 places the overlay beneath all of the panel's other subviews.
  insertSubview(overlayView_, 0);
}

void UTModalView::viewWillDisappear() {
  if (auto delegate = modalDelegate()) delegate->modalViewWillDisappear(*this);
  if (!overlayView_) return;
  overlayView_->removeFromSuperview();
  // If the old parent is gone, the overlay stays detached.
  if (auto superview = superviewOfOverlay_.lock()) {
    // The index is clamped to 0 through the sibling count, so a stale index appends instead. For
    // example, index 5 with 3 subviews inserts at 3.
    const size_t index =
        std::min(static_cast<size_t>(std::max(0, overlayZOrder_)), superview->subviews().size());
    superview->insertSubview(overlayView_, index);
  }
}

void UTModalView::viewDidDisappear() {
  if (auto delegate = modalDelegate()) delegate->modalViewDidDisappear(*this);
}

}  // namespace quilt
