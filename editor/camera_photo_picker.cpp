/*
 * Shows the camera screen over a parent controller and reports a single picture back. presentOver
 * gets a camera from the provider, stores both callbacks and presents the picker with this object
 * as its delegate. The delegate calls record the picture (finish picking) or clear it (cancel,
 * remove all), and cancel or done end the visit through finish. finish dismisses the screen and
 * calls picked if there is a picture, or cancelled if there is not.
 */
#include "editor/camera_photo_picker.h"

#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"

namespace quilt {

CameraPhotoPicker::CameraPhotoPicker(CameraProvider camera) : camera_(std::move(camera)) {}

void CameraPhotoPicker::presentOver(const std::shared_ptr<ui::ViewController>& parent, Picked picked,
                                    Cancelled cancelled) {
  std::shared_ptr<media::Camera> camera = camera_ ? camera_() : nullptr;
  if (!camera || !parent) {
    core::log("CameraPhotoPicker: no camera or no screen to show it over");
    showAlert(0, localizedText("CAMERA"), localizedText("CAMERA_UNAVAILABLE"), nullptr, std::nullopt);
    // Cancelled is posted rather than called, so the caller hears of it on a later turn, not
    // inside presentOver.
    if (cancelled) core::RunLoop::main().post(std::move(cancelled));
    return;
  }
  parent_ = parent;
  picked_ = std::move(picked);
  cancelled_ = std::move(cancelled);
  picture_.reset();
  auto screen = MultiImagePickerController::initWithCameraOption(std::move(camera), 0);
  screen->setDelegate2(std::static_pointer_cast<MultiImagePickerControllerDelegate>(shared_from_this()));
  parent->presentViewController(screen, true);
}

bool CameraPhotoPicker::multiImagePickerControllerDidFinishPickingMediaWithInfo(MultiImagePickerController&,
                                                                                const PickedMediaInfo& info) {
  // A result without an original image is refused and keeps any earlier picture.
  if (!info.originalImage) return false;
  picture_ = info.originalImage;
  return true;
}

void CameraPhotoPicker::multiImagePickerControllerDidCancel(MultiImagePickerController&) {
  picture_.reset();
  finish();
}

void CameraPhotoPicker::multiImagePickerControllerDidDone(MultiImagePickerController&) {
  finish();
}

void CameraPhotoPicker::multiImagePickerControllerRemoveAll(MultiImagePickerController&) {
  picture_.reset();
}

void CameraPhotoPicker::finish() {
  if (auto parent = parent_.lock()) parent->dismissViewController(true);
  // The picture and callbacks are moved out and the members cleared before either callback runs,
  // so a callback that presents the picker again keeps its fresh callbacks.
  gfx::ImagePtr picture = std::move(picture_);
  Picked picked = std::move(picked_);
  Cancelled cancelled = std::move(cancelled_);
  picked_ = nullptr;
  cancelled_ = nullptr;
  if (picture) {
    if (picked) picked(std::move(picture));
  } else if (cancelled) {
    cancelled();
  }
}

}  // namespace quilt
