#include "platform/graphics/context.h"

#include <cmath>

#include "platform/core/log.h"

namespace gfx {

namespace {

// cairo image surfaces are limited to 32767 pixels a side.
constexpr double kMaxPixelEdge = 32767;

int pixelEdge(double points, double scale) {
  const double pixels = std::ceil(points * scale);
  if (!std::isfinite(pixels) || pixels <= 0) return 0;
  return static_cast<int>(std::min(pixels, kMaxPixelEdge));
}

}  // namespace

ImageContext::ImageContext(Size points, double scale, bool opaque)
    : scale_(std::isfinite(scale) && scale > 0 ? scale : 1) {
  const int width = pixelEdge(points.width, scale_), height = pixelEdge(points.height, scale_);
  if (points.width * scale_ > kMaxPixelEdge || points.height * scale_ > kMaxPixelEdge)
    core::log("ImageContext: %.0f x %.0f points at scale %.1f is too large; cut to %d x %d pixels",
              points.width, points.height, scale_, width, height);
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface_);
  if (opaque) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
  }
  cairo_scale(cr, scale_, scale_);
  context_ = std::make_unique<Context>(cr);
  cairo_destroy(cr);
}

ImageContext::~ImageContext() {
  context_.reset();
  cairo_surface_destroy(surface_);
}

ImagePtr ImageContext::makeImage() {
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
  return Image::copyOfSurface(surface_, scale_);
}

}  // namespace gfx
