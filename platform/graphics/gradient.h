// cairo patterns for the Context's gradients, with each end extended or not on its own.
#pragma once

#include <cairo.h>

#include "platform/graphics/context.h"

namespace gfx {

// New patterns (the caller destroys them), or nullptr when the gradient draws nothing (no stops, a
// degenerate axis, negative or non-finite radii). Every stop's alpha is multiplied by alpha.
cairo_pattern_t* makeLinearGradientPattern(const Gradient& gradient, Point start, Point end,
                                           bool extendBefore, bool extendAfter, double alpha);
cairo_pattern_t* makeRadialGradientPattern(const Gradient& gradient, Point c0, double r0, Point c1, double r1,
                                           bool extendBefore, bool extendAfter, double alpha);

}  // namespace gfx
