// The map screen's word when its tiles cannot come: a dark box over the middle of the map with a title and
// a message, wrapped to fit in every language. It lets touches through to the map. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/view.h"

namespace quilt {

// The notice of the two texts (strings keys), centred over the area (in its superview's coordinates),
// hidden.
std::shared_ptr<ui::View> makeMapNotice(const gfx::Rect& area, const std::string& titleKey,
                                        const std::string& messageKey);

}  // namespace quilt
