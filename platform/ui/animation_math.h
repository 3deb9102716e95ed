// The arithmetic of animations: timing curves and interpolation of animated values.
#pragma once

#include <variant>

#include "platform/graphics/geometry.h"
#include "platform/ui/animation_types.h"

namespace ui {

using AnimatedValue = std::variant<gfx::Point, gfx::Rect, gfx::AffineTransform, double>;

// Maps linear progress 0..1 to eased progress 0..1 (the cubic timing curves of the phone).
double applyCurve(AnimationCurve curve, double progress);

// The value a fraction t of the way from `from` to `to` (both the same alternative). Transforms are
// split into scale, rotation, shear and translation, which are interpolated separately, so a rotation
// turns instead of shrinking through the middle.
AnimatedValue interpolate(const AnimatedValue& from, const AnimatedValue& to, double t);
gfx::AffineTransform interpolateTransform(const gfx::AffineTransform& from, const gfx::AffineTransform& to,
                                          double t);

}  // namespace ui
