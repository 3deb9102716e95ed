/*
 * Loads bundle images at the screen's scale, draws small shapes and gradients into new images, and
 * scales photos down. Each generated image comes from drawIntoNewImage, which opens a fresh image
 * context per call. Photo shrinking decodes close to the target, plans halvings with
 * stairStepSizes, and draws each halving from the previous result with scaleImageToFitStep.
 */
#include "foundation/ui/image_helpers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "foundation/device_checks.h"
#include "foundation/file_utilities.h"
#include "foundation/image_fitting.h"
#include "foundation/ui/drawing_helpers.h"
#include "foundation/ui/rect_arithmetic.h"
#include "platform/core/log.h"
#include "platform/graphics/bundle_images.h"
#include "platform/graphics/image_codecs.h"

namespace quilt {

namespace {

// The screen's scale does not change while the application runs, so the first answer is kept.
bool retinaScreen() {
  // A function-local static is initialised once, on the first call, and that initialisation is
  // thread-safe.
  static const bool retina = isRetina();
  return retina;
}

gfx::ImagePtr drawIntoNewImage(gfx::Size size, double scale, const std::function<void(gfx::Context&)>& draw) {
  // Zero, negative, NaN (which fails the > 0 test) and infinite sizes all give null, so an
  // ellipseImage 0 wide returns null.
  if (!(size.width > 0 && size.height > 0) || !std::isfinite(size.width) || !std::isfinite(size.height)) {
    return nullptr;
  }
  gfx::ImageContext bitmap(size, scale);
  draw(bitmap.context());
  return bitmap.makeImage();
}

gfx::ImagePtr drawScaled(const gfx::ImagePtr& image, gfx::Size size) {
  return drawIntoNewImage(size, 1, [&](gfx::Context& context) {
    // High-quality interpolation smooths each reduction step.
    context.setInterpolationQuality(gfx::InterpolationQuality::High);
    context.setShouldAntialias(true);
    context.drawImage(image, gfx::Rect(gfx::Point{}, size));
  });
}

}  // namespace

gfx::ImagePtr loadImage(const std::string& fileName) {
  return loadRetinaImage(fileName);
}

gfx::ImagePtr loadRetinaImage(const std::string& fileName) {
  return gfx::bundleImage(fileName, retinaScreen() ? 2 : 1);
}

gfx::ImagePtr ellipseImage(double width, double height, bool retina, const gfx::Color& color) {
  return drawIntoNewImage({width, height}, retina ? 2 : 1, [&](gfx::Context& context) {
    gfx::Path ellipse;
    ellipse.addEllipseInRect(gfx::Rect(0, 0, width, height));
    context.setFillColor(color);
    context.fillPath(ellipse);
  });
}

gfx::ImagePtr roundedRectImage(double width, double height, bool retina, const gfx::Color& color,
                               double radius) {
  return drawIntoNewImage({width, height}, retina ? 2 : 1, [&](gfx::Context& context) {
    context.beginPath();
    addRoundedRectPath(context, gfx::Rect(0, 0, width, height), radius);
    context.setFillColor(color);
    context.fillPath();
  });
}

gfx::ImagePtr radialGradientImage(gfx::Size size, const gfx::Gradient& gradient, double startFraction,
                                  double endFraction) {
  return drawIntoNewImage(size, 1, [&](gfx::Context& context) {
    const gfx::Point center{size.width / 2, size.height / 2};
    // The radii come from the smaller side: a 100x60 image with fractions 0.1 and 0.5 gets radii 6
    // and 30 around (50, 30).
    const double side = std::min(size.width, size.height);
    context.drawRadialGradient(gradient, center, startFraction * side, center, endFraction * side, true,
                               true);
  });
}

gfx::ImagePtr redrawImage(const gfx::ImagePtr& image) {
  if (!image) return nullptr;
  const gfx::Size size = image->size();
  return drawIntoNewImage(size, 1, [&](gfx::Context& context) {
    // The image is drawn at its own size, so no interpolation is needed.
    context.setInterpolationQuality(gfx::InterpolationQuality::None);
    context.drawImage(image, gfx::Rect(gfx::Point{}, size));
  });
}

gfx::ImagePtr scaleImageToFit(const gfx::ImagePtr& image, double boxWidth, double boxHeight) {
  return fitImageIntoBox(image, boxWidth, boxHeight);
}

gfx::ImagePtr scaleImageToFitStep(const gfx::ImagePtr& image, double targetWidth, double targetHeight) {
  if (!image) return nullptr;
  gfx::Rect covering(gfx::Point{}, image->size());
  // aspectFillRect resizes covering to cover the target; its return value is unused here.
  aspectFillRect(covering, gfx::Rect(0, 0, targetWidth, targetHeight));
  // Truncation drops the fraction, so 266.67 x 200 becomes 266 x 200.
  return drawScaled(image, {std::trunc(covering.size.width), std::trunc(covering.size.height)});
}

std::vector<gfx::Size> stairStepSizes(gfx::Size imageSize, double targetWidth, double targetHeight,
                                      unsigned maxSteps) {
  gfx::Rect filled(gfx::Point{}, imageSize);
  aspectFillRect(filled, gfx::Rect(0, 0, targetWidth, targetHeight));
  const gfx::Size last = filled.size;
  std::vector<gfx::Size> steps{last};
  // Each pass puts twice the final size in front while it is narrower than the image and fewer
  // than maxSteps sizes exist. Example: a 4000-wide image filled to 266.67 x 200 gives widths
  // 2133.33, 1066.67, 533.33 and 266.67. With a maxSteps of 0 or 1 only the final size is
  // returned.
  for (double factor = 2; last.width * factor < imageSize.width && steps.size() < maxSteps; factor *= 2) {
    steps.insert(steps.begin(), gfx::Size{last.width * factor, last.height * factor});
  }
  return steps;
}

gfx::ImagePtr stairResizeImageFile(const std::string& path, double targetWidth, double targetHeight,
                                   unsigned maxSteps) {
  gfx::ImagePtr image;
  // Decoded no larger than needed: a JPEG at the smallest DCT scale that still covers the target, which
  // for a photo in a small cell is a fraction of the time and memory of a full decode.
  auto side = [](double length) {
    // A length that is not finite or not positive becomes 0, and large lengths are capped at 1e6
    // so the int cast stays in range; 199.2 becomes 200.
    return std::isfinite(length) && length > 0 ? static_cast<int>(std::ceil(std::min(length, 1e6))) : 0;
  };
  if (auto loaded =
          gfx::loadImageFile(path, gfx::DecodeSize::covering(side(targetWidth), side(targetHeight)))) {
    image = *loaded;
  } else {
    // The image stays null; the logging below still runs before the null return.
    core::log("stair resize: cannot load %s: %s", lastPathComponentOf(path).c_str(), loaded.error().c_str());
  }
  logMemoryUsage(std::string("stair resize start"));
  const gfx::Size size = image ? image->size() : gfx::Size{};
  core::log("stair resize with file: %s (%.4f,%.4f) to size: (%.4f,%.4f)", lastPathComponentOf(path).c_str(),
            size.width, size.height, targetWidth, targetHeight);
  if (!image) return nullptr;
  gfx::Rect filled(gfx::Point{}, size);
  // When aspectFillRect answers 1 or more, the loaded image is returned without any steps.
  if (aspectFillRect(filled, gfx::Rect(0, 0, targetWidth, targetHeight)) >= 1) return image;
  for (const gfx::Size& step : stairStepSizes(size, targetWidth, targetHeight, maxSteps)) {
    core::log("stair step: (%.4f,%.4f)", step.width, step.height);
    // The previous step's image goes as soon as the next one exists.
    gfx::ImagePtr next = scaleImageToFitStep(image, step.width, step.height);
    // One failed step makes the whole resize give null.
    if (!next) return nullptr;
    image = std::move(next);
    logMemoryUsage(std::string("stair resize step"));
  }
  return image;
}

gfx::ImagePtr loadResizedImageFile(const std::string& path, double targetWidth, double targetHeight,
                                   unsigned maxSteps) {
  return stairResizeImageFile(path, targetWidth, targetHeight, maxSteps);
}

}  // namespace quilt
