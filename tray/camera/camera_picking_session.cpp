#include "tray/camera/camera_picking_session.h"

#include <cmath>

#include "foundation/app_texts.h"
#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "platform/core/run_loop.h"
#include "tray/browse_view_controller.h"

namespace quilt {

namespace {

constexpr double kLoadingDelay = 0.4;

}  // namespace

CameraPickingSession::CameraPickingSession(std::weak_ptr<BrowseViewController> tray)
    : tray_(std::move(tray)) {}

void CameraPickingSession::present(const std::shared_ptr<MultiImagePickerController>& picker, bool animated) {
  auto tray = tray_.lock();
  auto parent = tray ? tray->parentController() : nullptr;
  if (!parent) return;
  picker->setDelegate2(weak_from_this());
  parent->presentViewController(picker, animated);
}

int CameraPickingSession::refusalCode(int64_t pixels) const {
  auto tray = tray_.lock();
  if (!tray) return kTrayLimitCode;
  const BrowseView& browse = *tray->browseView();
  if (browse.getTotalCount() >= maxPhotoCountForPhotoType(tray->photoType())) return kTrayLimitCode;
  if (browse.getPickingCount() >= maxPickPhotoCount()) return kPickCountCode;
  if (totalPickingMemory_ + pixels >= maxPickPixels()) return kPickPixelsCode;
  return 0;
}

bool CameraPickingSession::multiImagePickerControllerDidFinishPickingMediaWithInfo(
    MultiImagePickerController&, const PickedMediaInfo& info) {
  auto tray = tray_.lock();
  if (!tray || !info.originalImage) return false;
  const gfx::Size size = info.originalImage->size();
  const auto pixels = static_cast<int64_t>(std::floor(size.width * size.height));
  if (const int code = refusalCode(pixels)) {
    std::weak_ptr<CameraPickingSession> weak = weak_from_this();
    core::RunLoop::main().post([weak, code] {
      if (auto session = weak.lock()) session->alertForPicker(code);
    });
    return false;
  }
  totalPickingMemory_ += pixels;
  tray->browseView()->addImagePickingSaveToAlbum(info.originalImage, boolDefault(kAutoSaveInCameraKey));
  return true;
}

void CameraPickingSession::closeScreen() {
  if (auto tray = tray_.lock()) {
    tray->photoPickingViewRemove();
    if (auto parent = tray->parentController()) parent->dismissViewController(true);
  }
}

void CameraPickingSession::multiImagePickerControllerDidCancel(MultiImagePickerController&) {
  closeScreen();
  if (auto tray = tray_.lock()) tray->browseView()->cancelPicking();
}

void CameraPickingSession::multiImagePickerControllerDidDone(MultiImagePickerController&) {
  closeScreen();
  if (auto tray = tray_.lock(); tray && tray->browseView()->getPickingCount() > 0)
    tray->startLoading(kLoadingDelay, true);
}

int CameraPickingSession::numberForMultiImagePickerController() {
  auto tray = tray_.lock();
  return tray ? tray->browseView()->getPickingCount() : 0;
}

int CameraPickingSession::maxNumberForMultiImagePickerController() {
  return 0;
}

void CameraPickingSession::multiImagePickerControllerRemoveAll(MultiImagePickerController&) {
  if (auto tray = tray_.lock()) tray->browseView()->cancelPicking();
}

void CameraPickingSession::alertForPicker(int code) {
  if (alertingForPicker_) return;
  auto tray = tray_.lock();
  if (!tray) return;
  std::string message;
  switch (code) {
    case kTrayLimitCode:
      message = tooManyPhotosMessage(tray->photoType());
      break;
    case kPickCountCode:
      message = localizedText("MAX_PICKER_COUNT");
      break;
    case kPickPixelsCode:
      message = localizedText("MAX_PICKER_STORAGE");
      break;
    default:
      return;
  }
  alertingForPicker_ = true;
  showAlert(code, "", message, std::static_pointer_cast<ui::AlertViewDelegate>(shared_from_this()),
            std::nullopt);
}

void CameraPickingSession::clickedButtonAtIndex(ui::AlertView& alert, int) {
  const int tag = alert.tag();
  if (tag == kTrayLimitCode || tag == kPickCountCode || tag == kPickPixelsCode) alertingForPicker_ = false;
}

}  // namespace quilt
