/*
 * Runs the one shared animator. Views record property changes and transitions into the innermost
 * open group. commitGroup then fixes the group's begin time on the run loop's clock and schedules
 * one delayed call that ends it. Views hold their running animations, rotations and transition,
 * and progress and rotationAngle work out what is shown from the clock at draw time, so no
 * per-frame state is stepped. A repeating frame timer asks for redraws while any tracked view
 * animates. A group ends at its scheduled time (finishGroup) or once every member is interrupted
 * (memberEnded), and report runs its callbacks once.
 */
#include "platform/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/ui/application.h"
#include "platform/ui/compositor.h"

namespace ui {

namespace {
// Sixty frames a second, about 16.7 ms between ticks.
constexpr double kFrameInterval = 1.0 / 60;

// Groups made before the last reset report nothing: their views and callers are gone.
uint64_t& generation() {
  // reset increments this counter, and each posted report compares it with the value it captured
  // when posted.
  static uint64_t value = 0;
  return value;
}
}  // namespace

Animator& Animator::shared() {
  static Animator animator;
  return animator;
}

double Animator::now() const {
  return core::RunLoop::main().now();
}

void Animator::beginGroup(std::shared_ptr<AnimationGroup> group) {
  open_.push_back(std::move(group));
}

// Pops the innermost open group, so nested begin/commit pairs commit inner groups first.
void Animator::commitGroup() {
  if (open_.empty()) {
    core::log("commitAnimations without beginAnimations: ignored");
    return;
  }
  std::shared_ptr<AnimationGroup> group = open_.back();
  open_.pop_back();
  group->committed = true;
  // A negative delay counts as none; with delay 0.5 at clock 10, begin is 10.5 and the end call
  // (delay 0.5 plus duration 0.2) fires 0.7 s later.
  group->begin = now() + std::max(0.0, group->delay);
  if (group->live == 0) {
    // Nothing changed: the group ends at once, on the next turn of the loop.
    const uint64_t gen = generation();
    // Posting rather than reporting here lets callbacks run after commitGroup has returned to its
    // caller.
    core::RunLoop::main().post([group, gen] {
      if (gen == generation()) Animator::shared().report(group);
    });
    return;
  }
  const double total = std::max(0.0, group->delay) + std::max(0.0, group->duration);
  // The pending call holds only a weak pointer, so it never keeps the group alive; tagging it with
  // this lets reset cancel it.
  std::weak_ptr<AnimationGroup> weak = group;
  group->endTask = core::RunLoop::main().performAfterDelay(
      total,
      [weak] {
        if (auto g = weak.lock()) Animator::shared().finishGroup(g);
      },
      this);
  ensureFrameTimer();
  Application::shared()->setNeedsRedraw();
}

void Animator::recordChange(View& view, AnimatedProperty property, const AnimatedValue& modelFrom,
                            const AnimatedValue& to) {
  // A view still being constructed has never been on screen: its values simply take effect.
  if (view.weak_from_this().expired()) return;
  // Must only be called while a group is open: open_.back() needs a non-empty stack.
  const std::shared_ptr<AnimationGroup>& group = open_.back();
  std::shared_ptr<PropertyAnimation> existing;
  // Keeps the last animation of this property on the view, if any.
  for (const auto& a : view.animations_) {
    if (a->property == property) existing = a;
  }
  // A second change in the same group only moves the target: from stays and live is not counted
  // again.
  if (existing && existing->group == group) {
    existing->to = to;  // changed twice in one group: the last value wins
    return;
  }
  AnimatedValue from = modelFrom;
  // Starting from the current state takes what is shown now instead of the old model value;
  // Transform interpolates the running animation, e.g. from 0 to 100 at progress 0.25 gives 25.
  if (group->fromCurrentState && existing) {
    switch (property) {
      case AnimatedProperty::Center:
        from = view.presentationCenter();
        break;
      case AnimatedProperty::Bounds:
        from = view.presentationBounds();
        break;
      case AnimatedProperty::Transform:
        from = interpolate(existing->from, existing->to, progress(*existing->group));
        break;
      case AnimatedProperty::Alpha:
        from = view.presentationAlpha();
        break;
    }
  }
  // The replaced animation ends its old group as unfinished, which may make that group report
  // early.
  if (existing) interruptAnimation(view, existing);
  auto animation = std::make_shared<PropertyAnimation>(PropertyAnimation{property, from, to, group});
  view.animations_.push_back(animation);
  // live counts animations, not views; views may list the same view once per recorded property.
  ++group->live;
  group->views.push_back(view.sharedView());
  track(view);
}

void Animator::recordTransition(View& view, TransitionKind kind) {
  const std::shared_ptr<AnimationGroup>& group = open_.back();
  auto transition = std::make_shared<RunningTransition>();
  transition->spec.kind = kind;
  // The old look is captured before the change lands, so drawing can turn from it to the new
  // content.
  transition->before = Compositor::renderContent(view, view.contentScaleFactor());
  transition->beforeBounds = view.bounds();
  transition->group = group;
  ++group->live;
  group->views.push_back(view.sharedView());
  startTransition(view, transition);
}

// An uncommitted group has an infinite begin and stays at 0; zero duration jumps to 1; begin 10,
// duration 0.2 at clock 10.1 gives 0.5 before the curve.
double Animator::progress(const AnimationGroup& group) const {
  const double t = now();
  if (t < group.begin) return 0;
  if (group.duration <= 0) return 1;
  return applyCurve(group.curve, std::min(1.0, (t - group.begin) / group.duration));
}

double Animator::transitionProgress(const RunningTransition& transition) const {
  // A grouped transition follows its group's clock; a stand-alone one uses its own begin and spec.
  if (transition.group) return progress(*transition.group);
  const double t = now();
  if (t < transition.begin) return 0;
  if (transition.spec.duration <= 0) return 1;
  return applyCurve(transition.spec.curve, std::min(1.0, (t - transition.begin) / transition.spec.duration));
}

double Animator::rotationAngle(const RunningRotation& rotation) const {
  const RotationAnimation& spec = rotation.spec;
  const double elapsed = std::max(0.0, now() - rotation.begin);
  // With no duration the rotation jumps straight to its last cycle.
  double cycles = spec.duration > 0 ? elapsed / spec.duration : spec.repeatCount;
  // An infinite repeat count is never capped, so the rotation keeps counting cycles.
  if (std::isfinite(spec.repeatCount)) cycles = std::min(cycles, spec.repeatCount);
  double whole = std::floor(cycles);
  double fraction = cycles - whole;
  // Duration 1, two repeats, elapsed 2: cycles is 2, so whole becomes 1 and fraction 1, showing
  // the end of the second cycle; cumulative adds one span.
  if (fraction == 0 && whole > 0) {  // at the end of a cycle show its end, not the next start
    whole -= 1;
    fraction = 1;
  }
  const double span = spec.toAngle - spec.fromAngle;
  double angle = spec.fromAngle + span * applyCurve(spec.curve, fraction);
  if (spec.cumulative) angle += span * whole;
  return angle;
}

void Animator::interruptAnimation(View& view, const std::shared_ptr<PropertyAnimation>& animation) {
  auto& list = view.animations_;
  list.erase(std::remove(list.begin(), list.end(), animation), list.end());
  // One interrupted member is enough to report the whole group as not finished.
  animation->group->finished = false;
  memberEnded(animation->group);
  view.setNeedsComposite();
}

void Animator::memberEnded(const std::shared_ptr<AnimationGroup>& group) {
  // Guarded at zero so an extra call cannot drive the count negative.
  if (group->live > 0) --group->live;
  // An uncommitted group is not reported here; commitGroup reports it if live is zero by then.
  if (group->live > 0 || !group->committed || group->reported) return;
  // Every member was interrupted: the group reports now (on the next turn) instead of at its end.
  if (group->endTask) core::RunLoop::main().cancelDelayedCall(group->endTask);
  group->endTask = 0;
  const uint64_t gen = generation();
  core::RunLoop::main().post([group, gen] {
    if (gen == generation()) Animator::shared().report(group);
  });
}

// Strips this group's animations and transition from every view still alive, then reports;
// finished keeps whatever interruptions set.
void Animator::finishGroup(const std::shared_ptr<AnimationGroup>& group) {
  group->endTask = 0;
  for (const auto& weak : group->views) {
    auto view = weak.lock();
    if (!view) continue;
    auto& list = view->animations_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& a) { return a->group == group; }),
               list.end());
    // Dropped directly rather than through endTransition, so memberEnded is not run for members
    // the group is ending itself.
    if (view->transition_ && view->transition_->group == group) view->transition_.reset();
    view->setNeedsComposite();
  }
  group->live = 0;
  group->views.clear();
  report(group);
}

