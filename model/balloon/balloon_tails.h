// The tail shapes of speech balloons, in the coordinates of the body's centre.
#pragma once

#include "platform/graphics/geometry.h"
#include "platform/graphics/path.h"

namespace quilt::balloon_tails {

// A triangle: the two points at width / 2 either side of the base, joined to the tip.
gfx::Path triangle(gfx::Point base, gfx::Point tip, double width);
// Two quadratic curves from the base (width / 2 either side) to the tip, bowed out by width / 8 there.
gfx::Path curved(gfx::Point base, gfx::Point tip, double width);
// A tail bent like a hook; a tail nearer horizontal than a slope of 0.5 is the triangle at 0.75 width.
gfx::Path bent(gfx::Point base, gfx::Point tip, double width);
// A trail of ellipses along a curve from `start` to `end`, growing from 10 points wide at the start to
// `width` at the end; spaced evenly for a trail running more across than down, closer together near the
// end otherwise. At most kMaxTrailEllipses ellipses, whatever the distance.
inline constexpr int kMaxTrailEllipses = 1000;
gfx::Path bubbleTrail(gfx::Point end, gfx::Point start, double width);

}  // namespace quilt::balloon_tails
