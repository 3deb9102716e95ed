/*
 * Keeps a control's state flags, its event handlers and the one finger it tracks. A press runs
 * through touchesBegan, touchesMoved and then touchesEnded or touchesCancelled; each step updates
 * the tracked finger, the inside flag and the highlight, calls a tracking hook, then sends events
 * to the handlers. A disabled control that tracks no finger hands its touches to View.
 */
#include "platform/ui/controls/control.h"

#include <algorithm>

namespace ui {

Control::Control(const gfx::Rect& frame) : View(frame) {}
Control::~Control() = default;

void Control::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Disabling mid-press drops the finger through the virtual cancelTracking, so that finger's
  // later touches go to View.
  if (!enabled && tracking_) cancelTracking(nullptr);
  stateDidChange();
}

void Control::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  stateDidChange();
}

unsigned Control::state() const {
  // Flags combine: highlighted while disabled gives 1|2 = 3.
  unsigned s = ControlStateNormal;
  if (highlighted_) s |= ControlStateHighlighted;
  if (!enabled_) s |= ControlStateDisabled;
  if (selected_) s |= ControlStateSelected;
  return s;
}

void Control::stateDidChange() {
  setNeedsDisplay();
}

ActionId Control::addAction(unsigned events, ControlAction action, const void* target) {
  const ActionId id = nextId_++;
  actions_.push_back({id, events, std::move(action), target});
  return id;
}

void Control::removeAction(ActionId id) {
  std::erase_if(actions_, [id](const Entry& e) { return e.id == id; });
}

void Control::removeActionsForEvents(unsigned events) {
  // Clears the bits from every handler, then drops those left with none: a handler of
  // TouchDown|TouchUpInside (1|64) keeps TouchUpInside (64) when TouchDown is removed.
  for (auto& e : actions_) e.events &= ~events;
  std::erase_if(actions_, [](const Entry& e) { return e.events == 0; });
}

void Control::removeActions(const void* target, unsigned events) {
  for (auto& e : actions_)
    if (e.target == target) e.events &= ~events;
  std::erase_if(actions_, [](const Entry& e) { return e.events == 0; });
}

size_t Control::actionCount(unsigned events) const {
  return std::count_if(actions_.begin(), actions_.end(),
                       [events](const Entry& e) { return e.events & events; });
}

void Control::sendActionsForControlEvents(unsigned events, const Event* event) {
  // Keep the control alive and work on a copy: a handler may drop the control or change the handlers.
  auto self = sharedView();
  // Handlers added during the send wait for the next one; a handler removed by an earlier handler
  // is skipped by the id check.
  const auto entries = actions_;
  for (const auto& e : entries) {
    if (!(e.events & events)) continue;
    const bool stillThere =
        std::any_of(actions_.begin(), actions_.end(), [&](const Entry& live) { return live.id == e.id; });
    if (stillThere && e.action) e.action(*this, event);
  }
}

bool Control::beginTracking(const Touch&, const Event&) {
  return true;
}
bool Control::continueTracking(const Touch&, const Event&) {
  return true;
}
void Control::endTracking(const Touch*, const Event*) {}
void Control::cancelTracking(const Event*) {
  tracking_ = false;
  trackedTouch_.reset();
  setHighlighted(false);
}

bool Control::pointInsideTrackingArea(gfx::Point point) const {
  // Negative insets grow the bounds by kTouchSlop on every side: bounds 0,0 100x44 accept points
  // from -70,-70 to 170,114.
  return bounds().insetBy(-kTouchSlop, -kTouchSlop).contains(point);
}

void Control::touchesBegan(const TouchSet& touches, const Event& event) {
  // A disabled control passes its touches up the responder chain (to the cell or view holding it).
  if (!enabled_) {
    View::touchesBegan(touches, event);
    return;
  }
  // Only the first touch is tracked; other touches are ignored while one is tracked.
  if (tracking_ || touches.empty()) return;
  auto self = sharedView();
  const TouchPtr& touch = touches.front();
  trackedTouch_ = touch;
  touchInside_ = true;
  // TouchDown is sent even when beginTracking refuses; the control then stays unhighlighted.
  tracking_ = beginTracking(*touch, event);
  if (!tracking_) trackedTouch_.reset();
  setHighlighted(tracking_);
  sendActionsForControlEvents(
      touch->tapCount() > 1 ? ControlEventTouchDown | ControlEventTouchDownRepeat : ControlEventTouchDown,
      &event);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event) {
  if (!enabled_ && !trackedTouch_) {
    View::touchesMoved(touches, event);
    return;
  }
  if (!tracking_ || std::find(touches.begin(), touches.end(), trackedTouch_) == touches.end()) return;
  auto self = sharedView();
  const bool wasInside = touchInside_;
  // Inside and highlight change before continueTracking runs, and the drag events go out even when
  // it stops tracking.
  touchInside_ = pointInsideTrackingArea(trackedTouch_->locationInView(this));
  setHighlighted(touchInside_);
  tracking_ = continueTracking(*trackedTouch_, event);
  unsigned events = touchInside_ ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
  if (wasInside != touchInside_)
    events |= touchInside_ ? ControlEventTouchDragEnter : ControlEventTouchDragExit;
  sendActionsForControlEvents(events, &event);
  // A refusal drops the finger, so its lift sends no TouchUp event.
  if (!tracking_) {
    trackedTouch_.reset();
    setHighlighted(false);
  }
}

void Control::touchesEnded(const TouchSet& touches, const Event& event) {
  if (!enabled_ && !trackedTouch_) {
    View::touchesEnded(touches, event);
    return;
  }
  if (!trackedTouch_ || std::find(touches.begin(), touches.end(), trackedTouch_) == touches.end()) return;
  auto self = sharedView();
  // Held locally because trackedTouch_ is cleared before the hook and handlers run, so they see a
  // control that no longer tracks.
  const TouchPtr touch = trackedTouch_;
  touchInside_ = pointInsideTrackingArea(touch->locationInView(this));
  const bool wasTracking = tracking_;
  tracking_ = false;
  trackedTouch_.reset();
  if (wasTracking) endTracking(touch.get(), &event);
  setHighlighted(false);
  // Lifting within the slop gives TouchUpInside, the usual tap.
  sendActionsForControlEvents(touchInside_ ? ControlEventTouchUpInside : ControlEventTouchUpOutside, &event);
}

void Control::touchesCancelled(const TouchSet& touches, const Event& event) {
  if (!enabled_ && !trackedTouch_) {
    View::touchesCancelled(touches, event);
    return;
  }
  if (!trackedTouch_ || std::find(touches.begin(), touches.end(), trackedTouch_) == touches.end()) return;
  auto self = sharedView();
  // cancelTracking, possibly overridden, unhighlights and forgets the finger before TouchCancel
  // goes out.
  cancelTracking(&event);
  sendActionsForControlEvents(ControlEventTouchCancel, &event);
}

}  // namespace ui
