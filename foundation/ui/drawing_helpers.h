// Rounded rectangle paths and single strokes on a drawing context or a path.
//
// The rounded rectangle starts at the middle of the left edge and goes clockwise on screen through the
// top-left, top-right, bottom-right and bottom-left corners.
#pragma once

#include "platform/graphics/context.h"
#include "platform/graphics/path.h"

namespace quilt {

// Adds the closed rounded rectangle to the context's current path.
void addRoundedRectPath(gfx::Context& context, const gfx::Rect& rect, double radius);
void addRoundedRectToContext(gfx::Context& context, gfx::Rect rect, double radius);
// The same four corners on a path, left open.
void addRoundedRectToMutablePath(gfx::Path& path, const gfx::Rect& rect, double radius);
// Only the flagged corners are rounded; the others are sharp. Closed.
void addCornerRoundedRectPath(gfx::Context& context, const gfx::Rect& rect, double radius, bool topLeft,
                              bool topRight, bool bottomRight, bool bottomLeft);
// Strokes one segment with the context's current stroke settings.
void strokeLine(gfx::Context& context, double x1, double y1, double x2, double y2);

}  // namespace quilt
