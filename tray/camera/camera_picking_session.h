// One visit of the camera screen as the tray sees it: it answers the screen's delegate messages by queuing
// the pictures the limits allow, reporting refusals, and starting the tray's load when the user is done.
// The screen holds its delegate weakly, so the session lives as long as
// whoever opened the screen keeps it). Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/controls/alert_view.h"
#include "tray/camera/multi_image_picker_controller.h"

namespace quilt {

class BrowseViewController;

class CameraPickingSession : public MultiImagePickerControllerDelegate,
                             public ui::AlertViewDelegate,
                             public std::enable_shared_from_this<CameraPickingSession> {
 public:
  // The codes of a refused picture (also the tags of their alerts).
  static constexpr int kTrayLimitCode = 3;
  static constexpr int kPickCountCode = 4;
  static constexpr int kPickPixelsCode = 5;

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

  // Shows the alert of a refusal code unless one is showing.
  void alertForPicker(int code);
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  int64_t totalPickingMemory() const { return totalPickingMemory_; }
  bool alertingForPicker() const { return alertingForPicker_; }

 private:
  // The refusal code for a picture of that many pixels, or 0 when it may be taken.
  int refusalCode(int64_t pixels) const;
  void closeScreen();

  std::weak_ptr<BrowseViewController> tray_;
  int64_t totalPickingMemory_ = 0;
  bool alertingForPicker_ = false;
};

}  // namespace quilt
