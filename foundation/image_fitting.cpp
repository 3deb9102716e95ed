#include "foundation/image_fitting.h"

#include <cmath>

#include "foundation/geometry_utilities.h"
#include "platform/graphics/context.h"

namespace quilt {

namespace {

bool drawableSize(double width, double height) {
  return std::isfinite(width) && std::isfinite(height) && width >= 1 && height >= 1;
}

gfx::ImagePtr drawInto(const gfx::ImagePtr& image, gfx::Size canvas, const gfx::Rect& placement) {
  gfx::ImageContext bitmap(canvas, 1);
  gfx::Context& context = bitmap.context();
  context.setInterpolationQuality(gfx::InterpolationQuality::High);
  context.setShouldAntialias(true);
  context.drawImage(image, placement);
  return bitmap.makeImage();
}

}  // namespace

gfx::ImagePtr scaleImageToFill(const gfx::ImagePtr& image, double width, double height) {
  if (!image || !drawableSize(width, height)) return nullptr;
  gfx::Rect covering(gfx::Point{}, image->size());
  coverRectWithSize(covering, gfx::Rect(0, 0, width, height));
  const double w = std::trunc(covering.size.width), h = std::trunc(covering.size.height);
  gfx::Rect placement((width - w) / 2, (height - h) / 2, w, h);
  roundRectInward(placement);
  return drawInto(image, {width, height}, placement);
}

gfx::ImagePtr fitImageIntoBox(const gfx::ImagePtr& image, double boxWidth, double boxHeight) {
  if (!image) return nullptr;
  gfx::Rect fitted(gfx::Point{}, image->size());
  fitSizeIntoRect(fitted, gfx::Rect(0, 0, boxWidth, boxHeight));
  roundRectInward(fitted);
  if (!drawableSize(fitted.size.width, fitted.size.height)) return nullptr;
  return drawInto(image, fitted.size, gfx::Rect(gfx::Point{}, fitted.size));
}

}  // namespace quilt
