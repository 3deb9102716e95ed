// The camera and multi-shot camera as photo sources of the tray: the camera screen is presented over the
// tray's parent controller, and each picture it takes joins the tray's pick queue while the tray's limits
// allow (the photo type's most photos, the most entries one visit may queue, the most pixels one visit may
// gather); a refused picture is reported by its code, one alert at a time. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/media/camera.h"
#include "tray/photo_sources.h"

namespace quilt {

class BrowseViewController;

using CameraProvider = std::function<std::shared_ptr<media::Camera>()>;

// Registers the camera (one picture a visit), the multi-shot camera and the direct camera (the multi-shot
// camera where the camera can take runs, shown at once without the budget reset of a visit from the
// menu), and makes the camera's availability the answer of isCameraAvailable().
void registerCameraSources(PhotoSourceRegistry& registry, CameraProvider camera);

class CameraPickingSession;

// Presents the camera screen over the tray: with the multi-shot option (MultiImagePickerController's
// option bits) it stays open until done. The answer is the screen's delegate, which the caller keeps
// while the screen is up (the registered sources keep the last one they opened).
std::shared_ptr<CameraPickingSession> openCamera(BrowseViewController& tray,
                                                 const std::shared_ptr<media::Camera>& camera, int option,
                                                 bool animated);

}  // namespace quilt
