// Scaling a photo to a given pixel box, drawn at scale 1 with high-quality interpolation.
#pragma once

#include "platform/graphics/image.h"

namespace quilt {

// A width x height image filled by the photo: scaled by the larger of the two ratios (whole-number size),
// centred, the overflow cut off. Null for a null photo or a canvas under one pixel.
gfx::ImagePtr scaleImageToFill(const gfx::ImagePtr& image, double width, double height);

// The photo fitted into the box (aspect fit, rounded inward to whole numbers); the image has the fitted
// size, not the box's: a 400 x 200 photo in a 100 x 100 box gives 100 x 50. Null for a null photo or a
// fitted size under one pixel.
gfx::ImagePtr fitImageIntoBox(const gfx::ImagePtr& image, double boxWidth, double boxHeight);
// The size fitImageIntoBox gives a picture of that size.
gfx::Size sizeFittedIntoBox(gfx::Size size, double boxWidth, double boxHeight);

}  // namespace quilt
