// Small rect, point, size and transform arithmetic shared by the page model, the tray and the editor.
//
// Functions that change a rect, point or size take it by reference, change it in place and, where they
// answer one, answer the same object so calls can be chained.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/core/value.h"
#include "platform/graphics/geometry.h"

namespace quilt {

gfx::Rect rectWithSize(double width, double height);  // (0, 0, width, height)
gfx::Rect& insetRectBy(gfx::Rect& rect, double left, double top, double right, double bottom);

// The names the page model, the tray and the editor use for arithmetic of foundation/geometry_utilities.h;
// each is that function under another name.
gfx::Rect& scaleRect(gfx::Rect& rect, double sx, double sy);                   // scaleRectBySize
gfx::Point& offsetPoint(gfx::Point& point, double dx, double dy);              // addPoints
gfx::Point& addPointsForItemView(gfx::Point& point, const gfx::Point& other);  // addPoints
gfx::Point centerOfRect(const gfx::Rect& rect);                                // rectCenter
// Grows the rect so that it contains the point (edges move only outwards); rectExpandedToPoint in place.
void expandRectToPoint(gfx::Rect& rect, double x, double y);
// Rounds inward: the left and top edges up, the right and bottom edges down (roundRectInward).
void integralInsideRect(gfx::Rect& rect);
// Scales the rect's size by the smaller (fit) or larger (fill) ratio to the bounds and centres it in
// them; a tie takes the height ratio. Answers the scale (fitSizeIntoRect, coverRectWithSize).
double aspectFitRect(gfx::Rect& rect, const gfx::Rect& bounds);
double aspectFillRect(gfx::Rect& rect, const gfx::Rect& bounds);

void ceilPoint(gfx::Point& point);
void floorPoint(gfx::Point& point);
gfx::Size& swapSize(gfx::Size& size);

// The lengths, after the transform, of the rect's top side and right side.
gfx::Size transformedRectSides(const gfx::Rect& rect, const gfx::AffineTransform& transform);
// The signed angle in radians from the vector origin->p1 to the vector origin->p2 (two-finger rotation).
double angleBetweenVectors(double originX, double originY, double p1X, double p1Y, double p2X, double p2Y);
// A scaling that keeps the point (px, py) fixed.
gfx::AffineTransform scaleAboutPoint(double sx, double sy, double px, double py);

// A transform as numbers under "a", "b", "c", "d", "tx", "ty"; a missing or non-numeric entry reads as 0.
core::Value transformToDictionary(const gfx::AffineTransform& transform);
gfx::AffineTransform transformFromDictionary(const core::Value& dictionary);
// A size as "Width" and "Height" numbers; reading answers false (and leaves the size alone) when the
// dictionary does not hold both as numbers.
core::Value sizeToDictionary(const gfx::Size& size);
bool sizeFromDictionary(gfx::Size& size, const core::Value& dictionary);

}  // namespace quilt
