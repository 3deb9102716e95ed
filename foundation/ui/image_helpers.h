// Bundle images by file name, small generated images, and scaling photos down for drawing.
//
// The scaling functions use only image contexts of their own, so the photo tray's picking thread and
// the rendering threads may call them; the rest is for the main thread.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"

namespace quilt {

// A bundle image by file name ("closeButton.png", "PATT/dots1.png"): on a retina screen the "@2x" file
// when the bundle has one, else the file itself; null when neither exists.
gfx::ImagePtr loadImage(const std::string& fileName);
gfx::ImagePtr loadRetinaImage(const std::string& fileName);

// Filled shapes of width x height points, at scale 2 when `retina`, else 1.
gfx::ImagePtr ellipseImage(double width, double height, bool retina, const gfx::Color& color);
gfx::ImagePtr roundedRectImage(double width, double height, bool retina, const gfx::Color& color,
                               double radius);
// The gradient drawn radially from the middle: start and end radius are the fractions times the smaller
// side, extended beyond both ends. Scale 1.
gfx::ImagePtr radialGradientImage(gfx::Size size, const gfx::Gradient& gradient, double startFraction,
                                  double endFraction);

// A decoded copy drawn at the image's own size, scale 1.
gfx::ImagePtr redrawImage(const gfx::ImagePtr& image);
// The image fitted into the box (aspect kept, rounded inward to whole points), scale 1.
gfx::ImagePtr scaleImageToFit(const gfx::ImagePtr& image, double boxWidth, double boxHeight);
// The image scaled to cover the target size (the larger ratio), its size truncated to whole points.
gfx::ImagePtr scaleImageToFitStep(const gfx::ImagePtr& image, double targetWidth, double targetHeight);
// Loads a photo and scales it down to cover the target size in at most maxSteps halvings, holding at most
// two decoded images at a time. A photo not larger than the target comes back as loaded; an unreadable
// file gives null.
gfx::ImagePtr stairResizeImageFile(const std::string& path, double targetWidth, double targetHeight,
                                   unsigned maxSteps);
gfx::ImagePtr loadResizedImageFile(const std::string& path, double targetWidth, double targetHeight,
                                   unsigned maxSteps);
// The step sizes stairResizeImageFile goes through for an image of that size, largest first.
std::vector<gfx::Size> stairStepSizes(gfx::Size imageSize, double targetWidth, double targetHeight,
                                      unsigned maxSteps);

}  // namespace quilt
