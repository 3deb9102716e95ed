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

}  // namespace ui
