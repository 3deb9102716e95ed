// The mouse as fingers: the left button is one finger; a drag that starts with control held brings
// down a second finger mirrored about where the drag started, so pinching and turning work with a mouse.
// Header-only so that the mapping can be tested without a window.
#pragma once

#include <cmath>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/ui/application.h"

namespace host {

class MouseFingers {
 public:
  static constexpr int kPrimaryFinger = 0;
  static constexpr int kMirroredFinger = 1;
  // How far (points) a mirrored drag must go before its second finger comes down, so the two fingers
  // never start at one point.
  static constexpr double kSecondFingerThreshold = 4;

  std::vector<ui::TouchInput> press(gfx::Point p, bool mirrored) {
    if (down_) return {};
    down_ = true;
    mirrored_ = mirrored;
    secondDown_ = false;
    anchor_ = p;
    return {{kPrimaryFinger, p, ui::TouchPhase::Began}};
  }

  std::vector<ui::TouchInput> move(gfx::Point p) { return follow(p, false); }
  std::vector<ui::TouchInput> release(gfx::Point p) { return follow(p, true); }

  bool isDown() const { return down_; }

 private:
  std::vector<ui::TouchInput> follow(gfx::Point p, bool up) {
    if (!down_) return {};
    const ui::TouchPhase phase = up ? ui::TouchPhase::Ended : ui::TouchPhase::Moved;
    std::vector<ui::TouchInput> changes{{kPrimaryFinger, p, phase}};
    const gfx::Point mirror = anchor_ * 2 - p;
    if (secondDown_) {
      changes.push_back({kMirroredFinger, mirror, phase});
    } else if (mirrored_ && !up && std::hypot(p.x - anchor_.x, p.y - anchor_.y) >= kSecondFingerThreshold) {
      changes.push_back({kMirroredFinger, mirror, ui::TouchPhase::Began});
      secondDown_ = true;
    }
    if (up) down_ = secondDown_ = false;
    return changes;
  }

  bool down_ = false;
  bool mirrored_ = false;
  bool secondDown_ = false;
  gfx::Point anchor_;
};

}  // namespace host
