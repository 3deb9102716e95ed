// The scroll view's touches: every touch inside comes to the scroll view first; content under the finger
// gets it after a short delay (or at once when the finger lifts first), and loses it when a drag starts.
// Dragging moves the content offset with the finger.
#include <algorithm>
#include <cmath>

#include "platform/ui/controls/control.h"
#include "platform/ui/controls/scroll_view.h"

namespace ui {

std::shared_ptr<View> ScrollView::hitTest(gfx::Point point, const Event* event) {
  auto hit = View::hitTest(point, event);
  if (!hit) return nullptr;
  // Every touch inside comes to the scroll view first; the content it landed on gets it from here.
  if (hit.get() == this)
    pendingTarget_.reset();
  else
    pendingTarget_ = hit;
  return sharedView();
}

bool ScrollView::touchesShouldCancelInContentView(View& view) {
  const auto* control = dynamic_cast<const Control*>(&view);
  return control == nullptr || !control->dragsWithTheFinger();
}

bool ScrollView::touchesShouldBegin(const TouchSet&, const Event&, View&) {
  return true;
}

void ScrollView::forward(TouchPhase phase, const TouchSet& touches, const Event& event) {
  auto target = contentTarget_.lock();
  if (!target) return;
  auto self = sharedView();
  forwarding_ = true;
  target->sendTouches(phase, touches, event);
  forwarding_ = false;
}

void ScrollView::deliverHeldTouches() {
  heldDelivery_ = 0;
  if (!heldEvent_) return;
  const Event event = *heldEvent_;
  heldEvent_.reset();
  contentHasTouch_ = true;
  forward(TouchPhase::Began, heldTouches_, event);
}

void ScrollView::dropHeldTouches() {
  if (heldDelivery_) core::RunLoop::main().cancelDelayedCall(heldDelivery_);
  heldDelivery_ = 0;
  heldEvent_.reset();
}

void ScrollView::touchesBegan(const TouchSet& touches, const Event& event) {
  if (forwarding_ || touches.empty()) return;
  auto self = sharedView();
  if (!trackingTouch_) {
    const TouchPtr touch = touches.front();
    trackingTouch_ = touch;
    samples_.assign(1, {event.timestamp(), touch->locationInView(nullptr)});
    dragStartLocation_ = touch->locationInView(nullptr);
    // A finger that stops moving content holds it; that touch is not a tap on the content.
    const bool wasMoving = motion_ != Motion::None;
    stopMotion();
    dragStartOffset_ = contentOffset();
    auto target = pendingTarget_.lock();
    pendingTarget_.reset();
    contentTarget_.reset();
    contentHasTouch_ = false;
    // One named set: GCC 12 at -O3 warns wrongly about temporaries built from {touch} here.
    const TouchSet single{touch};
    if (target && !wasMoving && touchesShouldBegin(single, event, *target)) {
      contentTarget_ = target;
      if (delaysContentTouches_ && scrollEnabled_) {
        heldEvent_ = event;
        heldTouches_ = single;
        std::weak_ptr<View> weak = self;
        heldDelivery_ = core::RunLoop::main().performAfterDelay(
            kTouchDelay,
            [weak] {
              if (auto v = weak.lock()) static_cast<ScrollView&>(*v).deliverHeldTouches();
            },
            this);
      } else {
        contentHasTouch_ = true;
        forward(TouchPhase::Began, single, event);
      }
    }
    if (touches.size() < 2) return;
  }
  // A second finger: pinch when there is something to zoom, unless the content holds the first finger and
  // asked not to lose it; the content then sees both fingers in the event and pinches on its own.
  if (zooming_ || (contentHasTouch_ && !canCancelContentTouches_)) return;
  TouchPtr second;
  for (const auto& t : touches)
    if (t != trackingTouch_) second = t;
  if (!second || !zoomingView()) return;
  dropHeldTouches();
  if (contentHasTouch_) forward(TouchPhase::Cancelled, {trackingTouch_}, event);
  contentHasTouch_ = false;
  contentTarget_.reset();
  if (dragging_) {
    dragging_ = false;
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, false);
  }
  beginPinch(trackingTouch_, second);
}

void ScrollView::beginDrag(const Event&) {
  dragging_ = true;
  const gfx::Point p = trackingTouch_->locationInView(nullptr);
  const gfx::Point delta = p - dragStartLocation_;
  lockedHorizontal_ = lockedVertical_ = false;
  if (directionalLock_) {
    if (std::fabs(delta.x) > std::fabs(delta.y) * 1.5)
      lockedHorizontal_ = true;
    else if (std::fabs(delta.y) > std::fabs(delta.x) * 1.5)
      lockedVertical_ = true;
  }
  // The content starts moving from here, without jumping by the threshold.
  dragStartLocation_ = p;
  dragStartOffset_ = contentOffset();
  if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
}

