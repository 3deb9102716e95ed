// The tails of speech balloons, as new closed paths in the coordinates of the body centre.
//
// Each builder takes an optional transform applied to every point (the balloons pass none), the two
// ends of the tail and its width at the body.
#pragma once

#include "platform/graphics/geometry.h"
#include "platform/graphics/path.h"

namespace quilt {

// A triangle: the two points width / 2 to either side of the base, joined to the tip.
gfx::Path createTriangleTailPath(const gfx::AffineTransform* transform, gfx::Point base, gfx::Point tip,
                                 double width);
// Two quadratic curves from the base (width / 2 to either side) to the tip, bulging through points
// width / 8 to either side of the tip.
gfx::Path createCurvedTailPath(const gfx::AffineTransform* transform, gfx::Point base, gfx::Point tip,
                               double width);
// A tail bent like a hook. A tail within half a unit of slope from horizontal (-0.5 < slope < 0.5) is the
// triangle at 0.75 of the width instead.
gfx::Path createBentTailPath(const gfx::AffineTransform* transform, gfx::Point base, gfx::Point tip,
                             double width);
// A trail of ellipses ("thought" bubbles) along the curve from start to end, growing from 10 points wide at
// start toward `width` at end, spaced closer near the end when the trail runs more down than across.
gfx::Path createBubbleTrailPath(const gfx::AffineTransform* transform, gfx::Point end, gfx::Point start,
                                double width);

}  // namespace quilt
