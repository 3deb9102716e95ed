// Helpers the screen tests share: a picture of one colour to play a photo, and the alert on screen.
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>

#include "platform/graphics/image.h"
#include "platform/ui/controls/alert_view.h"

namespace ui_test {

// A picture of one colour (premultiplied ARGB), stored with the orientation.
inline gfx::ImagePtr solidImage(int width, int height, gfx::Color color,
                                gfx::Orientation orientation = gfx::Orientation::Up) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
  cairo_paint(cr);
  cairo_destroy(cr);
  auto image = gfx::Image::fromSurface(surface, 1, orientation);
  cairo_surface_destroy(surface);
  return image;
}

// The alert showing somewhere under the view (a window), if any.
inline std::shared_ptr<ui::AlertView> visibleAlertUnder(const std::shared_ptr<ui::View>& root) {
  std::shared_ptr<ui::AlertView> found;
  std::function<void(const std::shared_ptr<ui::View>&)> search = [&](const std::shared_ptr<ui::View>& view) {
    if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(view); alert && alert->isVisible())
      found = alert;
    for (const auto& sub : view->subviews()) search(sub);
  };
  search(root);
  return found;
}

}  // namespace ui_test
