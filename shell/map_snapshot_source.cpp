#include "shell/map_snapshot_source.h"

#include "share/kit/nominatim_reply.h"
#include "tray/map/map_source.h"

namespace quilt {

void registerMapSnapshotSource(PhotoSourceRegistry& registry) {
  registerMapSource(registry, [] {
    MapServices services = MapServices::fromSettings();
    services.readNominatimReply = readNominatimPlace;
    return services;
  });
}

}  // namespace quilt
