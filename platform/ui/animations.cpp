/*
 * Entry points over the shared Animator. The begin/commit calls build an AnimationGroup, open it
 * with beginGroup, let the setters change whichever group is open, and close it with commitGroup.
 * animate() does the same around one call of its changes. transitionWithView captures the old look
 * before it runs its changes unanimated.
 */
#include "platform/ui/animations.h"

#include "platform/core/log.h"
#include "platform/ui/animator.h"
#include "platform/ui/compositor.h"
#include "platform/ui/view.h"

namespace ui {

namespace {
// Null outside a begin/commit pair; each setter then logs and changes nothing.
AnimationGroup* open() {
  AnimationGroup* group = Animator::shared().openGroup();
  if (!group) core::log("animation setting outside beginAnimations/commitAnimations: ignored");
  return group;
}
}  // namespace

void beginAnimations(const std::string& name, AnimationContext context) {
  auto group = std::make_shared<AnimationGroup>();
  group->name = name;
  group->context = std::move(context);
  Animator::shared().beginGroup(std::move(group));
}

void setAnimationDuration(double seconds) {
  if (auto* g = open()) g->duration = seconds;
}
void setAnimationDelay(double seconds) {
  if (auto* g = open()) g->delay = seconds;
}
void setAnimationCurve(AnimationCurve curve) {
  if (auto* g = open()) g->curve = curve;
}
void setAnimationBeginsFromCurrentState(bool fromCurrentState) {
  if (auto* g = open()) g->fromCurrentState = fromCurrentState;
}
void setAnimationDidStop(AnimationDidStop didStop) {
  if (auto* g = open()) g->didStop = std::move(didStop);
}

// The cache flag is unnamed and unused; nothing is recorded without an open group or without a
// view.
void setAnimationTransition(TransitionKind kind, const std::shared_ptr<View>& view, bool) {
  if (!open() || !view) return;
  Animator::shared().recordTransition(*view, kind);
}

void commitAnimations() {
  Animator::shared().commitGroup();
}

bool isRecordingAnimations() {
  return Animator::shared().recording();
}

void animate(double duration, double delay, AnimationOptions options, const std::function<void()>& changes,
             AnimationCompletion completion) {
  auto group = std::make_shared<AnimationGroup>();
  group->duration = duration;
  group->delay = delay;
  // The curve sits in bits 16-17: AnimationOptionCurveEaseOut is 2<<16, which shifts and masks to
  // 2, and 2 is AnimationCurve::EaseOut.
  group->curve = curveOfOptions(options);
  group->fromCurrentState = (options & AnimationOptionBeginFromCurrentState) != 0;
  // Interaction is blocked unless AnimationOptionAllowUserInteraction is set, so the default
  // options block it.
  group->blocksInteraction = (options & AnimationOptionAllowUserInteraction) == 0;
  group->completion = std::move(completion);
  Animator::shared().beginGroup(group);
  // The changes run between begin and commit, so the property changes they make join this group.
  if (changes) changes();
  Animator::shared().commitGroup();
}

void animate(double duration, const std::function<void()>& changes, AnimationCompletion completion) {
  // No delay and no options: ease-in-out, with interaction blocked.
  animate(duration, 0, AnimationOptionNone, changes, std::move(completion));
}

void transitionWithView(const std::shared_ptr<View>& view, const Transition& transition,
                        const std::function<void()>& changes, AnimationCompletion completion) {
  // A null view runs neither the changes nor the completion.
  if (!view) return;
  // Turns from the view's look now, the changes below included in the new look only.
  auto running = std::make_shared<RunningTransition>();
  running->spec = transition;
  running->before = Compositor::renderContent(*view, view->contentScaleFactor());
  running->beforeBounds = view->bounds();
  running->completion = std::move(completion);
  Animator::shared().startTransition(*view, std::move(running));
  // The Animator is disabled for the changes, so they are not animated themselves.
  performWithoutAnimation(changes);
}

void performWithoutAnimation(const std::function<void()>& changes) {
  Animator::shared().disable();
  if (changes) changes();
  Animator::shared().enable();
}

bool anyAnimationRunning() {
  return Animator::shared().anythingRunning();
}

}  // namespace ui
