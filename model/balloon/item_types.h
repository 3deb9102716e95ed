// Per-type constants of the items placed on a page: view box, text area and default tail and edge.
#pragma once

#include "platform/graphics/geometry.h"

namespace quilt {

// The coordinate size the type's outline is drawn in. Out-of-range types answer the text box's.
gfx::Size itemViewBox(int bodyType);
// Where text may go, in view-box units; every sticker answers (0, 0, 100, 100).
gfx::Rect itemTextArea(int bodyType);
// Tail (kTail...) and edge (kEdge...) types a new item of this type starts with.
int itemDefaultTailType(int bodyType);
int itemDefaultEdgeType(int bodyType);
// The type's outline as SVG path data; "" for the text box and for out-of-range types.
const char* itemOutline(int bodyType);

inline bool isValidItemType(int bodyType) {
  return bodyType >= 0 && bodyType < 106;
}

}  // namespace quilt
