// One frame of a transition: the old look (an image) turning into the new one (drawn by a callback), drawn
// in the view's bounds coordinates.
#pragma once

#include <cairo.h>

#include <functional>

#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"
#include "platform/ui/animation_types.h"

namespace ui {

// progress is 0 (all old) to 1 (all new), already eased. A null `before` counts as empty. drawAfter draws
// the new look onto cr at full alpha, in the bounds coordinates of cr's user space when called: the
// kinds that only move or clip it (push, cover, uncover, the curls) have it draw straight onto cr, so a
// view's content is composited once; the kinds that fade or squash it have it draw into a group first.
void drawTransitionFrame(cairo_t* cr, const Transition& transition, double progress,
                         const gfx::ImagePtr& before, const gfx::Rect& bounds,
                         const std::function<void()>& drawAfter);

}  // namespace ui
