// Items and pixel checks shared by the item drawing tests.
#pragma once

#include <memory>

#include "../../graphics/pixel_compare.h"
#include "model/balloon/balloon.h"

namespace quilt {

// An item as the editor makes one: white body, black edge and text, opaque, in a bold font, at body.
inline std::shared_ptr<Balloon> makeStyledItem(BalloonBodyType type, const gfx::Rect& body,
                                               bool outlined = false) {
  auto item = Balloon::create(type, outlined);
  item->setBodyColor(gfx::Color::white());
  item->setEdgeColor(gfx::Color::black());
  item->setTextColor(gfx::Color::black());
  item->setAlpha(1);
  item->setFontName("Helvetica-Bold");
  item->setBodyRect(body);
  return item;
}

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
