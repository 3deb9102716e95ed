#include "platform/graphics/image_ops.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/pixel_formats.h"

namespace gfx {

namespace {

// Maps the coordinates of w x h stored pixels to the upright picture's.
cairo_matrix_t storedToUpright(Orientation orientation, double w, double h) {
  cairo_matrix_t m;
  switch (orientation) {
    case Orientation::Up:
      cairo_matrix_init(&m, 1, 0, 0, 1, 0, 0);
      break;
    case Orientation::UpMirrored:
      cairo_matrix_init(&m, -1, 0, 0, 1, w, 0);
      break;
    case Orientation::Down:
      cairo_matrix_init(&m, -1, 0, 0, -1, w, h);
      break;
    case Orientation::DownMirrored:
      cairo_matrix_init(&m, 1, 0, 0, -1, 0, h);
      break;
    case Orientation::LeftMirrored:
      cairo_matrix_init(&m, 0, 1, 1, 0, 0, 0);
      break;
    case Orientation::Right:
      cairo_matrix_init(&m, 0, 1, -1, 0, h, 0);
      break;
    case Orientation::RightMirrored:
      cairo_matrix_init(&m, 0, -1, -1, 0, h, w);
      break;
    case Orientation::Left:
      cairo_matrix_init(&m, 0, -1, 1, 0, 0, w);
      break;
  }
  return m;
}

cairo_matrix_t storedToUpright(const Image& image) {
  return storedToUpright(image.orientation(), image.pixelWidth(), image.pixelHeight());
}

struct UprightPixels {
  double width, height;
};
UprightPixels uprightPixelSize(const Image& image) {
  return swapsWidthAndHeight(image.orientation())
             ? UprightPixels{double(image.pixelHeight()), double(image.pixelWidth())}
             : UprightPixels{double(image.pixelWidth()), double(image.pixelHeight())};
}

// Paints the upright picture through uprightToResult onto a new width x height canvas.
ImagePtr redraw(const Image& image, int width, int height, double scale,
                const cairo_matrix_t& uprightToResult, cairo_filter_t filter, cairo_extend_t extend) {
  if (width <= 0 || height <= 0) return nullptr;
  const bool mask = cairo_image_surface_get_format(image.surface()) == CAIRO_FORMAT_A8;
  SurfacePtr surface(cairo_image_surface_create(mask ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_t* cr = cairo_create(surface.get());
  cairo_transform(cr, &uprightToResult);
  const cairo_matrix_t orientation = storedToUpright(image);
  cairo_transform(cr, &orientation);
  cairo_set_source_surface(cr, image.surface(), 0, 0);
  cairo_pattern_t* pattern = cairo_get_source(cr);
  cairo_pattern_set_filter(pattern, filter);
  cairo_pattern_set_extend(pattern, extend);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  if (!ok) return nullptr;
  return Image::fromSurface(surface.get(), scale);
}

// Scaling with a box filter on reductions; padding the edges keeps the border pixels from fading.
ImagePtr redrawScaled(const Image& image, int width, int height, double scale, double sx, double sy,
                      double tx, double ty) {
  cairo_matrix_t uprightToResult;
  cairo_matrix_init(&uprightToResult, sx, 0, 0, sy, tx, ty);
  const Orientation orientation = image.orientation();
  if (orientation == Orientation::Up)
    return redraw(image, width, height, scale, uprightToResult, CAIRO_FILTER_GOOD, CAIRO_EXTEND_PAD);
  // Filtering through a turned transform leaves pixman's fast paths. So the stored pixels are scaled
  // straight, to the result as it would be stored, and that smaller picture is turned upright last.
  const bool swaps = swapsWidthAndHeight(orientation);
  const int storedWidth = swaps ? height : width, storedHeight = swaps ? width : height;
  const cairo_matrix_t storedToUprightSource = storedToUpright(image);
  cairo_matrix_t storedToResult, resultToStored = storedToUpright(orientation, storedWidth, storedHeight),
                                 storedToStoredResult;
  cairo_matrix_multiply(&storedToResult, &storedToUprightSource, &uprightToResult);
  if (cairo_matrix_invert(&resultToStored) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_matrix_multiply(&storedToStoredResult, &storedToResult, &resultToStored);
  const ImagePtr asStored = Image::fromSurface(image.surface(), image.scale());
  const ImagePtr scaled = asStored ? redraw(*asStored, storedWidth, storedHeight, scale, storedToStoredResult,
                                            CAIRO_FILTER_GOOD, CAIRO_EXTEND_PAD)
                                   : nullptr;
  return scaled ? uprightImage(Image::fromSurface(scaled->surface(), scale, orientation)) : nullptr;
}

}  // namespace

ImagePtr scaledImage(const Image& image, int pixelWidth, int pixelHeight, double scale) {
  const UprightPixels size = uprightPixelSize(image);
  if (size.width <= 0 || size.height <= 0) return nullptr;
  return redrawScaled(image, pixelWidth, pixelHeight, scale, pixelWidth / size.width,
                      pixelHeight / size.height, 0, 0);
}

ImagePtr aspectFitImage(const Image& image, int maxPixelWidth, int maxPixelHeight, double scale) {
  const UprightPixels size = uprightPixelSize(image);
  if (size.width <= 0 || size.height <= 0 || maxPixelWidth <= 0 || maxPixelHeight <= 0) return nullptr;
  const double factor = std::min(maxPixelWidth / size.width, maxPixelHeight / size.height);
  const int width = std::clamp(static_cast<int>(std::lround(size.width * factor)), 1, maxPixelWidth);
  const int height = std::clamp(static_cast<int>(std::lround(size.height * factor)), 1, maxPixelHeight);
  return scaledImage(image, width, height, scale);
}

ImagePtr aspectFillImage(const Image& image, int pixelWidth, int pixelHeight, double scale) {
  const UprightPixels size = uprightPixelSize(image);
  if (size.width <= 0 || size.height <= 0) return nullptr;
  const double factor = std::max(pixelWidth / size.width, pixelHeight / size.height);
  return redrawScaled(image, pixelWidth, pixelHeight, scale, factor, factor,
                      (pixelWidth - size.width * factor) / 2, (pixelHeight - size.height * factor) / 2);
}

ImagePtr croppedImage(const Image& image, const Rect& pixelRect) {
  const UprightPixels size = uprightPixelSize(image);
  const Rect area = pixelRect.standardized().integral().intersection(Rect(0, 0, size.width, size.height));
  if (area.isEmpty()) return nullptr;
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, -area.minX(), -area.minY());
  return redraw(image, static_cast<int>(area.width()), static_cast<int>(area.height()), image.scale(), m,
                CAIRO_FILTER_NEAREST, CAIRO_EXTEND_NONE);
}

ImagePtr rotatedImageByQuarterTurns(const Image& image, int quarterTurns) {
  const UprightPixels size = uprightPixelSize(image);
  const double w = size.width, h = size.height;
  cairo_matrix_t m;
  switch (((quarterTurns % 4) + 4) % 4) {
    case 0:
      cairo_matrix_init(&m, 1, 0, 0, 1, 0, 0);
      break;
    case 1:
      cairo_matrix_init(&m, 0, 1, -1, 0, h, 0);
      break;  // (x, y) -> (h - y, x)
    case 2:
      cairo_matrix_init(&m, -1, 0, 0, -1, w, h);
      break;  // (x, y) -> (w - x, h - y)
    default:
      cairo_matrix_init(&m, 0, -1, 1, 0, 0, w);
      break;  // (x, y) -> (y, w - x)
  }
  const bool swaps = quarterTurns % 2 != 0;
  return redraw(image, static_cast<int>(swaps ? h : w), static_cast<int>(swaps ? w : h), image.scale(), m,
                CAIRO_FILTER_NEAREST, CAIRO_EXTEND_NONE);
}

ImagePtr rotatedImage(const Image& image, double angle) {
  if (!std::isfinite(angle)) return nullptr;
  const UprightPixels size = uprightPixelSize(image);
  const double c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
  // A hair of tolerance keeps exact quarter turns from gaining a pixel through rounding noise.
  const int width = static_cast<int>(std::ceil(size.width * c + size.height * s - 1e-6));
  const int height = static_cast<int>(std::ceil(size.width * s + size.height * c - 1e-6));
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, width / 2.0, height / 2.0);
  cairo_matrix_rotate(&m, angle);
  cairo_matrix_translate(&m, -size.width / 2, -size.height / 2);
  return redraw(image, width, height, image.scale(), m, CAIRO_FILTER_GOOD, CAIRO_EXTEND_NONE);
}

ImagePtr uprightImage(const ImagePtr& image) {
  if (!image || image->orientation() == Orientation::Up) return image;
  const bool mask = cairo_image_surface_get_format(image->surface()) == CAIRO_FORMAT_A8;
  SurfacePtr surface = createUprightSurface(*image, mask ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32);
  if (!surface) return nullptr;
  return Image::fromSurface(surface.get(), image->scale());
}

EdgeInsets stretchableCapInsets(Size imageSize, double leftCapWidth, double topCapHeight) {
  EdgeInsets caps;
  if (leftCapWidth > 0) {
    caps.left = leftCapWidth;
    caps.right = std::max(0.0, imageSize.width - leftCapWidth - 1);
  }
  if (topCapHeight > 0) {
    caps.top = topCapHeight;
    caps.bottom = std::max(0.0, imageSize.height - topCapHeight - 1);
  }
  return caps;
}

void drawImageWithCapInsets(Context& context, const ImagePtr& image, const Rect& rect,
                            const EdgeInsets& caps) {
  if (!image || rect.isEmpty()) return;
  const Rect target = rect.standardized();
  const Size size = image->size();
  if (caps == EdgeInsets{}) {
    context.drawImage(image, target);
    return;
  }
  // Caps never take more than the image, nor more than the rect, on either axis.
  auto fit = [](double a, double b, double limit) {
    a = std::max(0.0, a), b = std::max(0.0, b);
    if (a + b > limit && a + b > 0) {
      const double k = limit / (a + b);
      a *= k, b *= k;
    }
    return std::pair{a, b};
  };
  auto [sl, sr] = fit(caps.left, caps.right, size.width);
  auto [st, sb] = fit(caps.top, caps.bottom, size.height);
  auto [dl, dr] = fit(sl, sr, target.width());
  auto [dt, db] = fit(st, sb, target.height());
  const double sx[4] = {0, sl, size.width - sr, size.width};
  const double sy[4] = {0, st, size.height - sb, size.height};
  const double dx[4] = {target.minX(), target.minX() + dl, target.maxX() - dr, target.maxX()};
  const double dy[4] = {target.minY(), target.minY() + dt, target.maxY() - db, target.maxY()};
  const bool upright = image->orientation() == Orientation::Up;
  const double px = image->scale();
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const double sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
      const double dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
      if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
      if (upright) {
        // Each slice is drawn from its own pixels, padded at its edges, so that stretching one slice
        // never blends in the colours of its neighbours, and nothing is copied.
        const double x = dx[i], y = dy[j];
        const double kx = dw / (sw * px), ky = dh / (sh * px);
        cairo_surface_t* slice =
            cairo_surface_create_for_rectangle(image->surface(), sx[i] * px, sy[j] * px, sw * px, sh * px);
        context.drawWithEffects([&](cairo_t* cr) {
          cairo_save(cr);
          cairo_rectangle(cr, x, y, dw, dh);
          cairo_clip(cr);
          cairo_translate(cr, x, y);
          cairo_scale(cr, kx, ky);
          cairo_set_source_surface(cr, slice, 0, 0);
          cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
          cairo_paint(cr);
          cairo_restore(cr);
        });
        cairo_surface_destroy(slice);
        continue;
      }
      // Turned images: scale the whole image so that this slice lands on its destination, and clip.
      const double kx = dw / sw, ky = dh / sh;
      context.save();
      context.clipToRect(Rect(dx[i], dy[j], dw, dh));
      context.drawImage(image,
                        Rect(dx[i] - sx[i] * kx, dy[j] - sy[j] * ky, size.width * kx, size.height * ky));
      context.restore();
    }
  }
}

}  // namespace gfx
