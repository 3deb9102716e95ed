#include "platform/ui/layer_paths.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/context.h"

namespace ui {

double effectiveCornerRadius(const gfx::Rect& rect, double radius) {
  return std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
}

void addShapePath(cairo_t* cr, const gfx::Rect& rect, double radius) {
  const gfx::Rect r = rect.standardized();
  radius = effectiveCornerRadius(r, radius);
  if (radius <= 0) {
    cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
    return;
  }
  const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
  cairo_new_sub_path(cr);
  cairo_arc(cr, x1 - radius, y0 + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, x1 - radius, y1 - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, x0 + radius, y1 - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, x0 + radius, y0 + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void addPath(cairo_t* cr, const gfx::Path& path) {
  gfx::Context context(cr);
  context.addPath(path);
}

}  // namespace ui