void Animator::report(const std::shared_ptr<AnimationGroup>& group) {
  // The flag makes reporting happen once, whichever path gets here first.
  if (group->reported) return;
  group->reported = true;
  group->views.clear();
  // Callbacks may start new animations (chains); take them out first so the group frees what it holds.
  AnimationDidStop didStop = std::move(group->didStop);
  AnimationCompletion completion = std::move(group->completion);
  AnimationContext context = std::move(group->context);
  if (didStop) didStop(group->name, group->finished, context);
  if (completion) completion(group->finished);
}

void Animator::addRotation(View& view, std::shared_ptr<RunningRotation> rotation) {
  // A rotation under the same key is replaced, and its completion hears false.
  removeRotation(view, rotation->key, false);
  rotation->begin = now();
  // An infinite repeat runs until removed by key; a finite one ends after duration times repeats,
  // e.g. 0.5 s × 4 = 2 s.
  if (std::isfinite(rotation->spec.repeatCount)) {
    std::weak_ptr<View> weakView = view.sharedView();
    const std::string key = rotation->key;
    std::weak_ptr<RunningRotation> weakRotation = rotation;
    rotation->endTask = core::RunLoop::main().performAfterDelay(
        std::max(0.0, rotation->spec.duration * rotation->spec.repeatCount),
        [weakView, weakRotation, key] {
          auto v = weakView.lock();
          auto r = weakRotation.lock();
          if (!v || !r) return;
          // Cleared first so removeRotation does not cancel the call that is running now.
          r->endTask = 0;
          Animator::shared().removeRotation(*v, key, true);
        },
        this);
  }
  view.rotations_.push_back(std::move(rotation));
  track(view);
  ensureFrameTimer();
  view.setNeedsComposite();
}

