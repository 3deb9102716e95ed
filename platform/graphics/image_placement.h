// Placing an Image in user space: the pattern that shows it upright (as its orientation says) filling
// a rect, at its own scale.
#pragma once

#include <cairo.h>

#include "platform/graphics/context.h"

namespace gfx {

// Transform from user space to the image's stored pixels such that the picture appears upright and
// exactly fills dest.
AffineTransform userToImagePixels(const Image& image, const Rect& dest);

// A new surface pattern (the caller destroys it) of the image placed in dest, filtered for the quality;
// nullptr when the image or dest is empty or not finite.
cairo_pattern_t* placedImagePattern(const Image& image, const Rect& dest, InterpolationQuality quality,
                                    cairo_extend_t extend);

}  // namespace gfx
