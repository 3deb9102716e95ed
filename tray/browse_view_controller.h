// The controller of the Shake stage: it owns the photo tray in a vertical scroll view, deals collage pages
// for the tray's photos (in catalogue order for the layout picker, at random for the shake screen, and
// re-deals the photos of a page), opens the shake screen, the layout picker and the two pop-up menus
// (paper and photo source) over its parent controller's view, and reports to the editor.
//
// The tray's photos and paper are its TrayContents (tray/tray_contents.h), which the tray view shows. The
// photo sources plug in through PhotoSourceRegistry (tray/photo_sources.h): an opened source queues what the
// user picked on browseView() and calls startLoading(); the pasteboard is read by the source menu itself.
// Main thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/enum_names.h"
#include "model/page.h"
#include "platform/media/pasteboard.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/scroll_view.h"
#include "platform/ui/view_controller.h"
#include "tray/browse_view.h"
#include "tray/layout_view.h"
#include "tray/paper_selection_view.h"
#include "tray/photo_picking_view.h"
#include "tray/photo_sources.h"
#include "tray/shaking_view.h"
#include "tray/sources/asset_photo_picker_controller.h"
#include "tray/tray_contents.h"

namespace quilt {

// What the tray asks of and reports to the editor.
class BrowseViewControllerDelegate {
 public:
  virtual ~BrowseViewControllerDelegate() = default;
  // The photo type of the work, fixed while it is edited.
  virtual PhotoType requestPhotoType() = 0;
  virtual bool isPhotoType(PhotoType photoType) = 0;
  virtual void browseViewControllerGotoEditWithPage(std::shared_ptr<Page> page) = 0;
  virtual void browseViewControllerGotoShareWithPage(std::shared_ptr<Page> page) = 0;
  // After a picking run that leaves photos in the tray, and after a deletion (possibly 0).
  virtual void browseViewControllerDidPhotoCountChanged(int count) = 0;
  // When the paper menu has closed: the image of the chosen paper for the paper-style button.
  virtual void browseViewControllerNeedsChangeFormatImage(gfx::ImagePtr image) = 0;
};

class BrowseViewController : public ui::ViewController,
                             public BrowseViewDelegate,
                             public ShakingViewDelegate,
                             public LayoutViewDelegate,
                             public PhotoPickingViewDelegate,
                             public PaperSelectionViewDelegate,
                             public ui::ScrollViewDelegate,
                             public ui::AlertViewDelegate,
                             public AssetPhotoPickerControllerDelegate {
 public:
  // Alert tags of the controller.
  static constexpr int kNoPhotoAlertTag = 1;
  static constexpr int kGotoEditAlertTag = 2;
  static constexpr int kTooManyPhotosAlertTag = 3;
  static constexpr int kNeedMorePIPAlertTag = 7;
  static constexpr int kNoLayoutAlertTag = 10;
  // The library picker reached the tray's limit.
  static constexpr int kPickerMaxPhotoAlertTag = 0;

  BrowseViewController();
  ~BrowseViewController() override;
  static std::shared_ptr<BrowseViewController> create() { return std::make_shared<BrowseViewController>(); }

  std::shared_ptr<BrowseViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<BrowseViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  // The controller whose view hosts the overlays and which presents the sources' modal screens.
  std::shared_ptr<ui::ViewController> parentController() const { return parentController_.lock(); }
  void setParentController(std::weak_ptr<ui::ViewController> parent) {
    parentController_ = std::move(parent);
  }
  // Where the source menu's sources and paste come from (the system pasteboard unless set; without
  // sources the menu offers only the paste).
  void setPhotoSources(std::shared_ptr<const PhotoSourceRegistry> sources) { sources_ = std::move(sources); }
  void setPasteboard(std::shared_ptr<media::Pasteboard> pasteboard) { pasteboard_ = std::move(pasteboard); }

  // Builds the scroll view and the tray in the frame; sent once, after the delegate and parent are set.
  void initBrowseViewWithFrame(const gfx::Rect& frame);
  // The tray's photos and paper, which the tray view shows.
  const std::shared_ptr<TrayContents>& trayContents() const { return trayContents_; }
  const std::shared_ptr<BrowseView>& browseView() const { return browseView_; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }

  // ---- Dealing (browse_view_controller_page_dealing.cpp) ----
  std::shared_ptr<Page> requestPageBySequence(int index) override;
  std::shared_ptr<Page> requestPageByRandomRepeat(bool option) override;
  void requestShufflePhoto(Page& page) override;
  // A pattern of the Instant (or VozoraRadad) list: with the flag one at random, never the last chosen
  // (nor, for VozoraRadad, the list's empty entry); without it the first.
  static std::optional<std::string> randomInstantPatternName(bool random);
  static std::optional<std::string> randomExtreamPatternName(bool random);

  // ---- The editor's requests ----
  void doShake();
  void doLayout(bool share);
  void doSelectPaper();
  void doSelectPhoto();
  // Opens the direct camera of the photo sources over the tray (a work started with the camera).
  void doDirectCamera();
  void animateIntro();
  void introAction();

  // ---- Overlays' reports ----
  void shakingViewEndWithSelectionPage(ShakingView& view, int selection, std::shared_ptr<Page> page) override;
  void layoutViewEndWithSelectionPage(LayoutView& view, int selection, std::shared_ptr<Page> page) override;
  void paperSelectionViewClose() override;
  void paperSelectionViewDoneWithPaperTypeSubType(PaperType paperType, WallpaperSubType subType) override;
  void paperSelectionViewDidDone();
  void photoPickingViewClose() override;
  void photoPickingViewPaste(gfx::ImagePtr image) override;
  void photoPickingViewPickType(PhotoSourceType type) override;
  // Removes the source menu and the dimming layer at once.
  void photoPickingViewRemove();
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  // ---- For the photo sources ----
  // The photo type of the work (the delegate's; Multi without one).
  PhotoType photoType() const;
  // Tells the user that the tray holds as many photos as the photo type takes (the alert of tag
  // kTooManyPhotosAlertTag, answered by this controller).
  void showTooManyPhotosAlert();
  // Starts loading what a source queued: after `delay` seconds the picking run starts; with the indicator
  // the user interface is locked and the busy wheel spins until the run ends.
  void startLoading(double delay, bool withIndicator);
  void pickingDone();

  // ---- Picking limits and the library picker (browse_view_controller_picking_limits.cpp and
  // browse_view_controller_library_picker.cpp) ----
  // A picture from the camera or a picker, taken into the queue when the tray, the queue and the pixel
  // budget have room (saved to the album when it comes from the camera and the user asked for that);
  // otherwise the refusal's alert is posted and nothing is queued.
  bool takePickedImage(gfx::ImagePtr image, bool fromCamera);
  // One limit alert at a time (3 tray, 4 count per picker, 5 pixels per picker); others are dropped.
  void alertForPicker(int code);
  bool alertingForPicker() const { return alertingForPicker_.load(); }
  int64_t totalPickingMemory() const { return totalPickingMemory_; }
  void setTotalPickingMemory(int64_t pixels) { totalPickingMemory_ = pixels; }
  // Presents the library picker over the parent controller.
  void openLibraryPicker();
  // The library the picker reads (the shared one unless set).
  void setPhotoLibrary(std::shared_ptr<media::PhotoLibrary> library) { assetLib_ = std::move(library); }
  std::shared_ptr<media::PhotoLibrary> photoLibrary() const {
    return assetLib_ ? assetLib_ : media::PhotoLibrary::shared();
  }
  const std::string& lastAlbumPID() const { return lastAlbumPID_; }
  double lastScrollOffsetY() const { return lastScrollOffsetY_; }
  void assetPhotoPickerControllerNeedsMaxPhotoAlert(AssetPhotoPickerController& picker) override;
  void assetPhotoPickerControllerDidCancel(AssetPhotoPickerController& picker) override;
  void assetPhotoPickerContollerDidFinishPickingMediaWithAssets(
      AssetPhotoPickerController& picker, const std::vector<LibraryPhotoAssetPtr>& assets) override;

  // ---- The tray's reports ----
  void contentSizeChangedScrollToBottom(gfx::Size size, bool scrollToBottom) override;
  void contentDeleted() override;
  void pickingThreadFinished() override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void showShakeTipWithDelay(double delay);

  // ---- State ----
  bool allowShaking() const { return allowShaking_; }
  void setAllowShaking(bool allow) { allowShaking_ = allow; }
  int lastRandomIndex() const { return lastRandomIndex_; }
  const std::shared_ptr<ShakingView>& shakingView() const { return shakingView_; }
  const std::shared_ptr<LayoutView>& layoutView() const { return layoutView_; }
  const std::shared_ptr<PhotoPickingView>& photoView() const { return photoView_; }
  const std::shared_ptr<PaperSelectionView>& paperView() const { return paperView_; }
  const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
  const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }

