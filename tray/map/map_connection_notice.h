// The map screen's word when its tiles cannot come: a dark box over the middle of the map with the
// tray's no-connection title and message, wrapped to fit in every language. It lets touches through to
// the map. Main thread only.
#pragma once

#include <memory>

#include "platform/ui/view.h"

namespace quilt {

// The notice, centred over the area (in its superview's coordinates), hidden.
std::shared_ptr<ui::View> makeMapConnectionNotice(const gfx::Rect& area);

}  // namespace quilt
