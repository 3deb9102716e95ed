// The map snapshot as a source of the tray's source menu, with its services read from the settings when
// the screen opens and the geocoder's JSON replies read by the web services' JSON parser (which the tray
// cannot reach itself).
#pragma once

#include "tray/photo_sources.h"

namespace quilt {

void registerMapSnapshotSource(PhotoSourceRegistry& registry);

}  // namespace quilt
