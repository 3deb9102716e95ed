// Body outlines of the item types (speech balloons, the text box and stickers).
//
// Each entry is SVG path data in the type's view box (see item_types.h), read by the SVG path interpreter.
// The strings use only absolute M, L, H, V, C, the relative l of one older shape, and z, with commas between
// numbers and a space only before a moveto; every subpath after a z starts with its own moveto. Shapes made
// of several parts are subpaths of one path: outer contours run clockwise and holes anticlockwise, so the
// non-zero rule fills them correctly. Type 0 (the text box) has no shape; types 1 and 2 share one.
#pragma once

#include "foundation/enum_names.h"

namespace quilt {

inline constexpr int kItemTypeCount = enumCount<BalloonBodyType>();

extern const char* const kItemOutlines[kItemTypeCount];

}  // namespace quilt
