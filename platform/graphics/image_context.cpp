#include "platform/graphics/context.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/graphics/text_marks.h"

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

ImageContext::ImageContext(Size points, double scale, bool opaque) : ImageContext(points, scale, nullptr) {
  if (!opaque) return;
  cairo_t* cr = context_->cairo();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

ImageContext::ImageContext(Size points, double scale, ImagePtr reuse)
    : scale_(std::isfinite(scale) && scale > 0 ? scale : 1) {
  const int width = pixelEdge(points.width, scale_), height = pixelEdge(points.height, scale_);
  if (points.width * scale_ > kMaxPixelEdge || points.height * scale_ > kMaxPixelEdge)
    core::log("ImageContext: %.0f x %.0f points at scale %.1f is too large; cut to %d x %d pixels",
              points.width, points.height, scale_, width, height);
  cairo_surface_t* kept = reuse ? reuse->surface() : nullptr;
  // The image's own reference is the only one: once it is released, nobody can see the pixels change.
  if (kept && reuse.use_count() == 1 && cairo_surface_get_reference_count(kept) == 1 &&
      cairo_surface_status(kept) == CAIRO_STATUS_SUCCESS &&
      cairo_image_surface_get_format(kept) == CAIRO_FORMAT_ARGB32 &&
      cairo_image_surface_get_width(kept) == width && cairo_image_surface_get_height(kept) == height) {
    surface_ = cairo_surface_reference(kept);
    reuse.reset();
    cairo_t* clear = cairo_create(surface_);
    cairo_set_operator(clear, CAIRO_OPERATOR_CLEAR);
    cairo_paint(clear);
    cairo_destroy(clear);
  } else {
    reuse.reset();
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  }
  startTextMarks(surface_);
  cairo_t* cr = cairo_create(surface_);
  cairo_scale(cr, scale_, scale_);
  context_ = std::make_unique<Context>(cr);
  cairo_destroy(cr);
}

ImageContext::~ImageContext() {
  context_.reset();
  finishTextMarks(surface_);
  cairo_surface_destroy(surface_);
}

ImagePtr ImageContext::makeImage() {
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
  ImagePtr image = Image::copyOfSurface(surface_, scale_);
  if (image) attachTextMarks(*image, textMarksSoFar(surface_));
  return image;
}

ImagePtr ImageContext::takeImage() {
  context_.reset();  // nothing may draw into the image's pixels any more
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(surface_);
  ImagePtr image = Image::fromSurface(surface_, scale_);
  if (image) attachTextMarks(*image, finishTextMarks(surface_));
  return image;
}

}  // namespace gfx
