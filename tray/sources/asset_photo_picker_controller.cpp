#include "tray/sources/asset_photo_picker_controller.h"

namespace quilt {

void AssetPhotoPickerController::viewDidLoad() {
  ui::NavigationController::viewDidLoad();
  if (!library_) library_ = media::PhotoLibrary::shared();
  auto albums = AssetAlbumSelectController::initWithLibrary(library_);
  albums->setDelegate(std::static_pointer_cast<AssetPhotoPickerController>(shared_from_this()));
  albums->setLandscape(landscape_);
  albums->setDirectCameraRoll(directCameraRoll_);
  albums->setInitialPID(initialAndLastAlbumPID_);
  albums->setInitialScrollOffsetY(initialAndLastScrollOffsetY_);
  pushViewController(albums, false);
}

void AssetPhotoPickerController::cancel() {
  if (auto d = delegate_.lock()) d->assetPhotoPickerControllerDidCancel(*this);
}

void AssetPhotoPickerController::denied() {
  if (guideView_) return;
  const gfx::Rect area = view()->bounds();
  guideView_ = AssetDeniedGuideView::initWithFrame({0, 44, area.width(), area.height() - 44});
  guideView_->setAppName(appName_);
  guideView_->setIconPath(iconPath_);
  view()->addSubview(guideView_);
}

void AssetPhotoPickerController::albumChanged(const std::string& persistentID) {
  initialAndLastAlbumPID_ = persistentID;
}

void AssetPhotoPickerController::assetPhotoSelectControllerBack(AssetPhotoSelectController&) {
  initialAndLastAlbumPID_.clear();
  initialAndLastScrollOffsetY_ = -1;
}

void AssetPhotoPickerController::assetPhotoSelectControllerDoneWithAssets(
    AssetPhotoSelectController& controller, const std::vector<LibraryPhotoAssetPtr>& assets) {
  initialAndLastScrollOffsetY_ = controller.scrollOffsetY();
  if (auto d = delegate_.lock()) d->assetPhotoPickerContollerDidFinishPickingMediaWithAssets(*this, assets);
}

bool AssetPhotoPickerController::canSelectMorePhotoAtCount(int count) {
  if (totalCount_ == 0 || count + currentCount_ < totalCount_) return true;
  if (auto d = delegate_.lock()) d->assetPhotoPickerControllerNeedsMaxPhotoAlert(*this);
  return false;
}

}  // namespace quilt
