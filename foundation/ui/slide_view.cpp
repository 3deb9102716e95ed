/*
 * Keeps a scroll view filling the container and shows one view at a time inside it.
 * showViewWithAnimation either queues a request while a slide runs or passes it to showViewNow,
 * which swaps views at once or starts a slide. When a slide stops, showAnimationDidStop makes the
 * arrived view current. Every path then ends in doPendingAnimation, which runs the one waiting
 * request or clears the busy flag.
 */
#include "foundation/ui/slide_view.h"

#include "foundation/ui/tab_bar.h"
#include "foundation/ui/view_placement.h"
#include "platform/core/log.h"
#include "platform/ui/animations.h"

namespace quilt {

std::shared_ptr<UTSlideView> UTSlideView::createWithFrameViews(const gfx::Rect& frame,
                                                               std::vector<std::shared_ptr<ui::View>> views) {
  auto slide = std::make_shared<UTSlideView>(frame, std::move(views));
  slide->addSubview(slide->scrollView_);
  return slide;
}

UTSlideView::UTSlideView(const gfx::Rect& frame, std::vector<std::shared_ptr<ui::View>> views)
    : ui::View(frame), views_(std::move(views)) {
  scrollView_ = std::make_shared<ui::ScrollView>(gfx::Rect(gfx::Point{}, frame.size));
  scrollView_->setBounces(true);
  scrollView_->setAlwaysBounceHorizontal(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setClipsToBounds(false);
  // Null views are dropped and each view starts at the origin; set_views does neither.
  std::erase(views_, nullptr);
  for (const auto& view : views_) setViewOrigin(*view, 0, 0);
}

int UTSlideView::indexOf(const ui::View* view) const {
  for (size_t i = 0; i < views_.size(); ++i)
    if (views_[i].get() == view) return static_cast<int>(i);
  return -1;
}

void UTSlideView::showViewByIndexWithAnimation(int index, bool animated) {
  if (index < 0 || index >= static_cast<int>(views_.size())) {
    core::log("slide view: no view at index %d of %zu", index, views_.size());
    return;
  }
  showViewWithAnimation(views_[index], animated);
}

void UTSlideView::showViewWithAnimation(const std::shared_ptr<ui::View>& view, bool animated) {
  if (animating_) {
    hasPendingView_ = true;
    // Only the newest waiting request is kept, and its view is held weakly. If that view is freed
    // before the slide ends, the request runs with null and only removes the current view.
    pendingView_ = view;
    pendingAnimation_ = animated;
    return;
  }
  showViewNow(view, animated);
}

void UTSlideView::showViewNow(const std::shared_ptr<ui::View>& view, bool animated) {
  auto current = currentView();
  if (view == current) {
    doPendingAnimation();
    return;
  }
  const double minX = bounds().minX();
  if (current && animated && view) {
    scrollView_->addSubview(view);
    scrollView_->setContentOffset({0, 0}, true);
    const int currentIndex = indexOf(current.get()), index = indexOf(view.get());
    // A view not found in views_ (index -1) slides forward. Example: with minX 0 and a current
    // view 320 wide, the new view starts at x 320 and the current one ends with its right edge at
    // 0.
    const bool forward = index < 0 || index >= currentIndex;
    if (forward)
      setViewXInt(*view, static_cast<int>(minX + current->frame().size.width));
    else
      setViewRightInt(*view, static_cast<int>(minX));

    // The stop callback holds the container weakly and gets the arriving view from the animation
    // context, because currentView_ changes only once the slide has ended.
    std::weak_ptr<UTSlideView> weak = std::static_pointer_cast<UTSlideView>(sharedView());
    ui::beginAnimations("slide", ui::AnimationContext(view));
    ui::setAnimationDuration(kSlideDuration);
    ui::setAnimationCurve(ui::AnimationCurve::EaseOut);
    ui::setAnimationDidStop([weak](const std::string&, bool, const ui::AnimationContext& context) {
      auto slide = weak.lock();
      if (!slide) return;
      slide->showAnimationDidStop(std::any_cast<std::shared_ptr<ui::View>>(context));
    });
    if (forward)
      setViewRightInt(*current, static_cast<int>(minX));
    else
      setViewXInt(*current, static_cast<int>(minX + view->frame().size.width));
    setViewOrigin(*view, 0, 0);
    ui::commitAnimations();
    // Scrolling stays off until showAnimationDidStop turns it back on.
    scrollView_->setScrollEnabled(false);
    animating_ = true;
    return;
  }
  if (current) {
    current->removeFromSuperview();
    currentView_.reset();
  }
  if (view) {
    setViewOrigin(*view, 0, 0);
    scrollView_->addSubview(view);
    currentView_ = view;
    scrollView_->setContentOffset({0, 0}, false);
    scrollView_->setContentSize({view->frame().size.width, scrollView_->frame().size.height});
    scrollView_->setScrollEnabled(false);
    scrollView_->setScrollEnabled(true);
  }
  doPendingAnimation();
}

void UTSlideView::showAnimationDidStop(const std::shared_ptr<ui::View>& arrived) {
  if (auto old = currentView(); old && old != arrived) old->removeFromSuperview();
  currentView_ = arrived;
  // The old view is removed only here, after it has slid out. The content height here comes from
  // the container's own frame, not the scroll view's.
  scrollView_->setContentSize({arrived->frame().size.width, frame().size.height});
  scrollView_->setScrollEnabled(true);
  doPendingAnimation();
}

bool UTSlideView::doPendingAnimation() {
  if (!hasPendingView_) {
    animating_ = false;
    return false;
  }
  hasPendingView_ = false;
  // The waiting request runs as if made now; the slide it may start keeps the busy flag set.
  animating_ = false;
  showViewNow(pendingView_.lock(), pendingAnimation_);
  return true;
}

void UTSlideView::setShadowSide(const gfx::ImagePtr& image, int side) {
  addShadowStrip(*this, image, side);
}

}  // namespace quilt