void ScrollView::touchesMoved(const TouchSet& touches, const Event& event) {
  if (forwarding_) return;
  auto self = sharedView();
  if (zooming_) {
    pinchMoved();
    return;
  }
  if (!trackingTouch_ || std::find(touches.begin(), touches.end(), trackingTouch_) == touches.end()) return;
  const gfx::Point p = trackingTouch_->locationInView(nullptr);
  samples_.push_back({event.timestamp(), p});
  if (samples_.size() > 8) samples_.erase(samples_.begin());
  if (!dragging_) {
    const gfx::Point delta = p - dragStartLocation_;
    const bool wantsDrag =
        scrollEnabled_ && ((canScrollHorizontally() && std::fabs(delta.x) >= kDragThreshold) ||
                           (canScrollVertically() && std::fabs(delta.y) >= kDragThreshold));
    if (!wantsDrag) {
      if (contentHasTouch_) forward(TouchPhase::Moved, {trackingTouch_}, event);
      return;
    }
    if (contentHasTouch_) {
      auto target = contentTarget_.lock();
      if (target && (!canCancelContentTouches_ || !touchesShouldCancelInContentView(*target))) {
        forward(TouchPhase::Moved, {trackingTouch_}, event);
        return;
      }
      forward(TouchPhase::Cancelled, {trackingTouch_}, event);
      contentHasTouch_ = false;
    }
    dropHeldTouches();
    contentTarget_.reset();
    beginDrag(event);
  }
  gfx::Point d = p - dragStartLocation_;
  if (!canScrollHorizontally() || lockedVertical_) d.x = 0;
  if (!canScrollVertically() || lockedHorizontal_) d.y = 0;
  applyOffset(rubberBand(dragStartOffset_ - d));
}

void ScrollView::touchesEnded(const TouchSet& touches, const Event& event) {
  if (forwarding_) return;
  auto self = sharedView();
  if (zooming_) {
    for (const auto& t : touches)
      if (t == pinchTouches_[0] || t == pinchTouches_[1]) {
        endPinch();
        break;
      }
    if (std::find(touches.begin(), touches.end(), trackingTouch_) != touches.end()) trackingTouch_.reset();
    return;
  }
  if (!trackingTouch_ || std::find(touches.begin(), touches.end(), trackingTouch_) == touches.end()) return;
  const TouchPtr touch = trackingTouch_;
  if (dragging_) {
    // The lift counts as the last move: a finger that rested before lifting has no speed.
    samples_.push_back({event.timestamp(), touch->locationInView(nullptr)});
    endDrag();
  } else if (heldEvent_) {
    // Lifted before the delay ran out: the content gets the whole tap now.
    core::RunLoop::main().cancelDelayedCall(heldDelivery_);
    deliverHeldTouches();
    forward(TouchPhase::Ended, {touch}, event);
  } else if (contentHasTouch_) {
    forward(TouchPhase::Ended, {touch}, event);
  } else if (!contentTarget_.lock()) {
    didTapContent(touch->locationInView(this));
  }
  trackingTouch_.reset();
  contentHasTouch_ = false;
  contentTarget_.reset();
  // Released while held outside the edges (caught during a bounce): settle back.
  if (motion_ == Motion::None && !(clampOffset(contentOffset()) == contentOffset()))
    animateOffsetTo(clampOffset(contentOffset()), kBounceBackDuration, EndReport::Decelerating);
  if (motion_ == Motion::None) indicators_.hideSoon();
}

void ScrollView::touchesCancelled(const TouchSet& touches, const Event& event) {
  if (forwarding_) return;
  auto self = sharedView();
  if (zooming_) {
    endPinch();
    trackingTouch_.reset();
    return;
  }
  if (!trackingTouch_ || std::find(touches.begin(), touches.end(), trackingTouch_) == touches.end()) return;
  dropHeldTouches();
  if (contentHasTouch_) forward(TouchPhase::Cancelled, {trackingTouch_}, event);
  trackingTouch_.reset();
  contentHasTouch_ = false;
  contentTarget_.reset();
  if (dragging_) {
    dragging_ = false;
    samples_.clear();
    endDrag();
  }
}

gfx::Point ScrollView::releaseVelocity() const {
  gfx::Point velocity;
  if (samples_.size() >= 2) {
    const Sample& last = samples_.back();
    size_t first = 0;
    while (first + 1 < samples_.size() - 1 && last.time - samples_[first].time > 0.1) ++first;
    const double dt = last.time - samples_[first].time;
    if (dt > 0)
      velocity = {-(last.location.x - samples_[first].location.x) / dt,
                  -(last.location.y - samples_[first].location.y) / dt};
  }
  if (!canScrollHorizontally() || lockedVertical_) velocity.x = 0;
  if (!canScrollVertically() || lockedHorizontal_) velocity.y = 0;
  return velocity;
}

}  // namespace ui
