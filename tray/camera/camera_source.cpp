#include "tray/camera/camera_source.h"

#include "foundation/device_checks.h"
#include "tray/browse_view_controller.h"
#include "tray/camera/camera_picking_session.h"
#include "tray/camera/multi_image_picker_controller.h"

namespace quilt {

std::shared_ptr<CameraPickingSession> openCamera(BrowseViewController& tray,
                                                 const std::shared_ptr<media::Camera>& camera, int option,
                                                 bool animated) {
  auto session = std::make_shared<CameraPickingSession>(
      std::static_pointer_cast<BrowseViewController>(tray.shared_from_this()));
  session->present(MultiImagePickerController::initWithCameraOption(camera, option), animated);
  return session;
}

void registerCameraSources(PhotoSourceRegistry& registry, CameraProvider camera) {
  setCameraAvailabilityCheck([camera] { return camera && camera() != nullptr; });
  // The delegate of the screen that is up (only one can be).
  auto session = std::make_shared<std::shared_ptr<CameraPickingSession>>();
  // Opened from the source menu, a camera starts with the whole pixel budget.
  registry.add(PhotoSourceType::Camera, [camera, session](BrowseViewController& tray) {
    tray.setTotalPickingMemory(0);
    *session = openCamera(tray, camera(), 0, true);
  });
  registry.add(PhotoSourceType::MultiShot, [camera, session](BrowseViewController& tray) {
    tray.setTotalPickingMemory(0);
    *session = openCamera(tray, camera(), MultiImagePickerController::kOptionMultiShot, true);
  });
  // A new work's tray has the whole budget already.
  registry.setDirectCamera([camera, session](BrowseViewController& tray) {
    const int option = canUseCamera() ? MultiImagePickerController::kOptionMultiShot : 0;
    *session = openCamera(tray, camera(), option, false);
  });
}

}  // namespace quilt
