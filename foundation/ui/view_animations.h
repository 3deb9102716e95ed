// Entrance and exit animations of views: a pop-in with overshoot, zooms about a point, fades and slides.
//
// Each function sets its start state at once, then animates; the completion (may be null) gets the
// platform's finished flag when the view has arrived or left. Entrances end at the identity transform
// (and alpha 1 where they fade), so a view must not rely on a transform of its own while it is animated.
// Scales are about a point in the view's own coordinates. Main thread only.
#pragma once

#include <memory>

#include "platform/ui/animation_types.h"
#include "platform/ui/view.h"

namespace quilt {

using ViewPtr = std::shared_ptr<ui::View>;

// Grows from scale 0.01 about (x, y) to 1.1 over duration / 1.5, shrinks to 0.9 over duration / 2 and
// settles at 1 over duration / 2; the completion belongs to the last stage.
void animatePopIn(const ViewPtr& view, double x, double y, bool fade, double duration,
                  ui::AnimationCompletion completion);
void animateZoomIn(const ViewPtr& view, double x, double y, bool fade, double duration,
                   ui::AnimationCompletion completion);
void animateZoomOut(const ViewPtr& view, double x, double y, bool fade, double duration,
                    ui::AnimationCompletion completion);
void animateFadeIn(const ViewPtr& view, double duration, ui::AnimationCompletion completion);
void animateFadeOut(const ViewPtr& view, double duration, ui::AnimationCompletion completion);
void animateSlideInFromRight(const ViewPtr& view, double duration, ui::AnimationCompletion completion);
void animateSlideOutToRight(const ViewPtr& view, double duration, ui::AnimationCompletion completion);
void animateSlideInFromLeft(const ViewPtr& view, double duration, ui::AnimationCompletion completion);
void animateSlideOutToLeft(const ViewPtr& view, double duration, ui::AnimationCompletion completion);
void animateSlideInFromBottom(const ViewPtr& view, double duration, ui::AnimationCompletion completion);
void animateSlideOutToBottom(const ViewPtr& view, double duration, ui::AnimationCompletion completion);
// Offsets are downwards (negative: up).
void animateSlideInFromOffset(const ViewPtr& view, double duration, double offset,
                              ui::AnimationCompletion completion);
void animateSlideOutByOffset(const ViewPtr& view, double duration, double offset,
                             ui::AnimationCompletion completion);

}  // namespace quilt
