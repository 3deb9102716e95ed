// The photo library as the Edit stage's source of a new photo for the selected cell: the tray's library
// picker in single-photo mode (the first tap on a thumbnail picks), over the tray's library, coming back
// to the album and scroll position it showed last. The picked photo's file is decoded on a worker at the
// working size of the work's photo type while the busy wheel spins and the screen takes no touches; a
// photo that cannot be read gets the tray's load-failure alert and counts as cancelled. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/canvas_view_controller.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "tray/photo_loading.h"
#include "tray/sources/asset_photo_picker_controller.h"

namespace quilt {

class BrowseViewController;

class LibraryPhotoPicker : public PhotoPicker,
                           public AssetPhotoPickerControllerDelegate,
                           public std::enable_shared_from_this<LibraryPhotoPicker> {
 public:
  // The tray gives the library and the photo type.
  explicit LibraryPhotoPicker(std::weak_ptr<BrowseViewController> tray);
  // Gone while a photo is read (the editor closed): the screen takes touches again.
  ~LibraryPhotoPicker() override;

  void presentOver(const std::shared_ptr<ui::ViewController>& parent, Picked picked,
                   Cancelled cancelled) override;

  // AssetPhotoPickerControllerDelegate
  void assetPhotoPickerControllerNeedsMaxPhotoAlert(AssetPhotoPickerController& picker) override;
  void assetPhotoPickerControllerDidCancel(AssetPhotoPickerController& picker) override;
  void assetPhotoPickerContollerDidFinishPickingMediaWithAssets(
      AssetPhotoPickerController& picker, const std::vector<LibraryPhotoAssetPtr>& assets) override;

  // While a picked photo is decoded.
  bool decoding() const { return decoding_; }

 private:
  // Dismisses the picker and keeps where it was for the next opening.
  void closePicker(AssetPhotoPickerController& picker);
  void decodeOnWorker(const LibraryPhotoAssetPtr& asset);
  void decoded(const tl::expected<gfx::ImagePtr, PhotoLoadFailure>& image);
  void showBusy(bool busy);
  void cancel();

  std::weak_ptr<BrowseViewController> tray_;
  std::weak_ptr<ui::ViewController> parent_;
  Picked picked_;
  Cancelled cancelled_;
  std::string lastAlbumPID_;
  double lastScrollOffsetY_ = -1;
  bool decoding_ = false;
  std::shared_ptr<ui::ActivityIndicatorView> indicator_;
};

}  // namespace quilt
