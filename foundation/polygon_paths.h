// Closed polygons as paths: plain, with corners cut off (chamfered) or rounded, for all corners or only
// flagged ones; and a unit-square path placed into a rect of a drawing context.
//
// The polygon is closed implicitly (the last point joins the first). An empty polygon adds nothing.
#pragma once

#include <cstdint>
#include <span>

#include "platform/graphics/context.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/path.h"

namespace quilt {

// Move to the first point, a line to each further point, close.
void addPolygonToPath(gfx::Path& path, std::span<const gfx::Point> points);
// Every edge shortened by d at both ends; the closed polygon through the shortened ends, so every corner
// is cut by a straight line.
void addChamferedPolygonToPath(gfx::Path& path, std::span<const gfx::Point> points, double d);
// Every corner rounded with the radius, starting from the middle of the first edge.
void addRoundedPolygonToPath(gfx::Path& path, std::span<const gfx::Point> points, double radius);
// As above for the corners whose flag is set (flags[i] for the corner at point i; missing flags count as
// unset); the other corners stay sharp.
void addCornerChamferedPolygonToPath(gfx::Path& path, std::span<const gfx::Point> points,
                                     std::span<const uint8_t> flags, double d);
void addCornerRoundedPolygonToPath(gfx::Path& path, std::span<const gfx::Point> points,
                                   std::span<const uint8_t> flags, double radius);

// Adds a path drawn in unit coordinates to the context's current path, scaled into the rect.
void addPathInRect(gfx::Context& context, const gfx::Path& path, const gfx::Rect& rect);

}  // namespace quilt
