// Whether a cell outline still has the shape of a cell.
#pragma once

#include <vector>

#include "platform/graphics/geometry.h"

namespace quilt {

// An outline is sound when it is listed clockwise on screen (y grows downwards), encloses a positive
// area and no two of its edges cross each other. Edges that only touch (a vertex resting on another
// vertex or on an edge) do not count as crossing.
bool isSoundCellOutline(const std::vector<gfx::Point>& outline);

// Area of the outline: positive when it is listed clockwise on screen, negative when anticlockwise.
double signedCellArea(const std::vector<gfx::Point>& outline);

}  // namespace quilt
