// The machinery behind animations.h: open and running animation groups, per-view running animations,
// and the frame timer that asks for a new frame while anything moves. Internal to the UI layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/run_loop.h"
#include "platform/graphics/image.h"
#include "platform/ui/animation_math.h"
#include "platform/ui/animation_types.h"
#include "platform/ui/view.h"

namespace ui {

struct AnimationGroup {
  std::string name;
  AnimationContext context;
  double duration = 0.2;
  double delay = 0;
  AnimationCurve curve = AnimationCurve::EaseInOut;
  bool fromCurrentState = false;
  bool blocksInteraction = false;  // block animations keep moving views untouchable unless allowed
  AnimationDidStop didStop;
  AnimationCompletion completion;

  double begin = std::numeric_limits<double>::infinity();  // set at commit (delay included)
  bool committed = false;
  bool finished = true;  // cleared when any member is interrupted
  bool reported = false;
  int live = 0;  // members (property animations and transitions) still running
  core::TaskId endTask = 0;
  std::vector<std::weak_ptr<View>> views;
};

struct PropertyAnimation {
  AnimatedProperty property;
  AnimatedValue from;
  AnimatedValue to;
  std::shared_ptr<AnimationGroup> group;
};

struct RunningRotation {
  std::string key;
  RotationAnimation spec;
  double begin = 0;
  AnimationCompletion completion;
  core::TaskId endTask = 0;
};

struct RunningTransition {
  Transition spec;
  gfx::ImagePtr before;  // the old look, in bounds coordinates at the view's content scale
  gfx::Rect beforeBounds;
  double begin = std::numeric_limits<double>::infinity();
  std::shared_ptr<AnimationGroup> group;  // set for transitions of a begin/commit group
  AnimationCompletion completion;         // set for stand-alone transitions
  core::TaskId endTask = 0;
};

class Animator {
 public:
  static Animator& shared();

  double now() const;

  // Groups.
  void beginGroup(std::shared_ptr<AnimationGroup> group);
  AnimationGroup* openGroup() const { return open_.empty() ? nullptr : open_.back().get(); }
  void commitGroup();
  bool recording() const { return !open_.empty() && disabled_ == 0; }
  void disable() { ++disabled_; }
  void enable() { --disabled_; }

  // Called by a view setter before the model changes, with the old model value and the new value.
  void recordChange(View& view, AnimatedProperty property, const AnimatedValue& modelFrom,
                    const AnimatedValue& to);
  // Adds the view's transition to the open group.
  void recordTransition(View& view, TransitionKind kind);

  // Progress 0..1 (after the curve) of an animation now.
  double progress(const AnimationGroup& group) const;
  double transitionProgress(const RunningTransition& transition) const;
  double rotationAngle(const RunningRotation& rotation) const;

  void interruptAnimation(View& view, const std::shared_ptr<PropertyAnimation>& animation);
  void removeRotation(View& view, const std::string& key, bool finished);
  void addRotation(View& view, std::shared_ptr<RunningRotation> rotation);
  void startTransition(View& view, std::shared_ptr<RunningTransition> transition);
  void endTransition(View& view, bool finished);

  bool anythingRunning();
  // Drops every group, animation and timer without reporting (the host is going away).
  void reset();

 private:
  void finishGroup(const std::shared_ptr<AnimationGroup>& group);
  void memberEnded(const std::shared_ptr<AnimationGroup>& group);
  void report(const std::shared_ptr<AnimationGroup>& group);
  void track(View& view);
  void ensureFrameTimer();
  void tick();

  std::vector<std::shared_ptr<AnimationGroup>> open_;
  std::vector<std::weak_ptr<View>> animating_;
  core::TaskId frameTimer_ = 0;
  int disabled_ = 0;
};

}  // namespace ui
