// Animating views: the begin/commit style with a named did-stop callback, and the block style.
//
// Changes of centre, bounds, frame, transform and alpha made between beginAnimations() and
// commitAnimations() (or inside the changes function of animate()) are animated: the model takes the
// new value at once, the screen moves towards it over the duration. Animation time is the main run
// loop's clock. A group reports once all its animations have ended: finished is false when one of them
// was interrupted (by a new animation of the same property of the same view, or by the view leaving
// the window).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/animation_types.h"

namespace ui {

class View;

// --- begin/commit style ---
void beginAnimations(const std::string& name = {}, AnimationContext context = {});
void setAnimationDuration(double seconds);                       // default 0.2
void setAnimationDelay(double seconds);                          // default 0
void setAnimationCurve(AnimationCurve curve);                    // default ease-in-out
void setAnimationBeginsFromCurrentState(bool fromCurrentState);  // default false
void setAnimationDidStop(AnimationDidStop didStop);
// Redraws the view's whole look as a transition (flip or curl) in this group: what it shows now turns
// into what it shows after the group's changes. `cache` is accepted for compatibility; the old look is
// always captured as an image.
void setAnimationTransition(TransitionKind kind, const std::shared_ptr<View>& view, bool cache = true);
void commitAnimations();
bool isRecordingAnimations();

// --- block style ---
void animate(double duration, double delay, AnimationOptions options, const std::function<void()>& changes,
             AnimationCompletion completion = nullptr);
void animate(double duration, const std::function<void()>& changes, AnimationCompletion completion = nullptr);

// Runs the changes and shows them as a transition of the view, from its look right before them.
void transitionWithView(const std::shared_ptr<View>& view, const Transition& transition,
                        const std::function<void()>& changes, AnimationCompletion completion = nullptr);

// Runs the changes without animating them, even inside an animation group.
void performWithoutAnimation(const std::function<void()>& changes);

// True while anything (property animations, rotations, transitions) is running.
bool anyAnimationRunning();

}  // namespace ui
