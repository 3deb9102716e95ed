// The tray's side of the library picker: it is presented with the tray's limit and the album and scroll
// position it showed last; the picks arrive in the order they were made and are loaded like every other
// source's.
#include "foundation/app_texts.h"
#include "foundation/app_values.h"
#include "foundation/ui/alerts.h"
#include "tray/browse_view_controller.h"
#include "tray/sources/library_source.h"

namespace quilt {

namespace {

constexpr double kLoadDelay = 0.4;

}  // namespace

void BrowseViewController::openLibraryPicker() {
  auto parent = parentController();
  if (!parent || !browseView_) return;
  if (!assetLib_) assetLib_ = media::PhotoLibrary::shared();
  auto picker = AssetPhotoPickerController::init();
  picker->setDelegate(std::static_pointer_cast<AssetPhotoPickerControllerDelegate>(self()));
  picker->setLibrary(assetLib_);
  picker->setAppName(kLibraryPickerAppName);
  picker->setIconPath(kLibraryPickerAppIcon);
  picker->setTotalCount(maxPhotoCountForPhotoType(photoType()));
  picker->setCurrentCount(browseView_->getTotalCount());
  picker->setInitialAndLastAlbumPID(lastAlbumPID_);
  picker->setInitialAndLastScrollOffsetY(lastScrollOffsetY_);
  // Asking for the bar loads the picker's screens, so this comes once the fields are set.
  picker->navigationBar()->setBarStyle(ui::BarStyle::Black);
  parent->presentViewController(picker, true);
}

void BrowseViewController::assetPhotoPickerControllerNeedsMaxPhotoAlert(AssetPhotoPickerController&) {
  showAlert(kPickerMaxPhotoAlertTag, "", tooManyPhotosMessage(photoType()),
            std::static_pointer_cast<ui::AlertViewDelegate>(self()), std::nullopt);
}

void BrowseViewController::assetPhotoPickerControllerDidCancel(AssetPhotoPickerController& picker) {
  lastAlbumPID_ = picker.initialAndLastAlbumPID();
  lastScrollOffsetY_ = picker.initialAndLastScrollOffsetY();
  photoPickingViewRemove();
  if (auto parent = parentController()) parent->dismissViewController(true);
}

void BrowseViewController::assetPhotoPickerContollerDidFinishPickingMediaWithAssets(
    AssetPhotoPickerController& picker, const std::vector<LibraryPhotoAssetPtr>& assets) {
  assetPhotoPickerControllerDidCancel(picker);
  if (assets.empty() || !browseView_) return;
  for (const auto& asset : assets) browseView_->addAssetPickingSaveToAlbum(asset, false);
  startLoading(kLoadDelay, true);
}

}  // namespace quilt
