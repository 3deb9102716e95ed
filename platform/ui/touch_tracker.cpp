/*
 * Keeps a Touch for each finger now down, updates these from each batch of host changes and sends
 * one event per changed batch to the window. handle first marks every live touch Stationary, then
 * creates touches for Began fingers by hit testing and tap counting, applies other phases to known
 * fingers, dispatches, records a tap and drops ended or cancelled touches. Refused and cancelled
 * fingers are recorded in ignored_ and leave it on their next Began, Ended or Cancelled.
 * Cancellation bypasses the window, goes straight to the views and ends any tap chain.
 */
#include "platform/ui/touch_tracker.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace ui {

namespace {
double distance(gfx::Point a, gfx::Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

void TouchTracker::handle(const std::vector<TouchInput>& changes, double timestamp,
                          const std::shared_ptr<Window>& window, bool ignoringNewTouches) {
  if (!window) return;
  // Fingers the host leaves out of this batch therefore reach the views as Stationary.
  for (const auto& t : active_) t->phase_ = TouchPhase::Stationary;
  bool anyChange = false;
  for (const TouchInput& change : changes) {
    auto it = std::find_if(active_.begin(), active_.end(),
                           [&](const TouchPtr& t) { return t->finger_ == change.finger; });
    TouchPtr touch = it != active_.end() ? *it : nullptr;
    if (change.phase == TouchPhase::Began) {
      // A new touch-down ends any earlier ignoring of that finger number.
      ignored_.erase(change.finger);
      if (touch) continue;  // a finger cannot go down twice; the host lost its lift
      if (ignoringNewTouches) {
        ignored_.insert(change.finger);
        continue;
      }
      auto view = window->hitTest(window->convertPointFromView(change.location, nullptr), nullptr);
      // A view without multiple touch takes one finger at a time, so a second finger landing on it
      // is ignored.
      const bool busy =
          view && !view->isMultipleTouchEnabled() &&
          std::any_of(active_.begin(), active_.end(), [&](const TouchPtr& t) { return t->view() == view; });
      if (!view || busy) {
        ignored_.insert(change.finger);
        continue;
      }
      touch = std::make_shared<Touch>();
      touch->finger_ = change.finger;
      touch->location_ = touch->previousLocation_ = touch->startLocation_ = change.location;
      touch->view_ = view;
      touch->window_ = window;
      touch->timestamp_ = timestamp;
      touch->phase_ = TouchPhase::Began;
      // Example: the last tap ended at 10.0 at (100, 100) with count 1; a Began at 10.2 at (104,
      // 103) is 5 points and 0.2 s away, within 10 and 0.35, so it gets tapCount 2. The initial
      // time of -1e9 means the first touch starts at 1.
      const bool continues = timestamp - lastTap_.time <= kMultiTapInterval &&
                             distance(lastTap_.location, change.location) <= kMultiTapDistance;
      touch->tapCount_ = continues ? lastTap_.count + 1 : 1;
      active_.push_back(touch);
      anyChange = true;
      continue;
    }
    if (!touch) continue;  // an ignored or unknown finger
    touch->previousLocation_ = touch->location_;
    touch->location_ = change.location;
    touch->timestamp_ = timestamp;
    // A Stationary report for a known finger is delivered as Moved, with its location and
    // timestamp still updated.
    touch->phase_ = change.phase == TouchPhase::Stationary ? TouchPhase::Moved : change.phase;
    if (distance(touch->startLocation_, change.location) > kMultiTapDistance) touch->movedFar_ = true;
    anyChange = true;
  }
  // Clears the record even for fingers that were never tracked.
  for (const TouchInput& change : changes) {
    if (change.phase == TouchPhase::Ended || change.phase == TouchPhase::Cancelled)
      ignored_.erase(change.finger);
  }
  // A batch holding only ignored, unknown or repeated touch-downs sends no event.
  if (!anyChange) return;

  Event event(EventType::Touches, timestamp);
  event.setTouches(active_);
  window->sendEvent(event);

  // Lifted fingers leave; a lift that stayed near its start is a tap the next touch may continue.
  for (const auto& t : active_) {
    if (t->phase_ == TouchPhase::Ended) {
      // When several fingers end in one batch, the last in down order sets the tap.
      if (t->movedFar_)
        lastTap_ = LastTap{};
      else
        lastTap_ = LastTap{timestamp, t->location_, t->tapCount_};
    }
  }
  // Removal waits until after dispatch so views see the Ended or Cancelled phase.
  active_.erase(std::remove_if(active_.begin(), active_.end(),
                               [](const TouchPtr& t) {
                                 return t->phase_ == TouchPhase::Ended || t->phase_ == TouchPhase::Cancelled;
                               }),
                active_.end());
}

void TouchTracker::cancelTouchesInView(View& view, double timestamp) {
  TouchSet cancelled;
  for (const auto& t : active_) {
    auto v = t->view();
    if (v && v->isDescendantOfView(&view)) cancelled.push_back(t);
  }
  deliverCancel(cancelled, timestamp);
}

void TouchTracker::cancelTouch(const TouchPtr& touch, double timestamp) {
  // Touches already ended or cancelled are not active, so nothing is delivered for them.
  if (std::find(active_.begin(), active_.end(), touch) == active_.end()) return;
  deliverCancel({touch}, timestamp);
}

void TouchTracker::deliverCancel(const TouchSet& cancelled, double timestamp) {
  if (cancelled.empty()) return;
  for (const auto& t : cancelled) {
    t->phase_ = TouchPhase::Cancelled;
    t->timestamp_ = timestamp;
    // Taken out of active_, the finger's later changes find no touch and are skipped until a new
    // Began.
    ignored_.insert(t->finger_);
    active_.erase(std::find(active_.begin(), active_.end(), t));
  }
  Event event(EventType::Touches, timestamp);
  event.setTouches(cancelled);
  // Straight to the views: a view that is leaving the window gets its cancellation before it goes.
  std::vector<std::shared_ptr<View>> views;
  for (const auto& t : cancelled) {
    auto v = t->view();
    // Each view gets one touchesCancelled call carrying only its own touches.
    if (v && std::find(views.begin(), views.end(), v) == views.end()) views.push_back(v);
  }
  for (const auto& v : views) v->touchesCancelled(event.touchesForView(v.get()), event);
  // Clearing the view afterwards leaves view() empty on these touches.
  for (const auto& t : cancelled) t->view_.reset();
  lastTap_ = LastTap{};
}

TouchSet TouchTracker::activeTouches() const {
  return active_;
}

void TouchTracker::clear() {
  // Forgets every touch without delivering any cancellation.
  active_.clear();
  ignored_.clear();
  lastTap_ = LastTap{};
}

}  // namespace ui
