// The scroll view's content size, offsets and their limits, rubber-banding, and its life in a window.
#include "platform/ui/controls/scroll_view.h"

#include <algorithm>

namespace ui {

// The defaults do nothing, except that viewForZoomingInScrollView returns null, which turns pinch
// zooming off, and scrollViewShouldScrollToTop allows scrolling to the top.
ScrollViewDelegate::~ScrollViewDelegate() = default;
void ScrollViewDelegate::scrollViewDidScroll(ScrollView&) {}
void ScrollViewDelegate::scrollViewWillBeginDragging(ScrollView&) {}
void ScrollViewDelegate::scrollViewDidEndDragging(ScrollView&, bool) {}
void ScrollViewDelegate::scrollViewWillBeginDecelerating(ScrollView&) {}
void ScrollViewDelegate::scrollViewDidEndDecelerating(ScrollView&) {}
void ScrollViewDelegate::scrollViewDidEndScrollingAnimation(ScrollView&) {}
std::shared_ptr<View> ScrollViewDelegate::viewForZoomingInScrollView(ScrollView&) {
  return nullptr;
}
void ScrollViewDelegate::scrollViewWillBeginZooming(ScrollView&, View*) {}
void ScrollViewDelegate::scrollViewDidZoom(ScrollView&) {}
void ScrollViewDelegate::scrollViewDidEndZooming(ScrollView&, View*, double) {}
bool ScrollViewDelegate::scrollViewShouldScrollToTop(ScrollView&) {
  return true;
}

ScrollView::ScrollView(const gfx::Rect& frame) : View(frame) {
  // Clipping hides content outside the bounds. Multiple touches are enabled so that a second
  // finger can reach touchesBegan to start a pinch.
  setClipsToBounds(true);
  setMultipleTouchEnabled(true);
}

ScrollView::~ScrollView() {
  auto& loop = core::RunLoop::main();
  if (timer_) loop.invalidateTimer(timer_);
  // This also cancels the held touch delivery, which was scheduled with this as owner.
  loop.cancelDelayedCalls(this);
}

void ScrollView::setContentSize(gfx::Size size) {
  contentSize_ = size;
  updateIndicators();
}

void ScrollView::setContentInset(const gfx::EdgeInsets& inset) {
  contentInset_ = inset;
  updateIndicators();
}

// The content may rest with its inset showing. A top inset of 20 gives a minimum y of -20.
gfx::Point ScrollView::minimumContentOffset() const {
  return {-contentInset_.left, -contentInset_.top};
}

gfx::Point ScrollView::maximumContentOffset() const {
  const gfx::Point min = minimumContentOffset();
  const gfx::Rect b = bounds();
  // Example: content height 1000, bottom inset 0 and bounds height 400 give a maximum y of 600.
  // Content shorter than the bounds gives max == min, so clamping pins it at the top.
  return {std::max(min.x, contentSize_.width + contentInset_.right - b.width()),
          std::max(min.y, contentSize_.height + contentInset_.bottom - b.height())};
}

gfx::Point ScrollView::clampOffset(gfx::Point offset) const {
  const gfx::Point min = minimumContentOffset(), max = maximumContentOffset();
  return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

gfx::Point ScrollView::rubberBand(gfx::Point offset) const {
  const gfx::Point min = minimumContentOffset(), max = maximumContentOffset();
  // Without bouncing, the offset can never leave the limits.
  if (!bounces_) return clampOffset(offset);
  // Past an edge the content follows the finger at half speed.
  auto band = [](double v, double lo, double hi) {
    // Beyond the limit only half the excess counts: with lo 0 and v -40, the result is -20.
    if (v < lo) return lo - (lo - v) / 2;
    if (v > hi) return hi + (v - hi) / 2;
    return v;
  };
  return {band(offset.x, min.x, max.x), band(offset.y, min.y, max.y)};
}

bool ScrollView::canScrollHorizontally() const {
  // alwaysBounce lets content that fits still be dragged, but only while bouncing is on.
  return maximumContentOffset().x > minimumContentOffset().x || (bounces_ && alwaysBounceHorizontal_);
}

bool ScrollView::canScrollVertically() const {
  return maximumContentOffset().y > minimumContentOffset().y || (bounces_ && alwaysBounceVertical_);
}

void ScrollView::applyOffset(gfx::Point offset) {
  // This keeps the view alive in case the delegate releases it during scrollViewDidScroll.
  auto self = sharedView();
  // The content offset is the bounds origin. The subclass hook runs first, then the indicators
  // move, then the delegate hears of it.
  setBounds(gfx::Rect(offset, bounds().size));
  contentOffsetDidChange();
  updateIndicators();
  if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(gfx::Point offset, bool animated) {
  if (animated) {
    animateOffsetTo(offset, kAnimatedScrollDuration, EndReport::ScrollingAnimation);
    return;
  }
  // A coast or animation in progress would otherwise overwrite this offset on its next tick, and
  // its end is not reported.
  stopMotion();
  applyOffset(offset);
}

void ScrollView::scrollRectToVisible(const gfx::Rect& rect, bool animated) {
  const gfx::Rect b = bounds();
  gfx::Point offset = b.origin;
  if (rect.minX() < offset.x)
    offset.x = rect.minX();
  else if (rect.maxX() > offset.x + b.width())
    offset.x = std::min(rect.minX(), rect.maxX() - b.width());
  if (rect.minY() < offset.y)
    offset.y = rect.minY();
  else if (rect.maxY() > offset.y + b.height())
    offset.y = std::min(rect.minY(), rect.maxY() - b.height());
  offset = clampOffset(offset);
  // Nothing changes, so no scroll happens and the delegate hears nothing.
  if (offset == b.origin) return;
  setContentOffset(offset, animated);
}

// --- indicators ---

bool ScrollView::isIndicator(const View* view) const {
  return indicators_.contains(view);
}

void ScrollView::updateIndicators(bool moving) {
  // The Layout fields are filled by position, so this order must follow the struct's declaration
  // order.
  indicators_.update(*this, {bounds(), contentSize_, contentInset_, indicatorInsets_, showsHorizontal_,
                             showsVertical_, indicatorStyle_, moving});
}

void ScrollView::flashScrollIndicators() {
  // A moving layout creates and shows the bars even when nothing is scrolling, and hideSoon then
  // fades them out.
  updateIndicators(true);  // shown as if moving
  indicators_.hideSoon();
}

// --- layout and window ---

void ScrollView::layoutSubviews() {
  View::layoutSubviews();
  // The bars are only re-placed after a bounds change once they have been created.
  if (indicators_.exist()) updateIndicators();
}

void ScrollView::didMoveToWindow() {
  View::didMoveToWindow();
  if (!window()) {
    // Off screen: nothing moves on, and a held touch is dropped.
    stopMotion();
    dropHeldTouches();
    trackingTouch_.reset();
    // Dragging and zooming end here with no delegate report.
    dragging_ = zooming_ = false;
  }
}

}  // namespace ui
