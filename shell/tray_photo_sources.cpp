#include "shell/tray_photo_sources.h"

#include <utility>

#include "shell/map_snapshot_source.h"
#include "shell/photo_import_sources.h"
#include "tray/sources/library_source.h"
#include "tray/wifi_import_source.h"

namespace quilt {

void registerTrayPhotoSources(PhotoSourceRegistry& registry, CameraProvider camera) {
  registerWiFiImportSource(registry);
  registerCameraSources(registry, std::move(camera));
  registerMapSnapshotSource(registry);
  registerLibrarySource(registry);
  registerPhotoImportSources(registry);
}

}  // namespace quilt
