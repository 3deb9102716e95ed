// Insets of the controls are the graphics layer's: see gfx::EdgeInsets.
#pragma once

#include "platform/graphics/geometry.h"

namespace ui {

using EdgeInsets = gfx::EdgeInsets;

}  // namespace ui
