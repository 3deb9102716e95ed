// Outline paths of a view's layer: its rounded shape and its mask or shadow path, on a cairo context.
#pragma once

#include <cairo.h>

#include "platform/graphics/geometry.h"
#include "platform/graphics/path.h"

namespace ui {

// The corner radius a rect can take: no more than half its shorter side.
double effectiveCornerRadius(const gfx::Rect& rect, double radius);

// Appends the rect, with circular corners of the radius when it is above 0, as a closed subpath.
void addShapePath(cairo_t* cr, const gfx::Rect& rect, double radius);

// Appends the path to cr's current path.
void addPath(cairo_t* cr, const gfx::Path& path);

}  // namespace ui
