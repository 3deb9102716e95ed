// The library picker: a navigation screen with the album list and, once an album is chosen, its photo
// grid. It enforces the tray's photo limit while the user picks, finishes at the first tap in single-photo
// mode, hands back the album and scroll position for the next opening, and shows the access guide when
// the library may not be read. The caller sets the fields before presenting it. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/media/photo_library.h"
#include "platform/ui/navigation_controller.h"
#include "tray/sources/asset_album_select_controller.h"
#include "tray/sources/asset_denied_guide_view.h"

namespace quilt {

class AssetPhotoPickerController;

class AssetPhotoPickerControllerDelegate {
 public:
  virtual ~AssetPhotoPickerControllerDelegate() = default;
  virtual void assetPhotoPickerControllerNeedsMaxPhotoAlert(AssetPhotoPickerController& picker) = 0;
  virtual void assetPhotoPickerControllerDidCancel(AssetPhotoPickerController& picker) = 0;
  // The picks in the order they were made.
  virtual void assetPhotoPickerContollerDidFinishPickingMediaWithAssets(
      AssetPhotoPickerController& picker, const std::vector<LibraryPhotoAssetPtr>& assets) = 0;
};

class AssetPhotoPickerController : public ui::NavigationController,
                                   public AssetAlbumSelectControllerDelegate,
                                   public AssetPhotoSelectControllerDelegate {
 public:
  static std::shared_ptr<AssetPhotoPickerController> init() {
    return std::make_shared<AssetPhotoPickerController>();
  }

  void setDelegate(std::weak_ptr<AssetPhotoPickerControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const std::shared_ptr<media::PhotoLibrary>& library() const { return library_; }
  void setLibrary(std::shared_ptr<media::PhotoLibrary> library) { library_ = std::move(library); }
  void setAppName(std::string name) { appName_ = std::move(name); }
  void setIconPath(std::string path) { iconPath_ = std::move(path); }
  // 0: no limit; 1: single-photo mode.
  void setTotalCount(int count) { totalCount_ = count; }
  void setCurrentCount(int count) { currentCount_ = count; }
  void setLandscape(bool landscape) { landscape_ = landscape; }
  void setDirectCameraRoll(bool direct) { directCameraRoll_ = direct; }
  const std::string& initialAndLastAlbumPID() const { return initialAndLastAlbumPID_; }
  void setInitialAndLastAlbumPID(std::string pid) { initialAndLastAlbumPID_ = std::move(pid); }
  double initialAndLastScrollOffsetY() const { return initialAndLastScrollOffsetY_; }
  void setInitialAndLastScrollOffsetY(double offset) { initialAndLastScrollOffsetY_ = offset; }

  void viewDidLoad() override;
  // The access guide, once shown.
  const std::shared_ptr<AssetDeniedGuideView>& guideView() const { return guideView_; }

  void cancel() override;
  void denied() override;
  void albumChanged(const std::string& persistentID) override;
  void assetPhotoSelectControllerBack(AssetPhotoSelectController& controller) override;
  void assetPhotoSelectControllerDoneWithAssets(AssetPhotoSelectController& controller,
                                                const std::vector<LibraryPhotoAssetPtr>& assets) override;
  bool canSelectMorePhotoAtCount(int count) override;
  int totalCount() override { return totalCount_; }
  int currentCount() override { return currentCount_; }

 private:
  std::weak_ptr<AssetPhotoPickerControllerDelegate> delegate_;
  std::shared_ptr<media::PhotoLibrary> library_;
  int totalCount_ = 0;
  int currentCount_ = 0;
  std::string appName_;
  std::string iconPath_;
  bool landscape_ = false;
  bool directCameraRoll_ = false;
  double initialAndLastScrollOffsetY_ = -1;
  std::string initialAndLastAlbumPID_;
  std::shared_ptr<AssetDeniedGuideView> guideView_;
};

}  // namespace quilt
