// The camera as the Edit stage's source of a new photo for the selected cell: the tray's camera screen
// with its plain controls (shutter and cancel), whose first picture ends the visit and becomes the
// cell's photo. The camera is looked for when the screen is asked for; without one the user is told the
// camera is unavailable. Main thread only.
#pragma once

#include <memory>

#include "editor/canvas_view_controller.h"
#include "tray/camera/camera_source.h"
#include "tray/camera/multi_image_picker_controller.h"

namespace quilt {

class CameraPhotoPicker : public PhotoPicker,
                          public MultiImagePickerControllerDelegate,
                          public std::enable_shared_from_this<CameraPhotoPicker> {
 public:
  explicit CameraPhotoPicker(CameraProvider camera);

  void presentOver(const std::shared_ptr<ui::ViewController>& parent, Picked picked,
                   Cancelled cancelled) override;

  // MultiImagePickerControllerDelegate
  bool multiImagePickerControllerDidFinishPickingMediaWithInfo(MultiImagePickerController& picker,
                                                               const PickedMediaInfo& info) override;
  void multiImagePickerControllerDidCancel(MultiImagePickerController& picker) override;
  void multiImagePickerControllerDidDone(MultiImagePickerController& picker) override;
  int numberForMultiImagePickerController() override { return picture_ ? 1 : 0; }
  // No count is shown for one picture.
  int maxNumberForMultiImagePickerController() override { return 0; }
  void multiImagePickerControllerRemoveAll(MultiImagePickerController& picker) override;

 private:
  // Dismisses the screen, then hands over the picture (or the cancellation).
  void finish();

  CameraProvider camera_;
  std::weak_ptr<ui::ViewController> parent_;
  Picked picked_;
  Cancelled cancelled_;
  gfx::ImagePtr picture_;
};

}  // namespace quilt
