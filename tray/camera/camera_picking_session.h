// One visit of the camera screen as the tray sees it: it answers the screen's delegate messages by queuing
// the pictures the limits allow, reporting refusals, and starting the tray's load when the user is done.
// The screen holds its delegate weakly, so the session lives as long as
// whoever opened the screen keeps it). Main thread only.
#pragma once

#include <memory>

#include "tray/camera/multi_image_picker_controller.h"

namespace quilt {

class BrowseViewController;

// The picking limits, their alerts and the pixel budget are the tray controller's (takePickedImage).
class CameraPickingSession : public MultiImagePickerControllerDelegate,
                             public std::enable_shared_from_this<CameraPickingSession> {
 public:
  explicit CameraPickingSession(std::weak_ptr<BrowseViewController> tray);

  // Presents the screen with this session as its delegate.
  void present(const std::shared_ptr<MultiImagePickerController>& picker, bool animated);

  bool multiImagePickerControllerDidFinishPickingMediaWithInfo(MultiImagePickerController& picker,
                                                               const PickedMediaInfo& info) override;
  void multiImagePickerControllerDidCancel(MultiImagePickerController& picker) override;
  void multiImagePickerControllerDidDone(MultiImagePickerController& picker) override;
  int numberForMultiImagePickerController() override;
  int maxNumberForMultiImagePickerController() override;
  void multiImagePickerControllerRemoveAll(MultiImagePickerController& picker) override;

 private:
  void closeScreen();

  std::weak_ptr<BrowseViewController> tray_;
};

}  // namespace quilt
