/*
 * Produces photos scaled to a pixel canvas, either filling it with the overflow cropped or fitted
 * inside a box. Each public function first computes a whole-number placement with the geometry
 * helpers, then takes one of two paths. When the picture only shrinks and its surface holds 4
 * bytes a pixel, reduced box-filters its rows into a new surface of the target size. Otherwise, or
 * when that yields nothing, drawInto redraws it through a scale-1 bitmap context. scaleImageToFill
 * crops the reduced picture to the canvas; fitImageIntoBox returns it as it is.
 */
#include "foundation/image_fitting.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>

#include "foundation/geometry_utilities.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image_ops.h"
#include "platform/graphics/image_reduction.h"

namespace quilt {

namespace {

// Rejects NaN, infinite and sub-pixel sizes, so the callers return null for, say, a 0.5 x 10
// canvas or a NaN width.
bool drawableSize(double width, double height) {
  return std::isfinite(width) && std::isfinite(height) && width >= 1 && height >= 1;
}

// Whether the picture only shrinks into the canvas (its stored pixels at least the canvas's each way).
bool reducesInto(const gfx::Image& image, gfx::Size canvas) {
  // Compares in upright terms: when the orientation swaps the axes, a picture stored as 3000 x
  // 2000 counts as 2000 x 3000 against the canvas.
  const bool swaps = gfx::swapsWidthAndHeight(image.orientation());
  const double width = swaps ? image.pixelHeight() : image.pixelWidth();
  const double height = swaps ? image.pixelWidth() : image.pixelHeight();
  return width >= canvas.width && height >= canvas.height && canvas.width >= 1 && canvas.height >= 1;
}

// The picture reduced to width x height pixels (upright) with a box filter, in one pass over its rows: a
// photo made smaller keeps its detail, and this costs a fraction of drawing it smaller through the
// context's interpolation. Nothing for a picture that is not 4 bytes a pixel.
gfx::ImagePtr reduced(const gfx::Image& image, int width, int height) {
  cairo_surface_t* source = image.surface();
  const cairo_format_t format = cairo_image_surface_get_format(source);
  // The box reducer reads 4-byte pixels, so any other format returns null and the caller falls
  // back to drawing.
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return nullptr;
  cairo_surface_t* out = cairo_image_surface_create(format, width, height);
  // A surface that could not be made is destroyed and reported as nothing, which also sends the
  // caller to the drawing path.
  if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(out);
    return nullptr;
  }
  // Flushing lets pending drawing on either surface reach memory before the raw bytes are read and
  // written; mark_dirty afterwards tells cairo that the bytes of out changed outside its drawing
  // calls.
  cairo_surface_flush(source);
  cairo_surface_flush(out);
  const bool swaps = gfx::swapsWidthAndHeight(image.orientation());
  // The target size is given in stored orientation, with width and height swapped back when the
  // orientation swaps them, together with the orientation and the output buffer and stride.
  gfx::BoxReducer reducer(image.pixelWidth(), image.pixelHeight(), swaps ? height : width,
                          swaps ? width : height, image.orientation(), cairo_image_surface_get_data(out),
                          cairo_image_surface_get_stride(out));
  const uint8_t* rows = cairo_image_surface_get_data(source);
  const int stride = cairo_image_surface_get_stride(source);
  // Every stored row is fed once, from top to bottom; the size_t cast keeps the row offset out of
  // int arithmetic on large pictures.
  for (int y = 0; y < image.pixelHeight(); ++y) reducer.addRow(rows + static_cast<size_t>(y) * stride);
  cairo_surface_mark_dirty(out);
  gfx::ImagePtr result = gfx::Image::fromSurface(out, 1);
  // Releases the reference that cairo_image_surface_create returned, once the surface has been
  // wrapped.
  cairo_surface_destroy(out);
  return result;
}

// Drawing path: a canvas-sized bitmap at scale 1 with high-quality interpolation and antialiasing;
// any part of the placement beyond the canvas falls outside the bitmap.
gfx::ImagePtr drawInto(const gfx::ImagePtr& image, gfx::Size canvas, const gfx::Rect& placement) {
  gfx::ImageContext bitmap(canvas, 1);
  gfx::Context& context = bitmap.context();
  context.setInterpolationQuality(gfx::InterpolationQuality::High);
  context.setShouldAntialias(true);
  context.drawImage(image, placement);
  return bitmap.makeImage();
}

}  // namespace

// Example: a 400 x 200 photo on a 100 x 100 canvas gets the larger ratio 0.5, so 200 x 100 at
// (-50, 0); it is reduced to 200 x 100 and cropped from (50, 0).
gfx::ImagePtr scaleImageToFill(const gfx::ImagePtr& image, double width, double height) {
  if (!image || !drawableSize(width, height)) return nullptr;
  gfx::Rect covering(gfx::Point{}, image->size());
  coverRectWithSize(covering, gfx::Rect(0, 0, width, height));
  // The origin is recomputed from the truncated size. With an odd difference it is fractional: a
  // canvas 101 wide and w = 200 give -49.5, which rounds up to -49, while the far edge 150.5
  // rounds down to 150, so the width becomes 199. For that reason the reduced size is read after
  // rounding.
  const double w = std::trunc(covering.size.width), h = std::trunc(covering.size.height);
  gfx::Rect placement((width - w) / 2, (height - h) / 2, w, h);
  roundRectInward(placement);
  // Reduced to the covering size, the overflow cut off.
  const gfx::Size scaled = placement.size;
  // The reduce-and-crop path runs only when the rounded placement still covers the whole canvas
  // and the picture shrinks to that size; otherwise the picture is drawn.
  if (placement.minX() <= 0 && placement.minY() <= 0 && placement.maxX() >= width &&
      placement.maxY() >= height && reducesInto(*image, scaled)) {
    // The crop starts at minus the placement origin and takes a full width x height; a null
    // reduction falls through to drawing.
    if (auto covering = reduced(*image, static_cast<int>(scaled.width), static_cast<int>(scaled.height)))
      return gfx::croppedImage(*covering, {-placement.minX(), -placement.minY(), width, height});
  }
  return drawInto(image, {width, height}, placement);
}

// Aspect fit centres the size in the box, so a fractional origin can cost a pixel: 300 x 200 in
// 100 x 100 scales by 1/3 to 100 x 66.67 at y = 16.67, and rounding inward gives y 17 to 83, a
// height of 66.
gfx::Size sizeFittedIntoBox(gfx::Size size, double boxWidth, double boxHeight) {
  gfx::Rect fitted(gfx::Point{}, size);
  fitSizeIntoRect(fitted, gfx::Rect(0, 0, boxWidth, boxHeight));
  roundRectInward(fitted);
  return fitted.size;
}

gfx::ImagePtr fitImageIntoBox(const gfx::ImagePtr& image, double boxWidth, double boxHeight) {
  if (!image) return nullptr;
  const gfx::Size fitted = sizeFittedIntoBox(image->size(), boxWidth, boxHeight);
  // A box that fits the photo to under one pixel on either axis, a zero-width box for instance,
  // gives null.
  if (!drawableSize(fitted.width, fitted.height)) return nullptr;
  // Reduction applies only when the photo shrinks into the fitted size; an enlargement, or a
  // surface the reducer cannot read, is drawn at the fitted size instead.
  if (reducesInto(*image, fitted)) {
    if (auto small = reduced(*image, static_cast<int>(fitted.width), static_cast<int>(fitted.height)))
      return small;
  }
  return drawInto(image, fitted, gfx::Rect(gfx::Point{}, fitted));
}

}  // namespace quilt
