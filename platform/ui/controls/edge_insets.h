// Distances in from each edge of a rect: cap sizes of stretchable images, padding of button content,
// the extra scrollable margin around a scroll view's content.
#pragma once

#include <algorithm>

#include "platform/graphics/geometry.h"

namespace ui {

struct EdgeInsets {
  double top = 0, left = 0, bottom = 0, right = 0;
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;

  // The rect shrunk by the insets (grown by negative ones); never narrower or lower than zero.
  gfx::Rect inset(const gfx::Rect& rect) const {
    return gfx::Rect(rect.minX() + left, rect.minY() + top, std::max(0.0, rect.width() - left - right),
                     std::max(0.0, rect.height() - top - bottom));
  }
};

// The caps of an image stretched by one point column and row: everything left of leftCapWidth and above
// topCapHeight stays, the column and row after them stretch, the rest stays. A cap of 0 on an axis
// stretches that whole axis.
inline EdgeInsets stretchableCaps(gfx::Size imageSize, double leftCapWidth, double topCapHeight) {
  EdgeInsets caps;
  if (leftCapWidth > 0) {
    caps.left = std::min(leftCapWidth, imageSize.width);
    caps.right = std::max(0.0, imageSize.width - caps.left - 1);
  }
  if (topCapHeight > 0) {
    caps.top = std::min(topCapHeight, imageSize.height);
    caps.bottom = std::max(0.0, imageSize.height - caps.top - 1);
  }
  return caps;
}

}  // namespace ui
