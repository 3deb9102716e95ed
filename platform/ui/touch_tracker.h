// Turns the host's finger changes into Touch objects and touch events: hit testing where a finger goes
// down, tap counting, stationary fingers, ignored and cancelled fingers. Internal to Application.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/touch.h"

namespace ui {

class TouchTracker {
 public:
  // Successive taps count up when the next one begins within this time of the last one's end and this
  // close to it.
  static constexpr double kMultiTapInterval = 0.35;
  static constexpr double kMultiTapDistance = 10;

  void handle(const std::vector<TouchInput>& changes, double timestamp, const std::shared_ptr<Window>& window,
              bool ignoringNewTouches);
  void cancelTouchesInView(View& view, double timestamp);
  void cancelTouch(const TouchPtr& touch, double timestamp);
  TouchSet activeTouches() const;
  void clear();

 private:
  void deliverCancel(const TouchSet& cancelled, double timestamp);

  std::vector<TouchPtr> active_;  // in the order the fingers went down
  std::set<int> ignored_;         // fingers whose touches are dropped until they are lifted
  struct LastTap {
    double time = -1e9;
    gfx::Point location;
    int count = 0;
  } lastTap_;
};

}  // namespace ui
