// What the photo tray holds, apart from any view: the photos gathered for the work being made (in tray
// order), the photo type they were loaded for and the paper chosen for them. The tray's view shows it; the
// editor reads it to save, render and restore the work.
//
// Every change of the contents goes through the methods here, and each change of the photos is told to
// the observer (the view that shows them) after it is made. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <tl/expected.hpp>

#include "foundation/change_stamp.h"
#include "foundation/enum_names.h"
#include "platform/core/value.h"
#include "platform/graphics/image.h"
#include "tray/photo_node.h"

namespace quilt {

// What the view showing the photos hears of their changes, just after each.
class TrayContentsObserver {
 public:
  virtual ~TrayContentsObserver() = default;
  // Every photo was replaced (setPhotos, unarchive).
  virtual void trayPhotosReplaced() = 0;
  // A photo joined the end of the tray, at index.
  virtual void trayPhotoAdded(int index) = 0;
  // A new photo took the place of the one at index.
  virtual void trayPhotoReplaced(int index) = 0;
  // The photo at index left the tray; the ones after it moved up by one.
  virtual void trayPhotoRemoved(int index) = 0;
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

class TrayContents {
 public:
  // The observer removes itself before it goes away.
  void setObserver(TrayContentsObserver* observer) { observer_ = observer; }
  void removeObserver(const TrayContentsObserver* observer) {
    if (observer_ == observer) observer_ = nullptr;
  }

  // Changes with every change of the photos or the types, made through the methods here.
  uint64_t changeStamp() const { return stamp_.value(); }

  // ---- The photos ----
  const std::vector<std::shared_ptr<PhotoNode>>& photos() const { return photos_; }
  int getPhotoCount() const { return static_cast<int>(photos_.size()); }
  bool hasPhoto() const { return !photos_.empty(); }
  // The working images in tray order.
  std::vector<gfx::ImagePtr> getImages() const;
  // Some photo has no copy on disk any more (never for an empty tray).
  bool hasPhotoWithoutOriginal() const;

  void setPhotos(std::vector<std::shared_ptr<PhotoNode>> photos);
  void addPhoto(std::shared_ptr<PhotoNode> photo);
  // Removes the photo and its copy on disk; an index outside the tray changes nothing.
  void removePhotoAt(int index);
  // A photo taken on the Edit stage: appended for a negative index (or one past the photos), else in
  // place of the photo there, whose copy is removed.
  tl::expected<ImportedImage, std::string> importImageAtIndex(const gfx::ImagePtr& image, int index);

  // ---- The types ----
  // The photo type of the last picking run (or of the restored archive, or as set for a work made
  // without a run).
  std::optional<PhotoType> photoType() const { return photoType_; }
  void setPhotoType(std::optional<PhotoType> photoType) {
    photoType_ = photoType;
    stamp_.touch();
  }
  // Nothing until a paper is chosen.
  std::optional<PaperType> paperType() const { return paperType_; }
  void setPaperType(std::optional<PaperType> paperType) {
    paperType_ = paperType;
    stamp_.touch();
  }
  WallpaperSubType paperSubType() const { return paperSubType_; }
  void setPaperSubType(WallpaperSubType subType) {
    paperSubType_ = subType;
    stamp_.touch();
  }

  // ---- Archive ----
  // archiveTraySnapshot of snapshot().
  tl::expected<core::Data, std::string> archive() const;
  TraySnapshot snapshot() const;
  // Replaces the contents with the archived ones. An archive that cannot be read changes nothing and says
  // why.
  tl::expected<void, std::string> unarchive(std::span<const uint8_t> data);
  // The checks unarchive makes before it decodes a photo: the archive reads, holds no more photos than a
  // tray does, and their images (as their PNG headers say) fit in archivedPixelBudget(). Nothing is decoded.
  static tl::expected<void, std::string> checkArchive(std::span<const uint8_t> data);
  // The most pixels a tray this program wrote keeps: the largest full tray of any photo type, each photo
  // at its type's pick edge (or the sample works' photo size, for their types) with a thumbnail at the
  // largest archived edge.
  static int64_t archivedPixelBudget();

 private:
  std::vector<std::shared_ptr<PhotoNode>> photos_;
  std::optional<PhotoType> photoType_;
  std::optional<PaperType> paperType_;
  WallpaperSubType paperSubType_ = WallpaperSubType::IPad;
  ChangeStamp stamp_;
  TrayContentsObserver* observer_ = nullptr;
};

}  // namespace quilt
