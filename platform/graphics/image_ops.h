// Redrawing images: scaling, fitting, filling, cropping and turning, and stretchable (nine-slice) drawing.
//
// Every result is a new upright image (orientation Up): the source's orientation is applied on the way.
// Sizes are in pixels; the result's scale (pixels per point) is given by the caller. Reductions use a box
// filter, so a large photo shrunk to a thumbnail keeps its detail instead of aliasing. Functions return
// null when memory runs out or when nothing would be left of the image (an empty size or crop).
#pragma once

#include "platform/graphics/context.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"

namespace gfx {

// Stretched to exactly width x height pixels.
ImagePtr scaledImage(const Image& image, int pixelWidth, int pixelHeight, double scale = 1);
// The whole picture with its aspect ratio kept, as large as fits in the box (each edge at least 1 pixel).
ImagePtr aspectFitImage(const Image& image, int maxPixelWidth, int maxPixelHeight, double scale = 1);
// Exactly width x height pixels covered with the picture, aspect ratio kept, centred; the overflow is cut
// off.
ImagePtr aspectFillImage(const Image& image, int pixelWidth, int pixelHeight, double scale = 1);
// The part inside pixelRect, in the upright picture's pixel coordinates; the rect is rounded outwards to
// whole pixels and clipped to the picture. Keeps the source's scale.
ImagePtr croppedImage(const Image& image, const Rect& pixelRect);
// Turned clockwise by quarterTurns * 90 degrees (negative turns go anticlockwise); pixels are moved exactly.
ImagePtr rotatedImageByQuarterTurns(const Image& image, int quarterTurns);
// Turned clockwise by angle (radians) about its centre onto the smallest canvas that holds it; the corners
// outside the picture are transparent. Keeps the source's scale.
ImagePtr rotatedImage(const Image& image, double angle);
// The picture with its orientation applied to the pixels; the same image when it is already upright.
ImagePtr uprightImage(const ImagePtr& image);

// Cap sizes for stretchable drawing are EdgeInsets (geometry.h). Along an axis whose two caps are both 0
// the image is scaled as a whole; otherwise the caps keep their size and the part between them is stretched.

// Caps of an image made stretchable by a left cap width and a top cap height: the right and bottom caps
// take all but one point after them, so a one-point band is what stretches. A cap of 0 leaves that axis
// scaled as a whole.
EdgeInsets stretchableCapInsets(Size imageSize, double leftCapWidth, double topCapHeight);

// Draws the image into rect as nine slices: corners at their size, edges stretched along their length,
// the centre stretched both ways. Caps wider than the image or than rect shrink in proportion. No slice
// blends in its neighbours' colours when stretched.
void drawImageWithCapInsets(Context& context, const ImagePtr& image, const Rect& rect,
                            const EdgeInsets& caps);

}  // namespace gfx
