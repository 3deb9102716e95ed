// The photo tray of the Shake stage: the tray's photos (TrayContents, tray/tray_contents.h) shown as a grid
// of thumbnails, with the pick queue the photo sources fill and the picking thread that loads it.
//
// A picking run loads every queued entry, oldest first, on one worker thread: each becomes a PhotoNode
// (working image, thumbnail, full-size copy in Documents/local/current) that is handed to the main thread,
// added to the contents and shown as it arrives. Entries added while a run loads are loaded by the same
// run. Touching a thumbnail offers to delete it (or all).
//
// Subview i is always the ThumbView of contents()->photos()[i]. Main thread only, except where said.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/enum_names.h"
#include "platform/media/photo_album.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/view.h"
#include "tray/photo_loading.h"
#include "tray/pick_queue.h"
#include "tray/tray_contents.h"

namespace quilt {

class ThumbView;

// What the tray reports to its controller, on the main thread.
class BrowseViewDelegate {
 public:
  virtual ~BrowseViewDelegate() = default;
  // After a photo was added (scrollToBottom) or photos were deleted, and after a restore.
  virtual void contentSizeChangedScrollToBottom(gfx::Size size, bool scrollToBottom) = 0;
  virtual void contentDeleted() = 0;
  // At the end of every picking run.
  virtual void pickingThreadFinished() = 0;
};

class BrowseView : public ui::View, public ui::AlertViewDelegate, private TrayContentsObserver {
 public:
  static constexpr int kDeleteAlertTag = 1;
  static constexpr int kAlbumFailedAlertTag = 8;
  static constexpr int kLoadFailedAlertTag = 9;

  // Shows the contents given (new, empty ones unless given), with their photos' thumbnails already there.
  BrowseView(const gfx::Rect& frame, std::shared_ptr<TrayContents> contents);
  static std::shared_ptr<BrowseView> initWithFrame(
      const gfx::Rect& frame, std::shared_ptr<TrayContents> contents = std::make_shared<TrayContents>());
  ~BrowseView() override;

  const std::shared_ptr<TrayContents>& contents() const { return contents_; }

  std::shared_ptr<BrowseViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<BrowseViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // ---- The pick queue (the photo sources) ----
  // `name`: how the user knows the file, when not by its path's name.
  void addFilePickingSaveToAlbum(const std::string& path, bool saveToAlbum, const std::string& name = "");
  void addURLPicking(const std::string& url);
  void addImagePickingSaveToAlbum(gfx::ImagePtr image, bool saveToAlbum);
  void addAssetPickingSaveToAlbum(std::shared_ptr<const LibraryAsset> asset, bool saveToAlbum);
  // Drops the entries not yet being loaded.
  void cancelPicking();
  // The alert that lists the photos that could not be loaded (each "name: reason").
  static void showLoadFailedAlert(const std::vector<PhotoLoadFailure>& failures);
  // Starts a picking run for the queued entries; while one runs, the entries join it.
  void doPickingThreadForPhotoTypeSinglePicking(PhotoType photoType, bool singlePicking);

  // ---- Questions ----
  int getPickingCount() const;
  // The photos and the entries waiting to be loaded.
  int getTotalCount() const;
  bool threadRunning() const { return threadRunning_; }
  // Photo-album saves started and not yet completed.
  int saveCount() const;
  void setSaveCount(int count);

  // The album the "save to album" entries go to (the system's unless set).
  void setPhotoAlbum(std::shared_ptr<media::PhotoAlbum> album) { album_ = std::move(album); }

  // ---- Touches and the deletion question ----
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  struct Picking;

  std::shared_ptr<ThumbView> thumbAt(int index) const;
  std::shared_ptr<ThumbView> addThumbnail(const std::shared_ptr<PhotoNode>& photo, int cell);
  void layOutTray(bool scrollToBottom);

  // The thumbnails follow the contents; a replaced tray is laid out and its size reported.
  void trayPhotosReplaced() override;
  void trayPhotoAdded(int index) override;
  void trayPhotoReplaced(int index) override;
  void trayPhotoRemoved(int index) override;

  // Picking run (browse_view_picking.cpp).
  void startPickingThread();
  void refreshPicking(const std::shared_ptr<PhotoNode>& photo);
  void pickingFailed(PhotoLoadFailure failure);
  void endPickingThread();
  void imageDidFinishSavingWithError(const std::optional<std::string>& error);

  // Deletion (browse_view_deletion.cpp).
  void changeHit(int hit);
  void deleteTimerExpired();
  void deleteAnimationDidStop(const std::shared_ptr<ThumbView>& thumb);
  void deleteAllAnimationDidStop(int count);
  void moveAnimationDidStop();

  std::weak_ptr<BrowseViewDelegate> delegate_;
  std::shared_ptr<TrayContents> contents_;
  std::shared_ptr<Picking> picking_;
  int curHit_ = -1;
  int delHit_ = -1;
  bool singlePicking_ = false;
  bool threadRunning_ = false;
  std::vector<PhotoLoadFailure> runFailures_;
  bool albumAlertShowing_ = false;  // one alert for saves failing together
  std::shared_ptr<media::PhotoAlbum> album_;
};

}  // namespace quilt
