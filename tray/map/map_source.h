// The map snapshot as a photo source of the tray: it opens only with the network (otherwise the user is
// told to connect, and the source menu stays open); its snapshot joins the tray's pick queue and loads.
// Main thread only.
#pragma once

#include <functional>

#include "tray/map/map_import_view.h"
#include "tray/photo_sources.h"

namespace quilt {

class BrowseViewController;

// Registers the map; each opening reads its services from `services` (the settings unless given).
void registerMapSource(PhotoSourceRegistry& registry,
                       std::function<MapServices()> services = MapServices::fromSettings);

}  // namespace quilt
