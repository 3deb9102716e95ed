#include "shell/tray_photo_sources.h"

#include <utility>

#include "shell/photo_import_sources.h"
#include "tray/map/map_source.h"
#include "tray/sources/library_source.h"
#include "tray/wifi_import_source.h"

namespace quilt {

void registerTrayPhotoSources(PhotoSourceRegistry& registry, CameraProvider camera) {
  registerWiFiImportSource(registry);
  registerCameraSources(registry, std::move(camera));
  registerMapSource(registry);
  registerLibrarySource(registry);
  registerPhotoImportSources(registry);
}

}  // namespace quilt
