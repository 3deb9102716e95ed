// Per-type constants of the items placed on a page: view box, text area and default tail and edge.
#pragma once

#include "foundation/enum_names.h"
#include "platform/graphics/geometry.h"

namespace quilt {

// The coordinate size the type's outline is drawn in. Values outside the enumeration answer the text
// box's.
gfx::Size itemViewBox(BalloonBodyType bodyType);
// Where text may go, in view-box units; every sticker answers (0, 0, 100, 100).
gfx::Rect itemTextArea(BalloonBodyType bodyType);
// Tail and edge types a new item of this type starts with.
BalloonTailType itemDefaultTailType(BalloonBodyType bodyType);
BalloonEdgeType itemDefaultEdgeType(BalloonBodyType bodyType);
// The type's outline as SVG path data; "" for the text box and for values outside the enumeration.
const char* itemOutline(BalloonBodyType bodyType);

}  // namespace quilt