 private:
  std::shared_ptr<BrowseViewController> self();
  std::shared_ptr<ui::View> overlayHost() const;
  int photoCount() const;
  int templateCount() const;
  // Whether there are photos enough (two for PIP) and a layout for them; tells the user when not.
  bool checkPhotosForPages();
  void alert(int tag, const std::string& messageKey);
  // The menu pop-up shared by the paper and the source menu.
  void popUpMenu(const std::shared_ptr<ui::View>& menu, gfx::Point anchor);
  void closeMenu(std::function<void()> done);
  void removeMenu();
  void openLayoutPicker();

  std::weak_ptr<BrowseViewControllerDelegate> delegate_;
  std::weak_ptr<ui::ViewController> parentController_;
  std::shared_ptr<const PhotoSourceRegistry> sources_;
  std::shared_ptr<media::Pasteboard> pasteboard_;
  std::shared_ptr<TrayContents> trayContents_ = std::make_shared<TrayContents>();
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<BrowseView> browseView_;
  std::shared_ptr<LayoutView> layoutView_;
  std::shared_ptr<ShakingView> shakingView_;
  std::shared_ptr<ui::View> bgView_;
  std::shared_ptr<PhotoPickingView> photoView_;
  std::shared_ptr<PaperSelectionView> paperView_;
  gfx::AffineTransform transformSave_;
  bool menuClosing_ = false;
  bool offsetScroll_ = false;
  double targetYOffset_ = 0;
  gfx::Size targetSize_;
  bool allowShaking_ = true;
  int lastRandomIndex_ = -1;
  std::shared_ptr<ui::ActivityIndicatorView> indicator_;
  std::atomic<bool> alertingForPicker_{false};
  int64_t totalPickingMemory_ = 0;
  std::shared_ptr<media::PhotoLibrary> assetLib_;
  std::string lastAlbumPID_;
  double lastScrollOffsetY_ = 0;
};

}  // namespace quilt
