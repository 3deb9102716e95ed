// The base of every control: enabled, selected and highlighted states, the events a control sends and the
// actions listening to them, and the tracking of the finger that presses it.
//
// A finger that goes down on a control is tracked until it is lifted: it counts as inside while it stays
// within kTouchSlop points of the bounds, so a press survives a finger that wanders a little. The control
// is highlighted while the finger is inside. Subclasses change what tracking does through the four
// tracking hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/view.h"

namespace ui {

// A control's state as a bit set; Normal is the absence of the others.
enum ControlState : unsigned {
  ControlStateNormal = 0,
  ControlStateHighlighted = 1u << 0,
  ControlStateDisabled = 1u << 1,
  ControlStateSelected = 1u << 2,
};

enum ControlEvents : unsigned {
  ControlEventTouchDown = 1u << 0,
  ControlEventTouchDownRepeat = 1u << 1,  // a second (third ...) tap in quick succession
  ControlEventTouchDragInside = 1u << 2,
  ControlEventTouchDragOutside = 1u << 3,
  ControlEventTouchDragEnter = 1u << 4,
  ControlEventTouchDragExit = 1u << 5,
  ControlEventTouchUpInside = 1u << 6,
  ControlEventTouchUpOutside = 1u << 7,
  ControlEventTouchCancel = 1u << 8,
  ControlEventValueChanged = 1u << 12,
  ControlEventEditingDidBegin = 1u << 16,
  ControlEventEditingChanged = 1u << 17,
  ControlEventEditingDidEnd = 1u << 18,
  ControlEventEditingDidEndOnExit = 1u << 19,
  ControlEventAllTouchEvents = 0x0FFFu,
  ControlEventAllEditingEvents = 0xF0000u,
  ControlEventAllEvents = 0xFFFFFFFFu,
};

class Control;
// Called with the control that sent the event and the event that caused it (null when sent by code).
using ControlAction = std::function<void(Control& sender, const Event* event)>;
using ActionId = uint64_t;

class Control : public View {
 public:
  static constexpr double kTouchSlop = 70;

  explicit Control(const gfx::Rect& frame = {});
  ~Control() override;

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);
  unsigned state() const;

  bool isTracking() const { return tracking_; }
  bool isTouchInside() const { return touchInside_; }

  // --- actions ---
  // Adds a handler of the events (a bit set); the id removes it again. A target (any key identifying the
  // owner, usually its address; only compared) lets an owner take away its own handlers and no others.
  ActionId addAction(unsigned events, ControlAction action, const void* target = nullptr);
  void removeAction(ActionId id);
  void removeActionsForEvents(unsigned events);
  // Takes the events away from the handlers of the target (those added without one have the null target);
  // a handler left with no events goes.
  void removeActions(const void* target, unsigned events);
  void removeAllActions() { actions_.clear(); }
  // Calls every handler of any of the events, in the order they were added. Handlers may add or remove
  // handlers, or take the control out of its window.
  void sendActionsForControlEvents(unsigned events, const Event* event = nullptr);
  size_t actionCount(unsigned events) const;

  // --- tracking hooks ---
  // Whether to track this touch (default: yes).
  virtual bool beginTracking(const Touch& touch, const Event& event);
  // Whether to go on tracking (default: yes).
  virtual bool continueTracking(const Touch& touch, const Event& event);
  virtual void endTracking(const Touch* touch, const Event* event);
  virtual void cancelTracking(const Event* event);

  // Whether the point (bounds coordinates) counts as inside for a tracked finger.
  bool pointInsideTrackingArea(gfx::Point point) const;

  // Whether the control's own gesture is a drag (a slider's thumb): a scroll view around it then leaves it
  // the finger. A control that is pressed (a button, a segment) lets a scroll view's drag take the finger
  // and gets a cancel instead of a tap.
  virtual bool dragsWithTheFinger() const { return false; }

  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;

 protected:
  // A state change that changes the look; the default redraws.
  virtual void stateDidChange();

 private:
  struct Entry {
    ActionId id;
    unsigned events;
    ControlAction action;
    const void* target;
  };
  std::vector<Entry> actions_;
  ActionId nextId_ = 1;
  bool enabled_ = true, selected_ = false, highlighted_ = false;
  bool tracking_ = false, touchInside_ = false;
  TouchPtr trackedTouch_;
};

}  // namespace ui
