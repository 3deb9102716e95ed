#include "platform/graphics/image_placement.h"

#include <cmath>

namespace gfx {

namespace {

cairo_filter_t filterFor(InterpolationQuality quality) {
  switch (quality) {
    case InterpolationQuality::None:
      return CAIRO_FILTER_NEAREST;
    case InterpolationQuality::Low:
      return CAIRO_FILTER_BILINEAR;
    case InterpolationQuality::Medium:
      return CAIRO_FILTER_GOOD;
    case InterpolationQuality::High:
      return CAIRO_FILTER_BEST;
  }
  return CAIRO_FILTER_GOOD;
}

}  // namespace

AffineTransform userToImagePixels(const Image& image, const Rect& dest) {
  const double pw = image.pixelWidth(), ph = image.pixelHeight();
  // Stored pixel (x, y) for the upright picture's unit coordinates (u right, v down):
  // x = xu*u + xv*v + x0, y = yu*u + yv*v + y0.
  double xu = 0, xv = 0, x0 = 0, yu = 0, yv = 0, y0 = 0;
  switch (image.orientation()) {
    case Orientation::Up:
      xu = pw, yv = ph;
      break;
    case Orientation::UpMirrored:
      xu = -pw, x0 = pw, yv = ph;
      break;
    case Orientation::Down:
      xu = -pw, x0 = pw, yv = -ph, y0 = ph;
      break;
    case Orientation::DownMirrored:
      xu = pw, yv = -ph, y0 = ph;
      break;
    case Orientation::LeftMirrored:  // stored transposed
      xv = pw, yu = ph;
      break;
    case Orientation::Right:  // stored turned anticlockwise: the stored top row is the picture's right column
      xv = pw, yu = -ph, y0 = ph;
      break;
    case Orientation::RightMirrored:  // stored transverse
      xv = -pw, x0 = pw, yu = -ph, y0 = ph;
      break;
    case Orientation::Left:  // stored turned clockwise: the stored top row is the picture's left column
      xv = -pw, x0 = pw, yu = ph;
      break;
  }
  const AffineTransform unitToPixels{xu, yu, xv, yv, x0, y0};
  const AffineTransform userToUnit =
      AffineTransform::translation(-dest.origin.x, -dest.origin.y)
          .concat(AffineTransform::scaling(1 / dest.size.width, 1 / dest.size.height));
  return userToUnit.concat(unitToPixels);
}

cairo_pattern_t* placedImagePattern(const Image& image, const Rect& dest, InterpolationQuality quality,
                                    cairo_extend_t extend) {
  const AffineTransform t = userToImagePixels(image, dest);
  // cairo refuses (and stops drawing altogether) on a pattern matrix it cannot invert.
  const double det = t.determinant();
  if (!std::isfinite(t.tx) || !std::isfinite(t.ty) || !std::isfinite(det) || det == 0) return nullptr;
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.surface());
  const cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
  cairo_pattern_set_matrix(pattern, &m);
  cairo_pattern_set_filter(pattern, filterFor(quality));
  cairo_pattern_set_extend(pattern, extend);
  return pattern;
}

}  // namespace gfx
