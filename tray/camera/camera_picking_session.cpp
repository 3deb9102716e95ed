#include "tray/camera/camera_picking_session.h"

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

bool CameraPickingSession::multiImagePickerControllerDidFinishPickingMediaWithInfo(
    MultiImagePickerController&, const PickedMediaInfo& info) {
  auto tray = tray_.lock();
  return tray && tray->takePickedImage(info.originalImage, true);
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

}  // namespace quilt
