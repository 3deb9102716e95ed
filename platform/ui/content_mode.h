// How a view's content (its drawing or its contents image) is placed when its size differs from the view's.
#pragma once

#include "platform/graphics/geometry.h"

namespace ui {

enum class ContentMode {
  ScaleToFill,
  ScaleAspectFit,
  ScaleAspectFill,
  Redraw,  // like ScaleToFill, but a size change redraws the view
  Center,
  Top,
  Bottom,
  Left,
  Right,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
};

// The rect (in bounds coordinates) that content of the given size takes in bounds under the mode.
gfx::Rect placeContent(ContentMode mode, gfx::Size content, const gfx::Rect& bounds);

}  // namespace ui