void Animator::removeRotation(View& view, const std::string& key, bool finished) {
  auto& list = view.rotations_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r->key == key; });
  if (it == list.end()) return;
  std::shared_ptr<RunningRotation> rotation = *it;
  list.erase(it);
  if (rotation->endTask) core::RunLoop::main().cancelDelayedCall(rotation->endTask);
  view.setNeedsComposite();
  // The completion runs after the rotation is gone, so it may add a new one under the same key.
  if (rotation->completion) rotation->completion(finished);
}

void Animator::startTransition(View& view, std::shared_ptr<RunningTransition> transition) {
  // A transition already on the view ends as unfinished before the new one takes its place.
  if (view.transition_) endTransition(view, false);
  // Only stand-alone transitions get their own clock, end call and timer; grouped ones rely on
  // their group's commit.
  if (!transition->group) {
    transition->begin = now();
    std::weak_ptr<View> weakView = view.sharedView();
    std::weak_ptr<RunningTransition> weakTransition = transition;
    transition->endTask = core::RunLoop::main().performAfterDelay(
        std::max(0.0, transition->spec.duration),
        [weakView, weakTransition] {
          auto v = weakView.lock();
          auto t = weakTransition.lock();
          // A transition that has since been replaced on the view must not end the current one.
          if (!v || !t || v->transition_ != t) return;
          t->endTask = 0;
          Animator::shared().endTransition(*v, true);
        },
        this);
    ensureFrameTimer();
  }
  view.transition_ = std::move(transition);
  track(view);
  view.setNeedsComposite();
}

void Animator::endTransition(View& view, bool finished) {
  std::shared_ptr<RunningTransition> transition = std::move(view.transition_);
  view.transition_.reset();
  if (!transition) return;
  view.setNeedsComposite();
  // A grouped transition ends as a group member; a stand-alone one cancels its end call and tells
  // its own completion.
  if (transition->group) {
    if (!finished) transition->group->finished = false;
    memberEnded(transition->group);
    return;
  }
  if (transition->endTask) core::RunLoop::main().cancelDelayedCall(transition->endTask);
  if (transition->completion) transition->completion(finished);
}

void Animator::track(View& view) {
  // Matching is by address; expired entries never match a live view.
  for (const auto& weak : animating_) {
    if (weak.lock().get() == &view) return;
  }
  animating_.push_back(view.sharedView());
}

bool Animator::anythingRunning() {
  // Drops views that are gone or have nothing left running, so the list stays short.
  animating_.erase(std::remove_if(animating_.begin(), animating_.end(),
                                  [](const std::weak_ptr<View>& weak) {
                                    auto v = weak.lock();
                                    return !v || !v->hasAnimations();
                                  }),
                   animating_.end());
  return !animating_.empty();
}

void Animator::ensureFrameTimer() {
  if (frameTimer_) return;
  // Repeats until tick finds nothing running and invalidates it; the next animation starts a new
  // timer.
  frameTimer_ = core::RunLoop::main().scheduleTimer(kFrameInterval, true, [this] { tick(); });
}

void Animator::tick() {
  if (!anythingRunning()) {
    core::RunLoop::main().invalidateTimer(frameTimer_);
    frameTimer_ = 0;
    return;
  }
  // Only a view the screen shows (or showed in the last frame) needs a new frame to move. A spinner keeps
  // turning in a progress panel faded out to nothing, and redrawing the whole screen sixty times a second
  // for it showed nothing new. Its animation still runs by the clock (presentation values are worked out
  // from the time when drawn), so it shows where it should when it is shown again, and showing it asks for
  // a frame by itself. The timer goes on ticking, to find that moment.
  const bool shown = std::any_of(animating_.begin(), animating_.end(), [](const std::weak_ptr<View>& weak) {
    auto view = weak.lock();
    return view && Compositor::affectsScreen(*view);
  });
  if (shown) Application::shared()->setNeedsRedraw();
}

void Animator::reset() {
  // Bumped first, so reports already posted find a different generation and do nothing.
  ++generation();
  core::RunLoop::main().cancelDelayedCalls(this);
  if (frameTimer_) core::RunLoop::main().invalidateTimer(frameTimer_);
  frameTimer_ = 0;
  for (const auto& weak : animating_) {
    if (auto v = weak.lock()) {
      // Running animations are cleared without callbacks.
      v->animations_.clear();
      v->rotations_.clear();
      v->transition_.reset();
    }
  }
  animating_.clear();
  open_.clear();
  disabled_ = 0;
}

}  // namespace ui
