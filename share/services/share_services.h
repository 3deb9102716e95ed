// The posting services the program offers: one line each, registering the service's view class under its
// share code. main() runs it once at start-up on the shared registry, which the editor hands its share
// screen; a code registered here gets its button in the share screen's grid.
#pragma once

#include "share/share_targets.h"

namespace quilt {

void registerShareServices(ShareServiceRegistry& registry);

}  // namespace quilt
