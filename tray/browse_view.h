// The photo tray of the Shake stage: the photos gathered for the work being made, shown as a grid of
// thumbnails, with the pick queue the photo sources fill and the picking thread that loads it.
//
// A picking run loads every queued entry, oldest first, on one worker thread: each becomes a PhotoNode
// (working image, thumbnail, full-size copy in Documents/local/current) that is handed to the main thread
// and shown as it arrives. Entries added while a run loads are loaded by the same run. Touching a
// thumbnail offers to delete it (or all). The tray archives itself for the saved state of the work.
//
// Subview i is always the ThumbView of photos()[i]. Main thread only, except where said.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <tl/expected.hpp>

#include "foundation/enum_names.h"
#include "platform/core/value.h"
#include "platform/media/photo_album.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/view.h"
#include "tray/photo_node.h"
#include "tray/pick_queue.h"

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

// The photo stored by importImageAtIndex: its working image and its index in the tray.
struct ImportedImage {
  gfx::ImagePtr image;
  int index = -1;
};

// The tray as it is archived, taken on the main thread and archived on any thread: its photos are copies
// that share their images (which never change), never a copy of their pixels.
struct TraySnapshot {
  std::optional<PhotoType> photoType;
  std::optional<PaperType> paperType;
  WallpaperSubType paperSubType = WallpaperSubType::IPad;
  std::vector<std::shared_ptr<const PhotoNode>> photos;
};
// Keys "photoType", "paperType", "paperSubType" (only for Wallpaper), stored by name, and "photos". The
// photos' PNG data comes from `png` when given (see PhotoNode::encodeWith).
tl::expected<core::Data, std::string> archiveTraySnapshot(const TraySnapshot& tray,
                                                          const PhotoNode::PNGSource& png = nullptr);

class BrowseView : public ui::View, public ui::AlertViewDelegate {
 public:
  static constexpr int kDeleteAlertTag = 1;
  static constexpr int kAlbumFailedAlertTag = 8;
  static constexpr int kLoadFailedAlertTag = 9;

  explicit BrowseView(const gfx::Rect& frame);
  static std::shared_ptr<BrowseView> initWithFrame(const gfx::Rect& frame);
  ~BrowseView() override;

  std::shared_ptr<BrowseViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<BrowseViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // ---- Archive ----
  // archiveTraySnapshot of snapshot().
  tl::expected<core::Data, std::string> archive() const;
  TraySnapshot snapshot() const;
  // Replaces the tray's photos with the archived ones, shows their thumbnails, sets the tray's frame and
  // reports the new size. An archive that cannot be read changes nothing and says why.
  tl::expected<void, std::string> unarchive(std::span<const uint8_t> data);
  // The checks unarchive makes before it decodes a photo: the archive reads, holds no more photos than a
  // tray does, and their images (as their PNG headers say) fit in archivedPixelBudget(). Nothing is decoded.
  static tl::expected<void, std::string> checkArchive(std::span<const uint8_t> data);
  // The most pixels a tray keeps: the largest full tray of any photo type, each photo at its type's pick
  // edge with a thumbnail at the largest archived edge.
  static int64_t archivedPixelBudget();

  // ---- The pick queue (the photo sources) ----
  void addFilePickingSaveToAlbum(const std::string& path, bool saveToAlbum);
  void addURLPicking(const std::string& url);
  void addImagePickingSaveToAlbum(gfx::ImagePtr image, bool saveToAlbum);
  void addAssetPickingSaveToAlbum(std::shared_ptr<const LibraryAsset> asset, bool saveToAlbum);
  // Drops the entries not yet being loaded.
  void cancelPicking();
  // The alert that lists the photos that could not be loaded (each "name: reason").
  static void showLoadFailedAlert(const std::vector<std::string>& failures);
  // Starts a picking run for the queued entries; while one runs, the entries join it.
  void doPickingThreadForPhotoTypeSinglePicking(PhotoType photoType, bool singlePicking);

  // ---- Questions ----
  int getPickingCount() const;
  int getPhotoCount() const;
  int getTotalCount() const;
  // The working images in tray order.
  std::vector<gfx::ImagePtr> getImages() const;
  bool hasPhoto() const { return getPhotoCount() > 0; }
  // Some photo has no copy on disk any more (never for an empty tray).
  bool hasPhotoWithoutOriginal() const;

  // A photo taken on the Edit stage: appended for a negative index (or one past the photos), else in
  // place of the photo there, whose copy is removed.
  tl::expected<ImportedImage, std::string> importImageAtIndex(const gfx::ImagePtr& image, int index);

  // ---- Fields ----
  const std::vector<std::shared_ptr<PhotoNode>>& photos() const { return photos_; }
  void setPhotos(std::vector<std::shared_ptr<PhotoNode>> photos);
  // The photo type of the last run (or of the restored archive, or as set for a work made without a run).
  std::optional<PhotoType> photoType() const { return photoType_; }
  void setPhotoType(std::optional<PhotoType> photoType) { photoType_ = photoType; }
  // Nothing until a paper is chosen.
  std::optional<PaperType> paperType() const { return paperType_; }
  void setPaperType(std::optional<PaperType> paperType) { paperType_ = paperType; }
  WallpaperSubType paperSubType() const { return paperSubType_; }
  void setPaperSubType(WallpaperSubType subType) { paperSubType_ = subType; }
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

  // Picking run (browse_view_picking.cpp).
  void startPickingThread();
  void refreshPicking(const std::shared_ptr<PhotoNode>& photo);
  void pickingFailed(std::string message);
  void endPickingThread();
  void imageDidFinishSavingWithError(const std::optional<std::string>& error);

  // Deletion (browse_view_deletion.cpp).
  void changeHit(int hit);
  void deleteTimerExpired();
  void deleteAnimationDidStop(const std::shared_ptr<ThumbView>& thumb);
  void deleteAllAnimationDidStop(int count);
  void moveAnimationDidStop();
  void removePhotoAt(int index);

  std::weak_ptr<BrowseViewDelegate> delegate_;
  std::vector<std::shared_ptr<PhotoNode>> photos_;
  std::shared_ptr<Picking> picking_;
  std::optional<PhotoType> photoType_;
  std::optional<PaperType> paperType_;
  WallpaperSubType paperSubType_ = WallpaperSubType::IPad;
  int curHit_ = -1;
  int delHit_ = -1;
  bool singlePicking_ = false;
  bool threadRunning_ = false;
  std::vector<std::string> runFailures_;
  bool albumAlertShowing_ = false;  // one alert for saves failing together
  std::shared_ptr<media::PhotoAlbum> album_;
};

}  // namespace quilt
