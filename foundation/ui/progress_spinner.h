// The overlay's busy indicator: twelve white spokes, 37 points across, turning once a second.
#pragma once

#include <memory>

#include "platform/ui/view.h"

namespace quilt {

std::shared_ptr<ui::View> makeLargeWhiteSpinner();

}  // namespace quilt
