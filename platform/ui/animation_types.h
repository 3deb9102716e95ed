// The vocabulary of view animations: timing curves, block options, transitions and repeating rotations.
#pragma once

#include <any>
#include <functional>
#include <limits>
#include <string>

namespace ui {

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// Options of block-style animations (a bit set; the curve is one of the four curve values).
enum AnimationOptions : unsigned {
  AnimationOptionNone = 0,
  AnimationOptionAllowUserInteraction = 1u << 1,   // animated views stay touchable while they move
  AnimationOptionBeginFromCurrentState = 1u << 2,  // start from what is on screen, not the old model value
  AnimationOptionCurveEaseInOut = 0u << 16,
  AnimationOptionCurveEaseIn = 1u << 16,
  AnimationOptionCurveEaseOut = 2u << 16,
  AnimationOptionCurveLinear = 3u << 16,
};
inline AnimationOptions operator|(AnimationOptions a, AnimationOptions b) {
  return static_cast<AnimationOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
inline AnimationCurve curveOfOptions(AnimationOptions options) {
  return static_cast<AnimationCurve>((static_cast<unsigned>(options) >> 16) & 3u);
}

// What a begin/commit animation hands back to its did-stop callback: anything the caller chose (a view,
// a tag ...). It is kept alive until the callback has run.
using AnimationContext = std::any;
using AnimationDidStop =
    std::function<void(const std::string& name, bool finished, const AnimationContext& context)>;
using AnimationCompletion = std::function<void(bool finished)>;

enum class Edge { Left, Right, Top, Bottom };

// A change of a view's whole appearance, from what it showed when the transition was added to what it
// shows afterwards.
enum class TransitionKind {
  Fade,           // cross-dissolve
  Push,           // the new content pushes the old out; `from` is the side the new content enters from
  Cover,          // the new content slides in over the old, from `from`
  Uncover,        // the old content slides away to `from`, uncovering the new
  FlipFromLeft,   // turns over about the vertical axis, the left edge coming towards the viewer
  FlipFromRight,  //
  CurlUp,         // the old content is lifted away from the bottom right corner
  CurlDown,       // the new content is laid down from the top left corner
};

struct Transition {
  TransitionKind kind = TransitionKind::Fade;
  Edge from = Edge::Right;
  double duration = 0.25;
  AnimationCurve curve = AnimationCurve::EaseInOut;
};

// A rotation about the view's centre on top of its transform, from fromAngle to toAngle (radians) per
// cycle, repeated repeatCount times (infinity: until removed).
struct RotationAnimation {
  double fromAngle = 0;
  double toAngle = 0;
  double duration = 1;
  double repeatCount = std::numeric_limits<double>::infinity();
  bool cumulative = false;  // each cycle continues from where the last one ended
  AnimationCurve curve = AnimationCurve::Linear;
};

}  // namespace ui
