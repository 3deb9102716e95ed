// One frame of a transition: the old look (an image) turning into the new one (a cairo pattern), drawn in
// the view's bounds coordinates.
#pragma once

#include <cairo.h>

#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"
#include "platform/ui/animation_types.h"

namespace ui {

// progress is 0 (all old) to 1 (all new), already eased. A null `before` counts as empty.
void drawTransitionFrame(cairo_t* cr, const Transition& transition, double progress,
                         const gfx::ImagePtr& before, const gfx::Rect& bounds, cairo_pattern_t* after);

}  // namespace ui
