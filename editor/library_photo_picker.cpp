#include "editor/library_photo_picker.h"

#include "foundation/ui/app_windows.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"
#include "tray/browse_view_controller.h"
#include "tray/photo_loading.h"
#include "tray/sources/library_source.h"

namespace quilt {

LibraryPhotoPicker::LibraryPhotoPicker(std::weak_ptr<BrowseViewController> tray) : tray_(std::move(tray)) {}

LibraryPhotoPicker::~LibraryPhotoPicker() {
  if (decoding_) showBusy(false);
}

void LibraryPhotoPicker::presentOver(const std::shared_ptr<ui::ViewController>& parent, Picked picked,
                                     Cancelled cancelled) {
  auto tray = tray_.lock();
  if (!tray || !parent || decoding()) {
    core::log("LibraryPhotoPicker: no tray or screen to pick over, or a photo is still being read");
    if (cancelled) core::RunLoop::main().post(std::move(cancelled));
    return;
  }
  parent_ = parent;
  picked_ = std::move(picked);
  cancelled_ = std::move(cancelled);
  auto picker = AssetPhotoPickerController::init();
  picker->setDelegate(std::static_pointer_cast<AssetPhotoPickerControllerDelegate>(shared_from_this()));
  picker->setLibrary(tray->photoLibrary());
  picker->setAppName(kLibraryPickerAppName);
  picker->setIconPath(kLibraryPickerAppIcon);
  picker->setTotalCount(1);
  picker->setCurrentCount(0);
  picker->setInitialAndLastAlbumPID(lastAlbumPID_);
  picker->setInitialAndLastScrollOffsetY(lastScrollOffsetY_);
  // Asking for the bar loads the picker's screens, so this comes once the fields are set.
  picker->navigationBar()->setBarStyle(ui::BarStyle::Black);
  parent->presentViewController(picker, true);
}

void LibraryPhotoPicker::assetPhotoPickerControllerNeedsMaxPhotoAlert(AssetPhotoPickerController&) {
  // One photo is always allowed: the first tap finishes the picker before any limit is reached.
  core::log("LibraryPhotoPicker: the single-photo picker reported a photo limit");
}

void LibraryPhotoPicker::assetPhotoPickerControllerDidCancel(AssetPhotoPickerController& picker) {
  closePicker(picker);
  cancel();
}

void LibraryPhotoPicker::assetPhotoPickerContollerDidFinishPickingMediaWithAssets(
    AssetPhotoPickerController& picker, const std::vector<LibraryPhotoAssetPtr>& assets) {
  closePicker(picker);
  if (assets.empty() || !assets.front()) {
    cancel();
    return;
  }
  decodeOnWorker(assets.front());
}

void LibraryPhotoPicker::closePicker(AssetPhotoPickerController& picker) {
  lastAlbumPID_ = picker.initialAndLastAlbumPID();
  lastScrollOffsetY_ = picker.initialAndLastScrollOffsetY();
  if (auto parent = parent_.lock()) parent->dismissViewController(true);
}

void LibraryPhotoPicker::decodeOnWorker(const LibraryPhotoAssetPtr& asset) {
  auto tray = tray_.lock();
  const PhotoType photoType = tray ? tray->photoType() : PhotoType::Multi;
  showBusy(true);
  std::weak_ptr<LibraryPhotoPicker> weak = weak_from_this();
  core::detachThread("library photo", [asset, photoType, weak] {
    auto image = decodeLibraryPhoto(*asset, photoType);
    core::RunLoop::main().post([weak, image = std::move(image)] {
      if (auto picker = weak.lock()) picker->decoded(image);
    });
  });
}

void LibraryPhotoPicker::decoded(const tl::expected<gfx::ImagePtr, PhotoLoadFailure>& image) {
  showBusy(false);
  if (!image) {
    BrowseView::showLoadFailedAlert({image.error()});
    cancel();
    return;
  }
  Picked picked = std::move(picked_);
  picked_ = nullptr;
  cancelled_ = nullptr;
  if (picked) picked(*image);
}

void LibraryPhotoPicker::cancel() {
  Cancelled cancelled = std::move(cancelled_);
  cancelled_ = nullptr;
  picked_ = nullptr;
  if (cancelled) cancelled();
}

// The tray's busy wheel: large and white in the middle of the screen, touches kept from the application.
void LibraryPhotoPicker::showBusy(bool busy) {
  decoding_ = busy;
  setAppInteraction(!busy);
  if (!busy) {
    if (indicator_) {
      indicator_->stopAnimating();
      indicator_->removeFromSuperview();
    }
    indicator_.reset();
    return;
  }
  auto parent = parent_.lock();
  if (!parent) return;
  indicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  const gfx::Rect area = parent->view()->bounds();
  indicator_->setCenter({area.midX(), area.midY()});
  parent->view()->addSubview(indicator_);
  indicator_->startAnimating();
}

}  // namespace quilt
