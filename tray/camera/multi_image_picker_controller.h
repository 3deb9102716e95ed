// The camera screen: a live preview, and either the plain camera controls (shutter and cancel; the first
// picture ends the visit) or, with the multi-shot option, the multi-shot bar, which keeps the screen open
// while the user takes picture after picture, by hand or by self-timer. Every picture goes to the second
// delegate (the tray) at once; a white flash marks each exposure. Main thread only.
#pragma once

#include <memory>

#include "platform/media/camera.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/view_controller.h"
#include "tray/camera/multi_shot_control_view.h"

namespace quilt {

class MultiImagePickerController;

// What the camera hands over with a picture.
struct PickedMediaInfo {
  gfx::ImagePtr originalImage;
};

class MultiImagePickerControllerDelegate {
 public:
  virtual ~MultiImagePickerControllerDelegate() = default;
  // Whether the picture was taken into the tray's queue.
  virtual bool multiImagePickerControllerDidFinishPickingMediaWithInfo(MultiImagePickerController& picker,
                                                                       const PickedMediaInfo& info) = 0;
  virtual void multiImagePickerControllerDidCancel(MultiImagePickerController& picker) = 0;
  virtual void multiImagePickerControllerDidDone(MultiImagePickerController& picker) = 0;
  virtual int numberForMultiImagePickerController() = 0;
  virtual int maxNumberForMultiImagePickerController() = 0;
  virtual void multiImagePickerControllerRemoveAll(MultiImagePickerController& picker) = 0;
};

class MultiImagePickerController : public ui::ViewController,
                                   public MultiShotControlViewDelegate,
                                   public ui::AlertViewDelegate {
 public:
  // The option bits.
  static constexpr int kOptionMultiShot = 1;
  static constexpr int kOptionSingleSelect = 2;
  static constexpr int kOptionShowProgress = 4;
  // Most pictures a shot or a timed run may start from.
  static constexpr int kMultiShotLimit = 10;
  static constexpr int kAlertTag = 1;
  static constexpr double kFlashHeight = 426;
  static constexpr double kBarHeight = 54;

  static std::shared_ptr<MultiImagePickerController> initWithCameraOption(
      std::shared_ptr<media::Camera> camera, int option);
  MultiImagePickerController(std::shared_ptr<media::Camera> camera, int option);
  ~MultiImagePickerController() override;

  std::shared_ptr<MultiImagePickerControllerDelegate> delegate2() const { return delegate2_.lock(); }
  void setDelegate2(std::weak_ptr<MultiImagePickerControllerDelegate> delegate) {
    delegate2_ = std::move(delegate);
  }

  void loadView() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // Builds the controls over the preview; the first appearance only.
  void addUIForPad();
  void updateCount();
  void animateShutter();
  // Asks the camera for a picture; it arrives in imagePickerControllerDidFinishPickingMediaWithInfo.
  void takePicture();
  void imagePickerControllerDidFinishPickingMediaWithInfo(const PickedMediaInfo& info);
  // The plain controls' cancel.
  void imagePickerControllerDidCancel();

  bool multiShotControlAskTakePossible() override;
  void multiShotControlViewTakeClicked() override;
  void multiShotControlViewDoneClicked() override;
  void multiShotControlViewTotalClicked() override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  bool multiShot() const { return multiShot_; }
  bool singleSelect() const { return singleSelect_; }
  const std::shared_ptr<MultiShotControlView>& multiShotView() const { return multiShotView_; }
  const std::shared_ptr<ui::View>& shutterView() const { return shutterView_; }
  const std::shared_ptr<ui::ImageView>& previewView() const { return previewView_; }
  // The plain controls (without the multi-shot option).
  const std::shared_ptr<ui::Button>& shutterButton() const { return shutterButton_; }
  const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }

 private:
  std::shared_ptr<MultiImagePickerController> self();
  void addCameraControls();
  void savePicture(const PickedMediaInfo& info, bool& taken);
  // Ends a timed run of the multi-shot bar at once.
  void endTimedRun();

  std::shared_ptr<media::Camera> camera_;
  std::weak_ptr<MultiImagePickerControllerDelegate> delegate2_;
  std::shared_ptr<MultiShotControlView> multiShotView_;
  std::shared_ptr<ui::View> shutterView_;
  std::shared_ptr<ui::ImageView> previewView_;
  std::shared_ptr<ui::Button> shutterButton_, cancelButton_;
  bool multiShot_ = false;
  bool singleSelect_ = false;
  bool controlsAdded_ = false;
  bool finished_ = false;  // the plain camera's one picture has been handed over
};

}  // namespace quilt
