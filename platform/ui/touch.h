// Fingers on the screen and the events that carry them.
//
// A Touch lives from the moment its finger goes down until it is lifted or cancelled; the same object
// is handed to the view it began on with every change. Locations are kept in window coordinates and
// converted to any view on request. An Event carries either touches (all fingers now down) or a
// motion (the shake).
#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/geometry.h"

namespace ui {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch {
 public:
  // Location in the given view's own (bounds) coordinates; nullptr gives window coordinates.
  gfx::Point locationInView(const View* view) const;
  gfx::Point previousLocationInView(const View* view) const;
  gfx::Point locationInView(const std::shared_ptr<View>& view) const { return locationInView(view.get()); }
  gfx::Point previousLocationInView(const std::shared_ptr<View>& view) const {
    return previousLocationInView(view.get());
  }

  // The view the touch began on (it keeps it even when the finger leaves the view); empty once the touch
  // was cancelled because its view left the window.
  std::shared_ptr<View> view() const { return view_.lock(); }
  std::shared_ptr<Window> window() const { return window_.lock(); }
  int tapCount() const { return tapCount_; }
  double timestamp() const { return timestamp_; }
  TouchPhase phase() const { return phase_; }
  int finger() const { return finger_; }

 private:
  friend class TouchTracker;
  gfx::Point convert(gfx::Point windowPoint, const View* view) const;

  int finger_ = 0;
  gfx::Point location_;          // window coordinates
  gfx::Point previousLocation_;  // window coordinates
  gfx::Point startLocation_;     // window coordinates, where the finger went down
  std::weak_ptr<View> view_;
  std::weak_ptr<Window> window_;
  int tapCount_ = 1;
  double timestamp_ = 0;
  TouchPhase phase_ = TouchPhase::Began;
  bool movedFar_ = false;  // left the tap radius: not a tap any more
};

using TouchPtr = std::shared_ptr<Touch>;
using TouchSet = std::vector<TouchPtr>;  // in the order the fingers went down

enum class EventType { Touches, Motion };
enum class MotionType { None, Shake };

class Event {
 public:
  Event(EventType type, double timestamp) : type_(type), timestamp_(timestamp) {}

  EventType type() const { return type_; }
  MotionType subtype() const { return subtype_; }
  // For a motion: Began, Ended or Cancelled.
  TouchPhase motionPhase() const { return motionPhase_; }
  double timestamp() const { return timestamp_; }
  // Every finger now on the screen (for a touch event), in the order they went down.
  const TouchSet& allTouches() const { return touches_; }
  // The touches that began on the view (or are delivered to it).
  TouchSet touchesForView(const View* view) const;
  TouchSet touchesForWindow(const Window* window) const;

  void setSubtype(MotionType subtype) { subtype_ = subtype; }
  void setMotionPhase(TouchPhase phase) { motionPhase_ = phase; }
  void setTouches(TouchSet touches) { touches_ = std::move(touches); }

 private:
  EventType type_;
  MotionType subtype_ = MotionType::None;
  TouchPhase motionPhase_ = TouchPhase::Began;
  double timestamp_;
  TouchSet touches_;
};

}  // namespace ui
