#include "tray/camera/multi_image_picker_controller.h"

#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/image_helpers.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/ui/animations.h"

namespace quilt {

std::shared_ptr<MultiImagePickerController> MultiImagePickerController::initWithCameraOption(
    std::shared_ptr<media::Camera> camera, int option) {
  return std::make_shared<MultiImagePickerController>(std::move(camera), option);
}

MultiImagePickerController::MultiImagePickerController(std::shared_ptr<media::Camera> camera, int option)
    : camera_(std::move(camera)),
      multiShot_((option & kOptionMultiShot) != 0),
      singleSelect_((option & kOptionSingleSelect) != 0) {}

MultiImagePickerController::~MultiImagePickerController() {
  if (camera_) camera_->stopPreview();
}

std::shared_ptr<MultiImagePickerController> MultiImagePickerController::self() {
  return std::static_pointer_cast<MultiImagePickerController>(shared_from_this());
}

void MultiImagePickerController::loadView() {
  ViewController::loadView();
  view()->setBackgroundColor(gfx::Color::black());
  previewView_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 320, kFlashHeight});
  previewView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  previewView_->setClipsToBounds(true);
  view()->addSubview(previewView_);
  if (!multiShot_) addCameraControls();
}

// The plain camera's controls: the shutter and cancel on a bar at the bottom.
void MultiImagePickerController::addCameraControls() {
  const double height = view()->bounds().height();
  auto bar = std::make_shared<ui::ImageView>(gfx::Rect{0, height - kBarHeight, 320, kBarHeight},
                                             loadImage("iconblackbar.png"));
  bar->setUserInteractionEnabled(true);
  view()->addSubview(bar);
  shutterButton_ = buttonWithFrame({115, 8, 90, 37});
  shutterButton_->setImage(loadImage("iconcamerabutton.png"));
  setButtonAction(*shutterButton_, this, [this](ui::Control&, const ui::Event*) {
    if (finished_) return;
    animateShutter();
    takePicture();
  });
  bar->addSubview(shutterButton_);
  cancelButton_ = buttonWithFrame({8, 11, 80, 31});
  setButtonTitle(*cancelButton_, localizedText("CANCEL"), "Helvetica-Bold", 14);
  setButtonTitleColor(*cancelButton_, gfx::Color::white());
  setButtonAction(*cancelButton_, this,
                  [this](ui::Control&, const ui::Event*) { imagePickerControllerDidCancel(); });
  bar->addSubview(cancelButton_);
}

void MultiImagePickerController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  addUIForPad();
  if (!camera_) return;
  std::weak_ptr<MultiImagePickerController> weak = self();
  camera_->startPreview([weak](gfx::ImagePtr frame) {
    if (auto picker = weak.lock()) picker->previewView_->setImage(std::move(frame));
  });
}

void MultiImagePickerController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  if (camera_) camera_->stopPreview();
}

void MultiImagePickerController::addUIForPad() {
  // The screen can appear again (after an alert or a screen over it); its controls are made once.
  if (controlsAdded_) return;
  controlsAdded_ = true;
  if (!multiShot_) return;
  const double height = view()->bounds().height();
  multiShotView_ = MultiShotControlView::initWithFrame({0, height - kBarHeight, 320, kBarHeight});
  multiShotView_->setDelegate(std::static_pointer_cast<MultiShotControlViewDelegate>(self()));
  view()->addSubview(multiShotView_);
  updateCount();
  shutterView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, kFlashHeight});
  shutterView_->setBackgroundColor(gfx::Color::white());
  shutterView_->setHidden(true);
  shutterView_->setUserInteractionEnabled(false);
  view()->addSubview(shutterView_);
}

void MultiImagePickerController::updateCount() {
  auto d = delegate2();
  if (multiShotView_ && d) multiShotView_->updateCount(d->numberForMultiImagePickerController());
}

void MultiImagePickerController::animateShutter() {
  if (!shutterView_) return;
  shutterView_->setAlpha(0.5);
  shutterView_->setHidden(false);
  std::weak_ptr<ui::View> flash = shutterView_;
  ui::animate(
      0.1, 0, ui::AnimationOptionCurveEaseOut, [&] { shutterView_->setAlpha(0); },
      [flash](bool) {
        if (auto view = flash.lock()) view->setHidden(true);
      });
}

void MultiImagePickerController::takePicture() {
  if (!camera_) return;
  std::weak_ptr<MultiImagePickerController> weak = self();
  camera_->takePicture([weak](tl::expected<gfx::ImagePtr, std::string> picture) {
    auto picker = weak.lock();
    if (!picker) return;
    if (!picture || !*picture) {
      core::log("camera: no picture: %s", picture ? "empty" : picture.error().c_str());
      picker->endTimedRun();
      showAlert(0, "", localizedText("CAMERA_UNAVAILABLE"), nullptr, std::nullopt);
      return;
    }
    picker->imagePickerControllerDidFinishPickingMediaWithInfo({*picture});
  });
}

void MultiImagePickerController::savePicture(const PickedMediaInfo& info, bool& taken) {
  auto d = delegate2();
  taken = d && d->multiImagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
  updateCount();
}

void MultiImagePickerController::imagePickerControllerDidFinishPickingMediaWithInfo(
    const PickedMediaInfo& info) {
  if (finished_) return;
  bool taken = false;
  savePicture(info, taken);
  if (!multiShot_) {
    finished_ = true;
    if (auto d = delegate2()) d->multiImagePickerControllerDidDone(*this);
    return;
  }
  if (!multiShotView_ || multiShotView_->timerType() == 0) return;
  // A refused picture ends a timed run: the tray has said why once, and the pictures still to come would
  // only be refused again.
  if (taken)
    multiShotView_->proceed();
  else
    endTimedRun();
}

void MultiImagePickerController::endTimedRun() {
  if (!multiShotView_ || !multiShotView_->isTaking()) return;
  multiShotView_->stopTimer();
  multiShotView_->counterView()->stopProceed();
}

void MultiImagePickerController::imagePickerControllerDidCancel() {
  if (auto d = delegate2()) d->multiImagePickerControllerDidCancel(*this);
}

bool MultiImagePickerController::multiShotControlAskTakePossible() {
  auto d = delegate2();
  if (d && d->numberForMultiImagePickerController() < kMultiShotLimit) return true;
  showAlert(kAlertTag, localizedText("MULTISHOT_LIMIT_TITLE"), localizedText("MULTISHOT_LIMIT"), nullptr,
            std::nullopt);
  return false;
}

void MultiImagePickerController::multiShotControlViewTakeClicked() {
  animateShutter();
  std::weak_ptr<MultiImagePickerController> weak = self();
  core::RunLoop::main().performAfterDelay(0, [weak] {
    if (auto picker = weak.lock()) picker->takePicture();
  });
}

void MultiImagePickerController::multiShotControlViewDoneClicked() {
  endTimedRun();
  if (auto d = delegate2()) d->multiImagePickerControllerDidDone(*this);
}

void MultiImagePickerController::multiShotControlViewTotalClicked() {
  auto d = delegate2();
  if (!d || d->numberForMultiImagePickerController() <= 0) return;
  showConfirmAlert(kAlertTag, localizedText("MULTI_SHOT_REMOVE_TITLE"),
                   localizedText("MULTI_SHOT_REMOVE_MSG"),
                   std::static_pointer_cast<ui::AlertViewDelegate>(self()), std::nullopt, std::nullopt);
}

void MultiImagePickerController::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  if (buttonIndex != 1) return;
  if (auto d = delegate2()) d->multiImagePickerControllerRemoveAll(*this);
  updateCount();
}

}  // namespace quilt
