#include "platform/graphics/image.h"

#include "platform/graphics/text_marks.h"

namespace gfx {

ImagePtr Image::fromSurface(cairo_surface_t* surface, double scale, Orientation orientation) {
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  return ImagePtr(new Image(cairo_surface_reference(surface), scale, orientation));
}

ImagePtr Image::copyOfSurface(cairo_surface_t* surface, double scale) {
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(copy);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  ImagePtr image = fromSurface(copy, scale);
  cairo_surface_destroy(copy);
  return image;
}

Image::Image(cairo_surface_t* surface, double scale, Orientation orientation)
    : surface_(surface), scale_(scale > 0 ? scale : 1), orientation_(orientation) {
  cairo_surface_flush(surface_);
}

Image::~Image() {
  forgetTextMarks(this);
  cairo_surface_destroy(surface_);
}

int Image::pixelWidth() const {
  return cairo_image_surface_get_width(surface_);
}
int Image::pixelHeight() const {
  return cairo_image_surface_get_height(surface_);
}

Size Image::size() const {
  const double w = pixelWidth() / scale_, h = pixelHeight() / scale_;
  return swapsWidthAndHeight(orientation_) ? Size{h, w} : Size{w, h};
}

}  // namespace gfx
