// Pixel checks shared by the item drawing tests.
#pragma once

#include "../../graphics/pixel_compare.h"

namespace quilt {

// Whether both images have the same size and exactly the same pixels.
inline bool samePixels(const gfx::Image& a, const gfx::Image& b) {
  cairo_surface_t* sa = pixel_compare_detail::argbCopy(a.surface());
  cairo_surface_t* sb = pixel_compare_detail::argbCopy(b.surface());
  bool same = cairo_image_surface_get_width(sa) == cairo_image_surface_get_width(sb) &&
              cairo_image_surface_get_height(sa) == cairo_image_surface_get_height(sb);
  for (int y = 0; same && y < cairo_image_surface_get_height(sa); ++y)
    for (int x = 0; same && x < cairo_image_surface_get_width(sa); ++x)
      same = pixel_compare_detail::pixelAt(sa, x, y) == pixel_compare_detail::pixelAt(sb, x, y);
  cairo_surface_destroy(sa);
  cairo_surface_destroy(sb);
  return same;
}

}  // namespace quilt
