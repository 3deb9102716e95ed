// Every photo source the program offers in the tray's source menu: the camera and the multi-shot camera
// (and the camera a new work may start with), the photo library, Wi-Fi import, the map snapshot, and the
// photo service's and web albums' imports. Main thread only.
#pragma once

#include "tray/camera/camera_source.h"
#include "tray/photo_sources.h"

namespace quilt {

// Registers them all; the camera is asked of the provider whenever a source needs it.
void registerTrayPhotoSources(PhotoSourceRegistry& registry, CameraProvider camera);

}  // namespace quilt
