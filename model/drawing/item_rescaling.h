// Moving an item from one page rectangle to another of a different size, as when a work saved on a
// screen of another height opens: everything the item measures in page points follows its body.
#pragma once

#include "model/balloon/balloon.h"
#include "platform/graphics/geometry.h"

namespace quilt {

// Scales the item by sx across and sy down: body rectangle (origin and size), tail end (rebuilding the
// tail), text rectangle, and font size by the smaller of the two (the font made again at that size).
// Scales that are not finite and above zero leave the item as it is and answer false.
bool rescaleItemByScale(Balloon& item, double sx, double sy);

}  // namespace quilt
