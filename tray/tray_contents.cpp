#include "tray/tray_contents.h"

#include <algorithm>
#include <utility>

#include "foundation/app_values.h"
#include "foundation/paper_styles.h"
#include "platform/core/keyed_archive.h"
#include "platform/core/log.h"
#include "tray/photo_loading.h"

namespace quilt {

namespace {

// The tray's archives hold only its photos as objects.
const core::ArchiveClassRegistry& trayRegistry() {
  static const core::ArchiveClassRegistry* registry = [] {
    auto* r = new core::ArchiveClassRegistry();
    r->add<PhotoNode>("PhotoNode");
    return r;
  }();
  return *registry;
}

// A tray never holds more photos than the largest photo type allows; an archive with more is damaged.
constexpr size_t kMaxArchivedPhotos = 64;

template <typename E>
std::optional<E> decodeName(const core::KeyedUnarchiver& unarchiver, const std::string& key) {
  if (!unarchiver.containsValueForKey(key)) return std::nullopt;
  auto name = unarchiver.decodeString(key);
  if (!name) {
    core::log("TrayContents: %s", name.error().c_str());
    return std::nullopt;
  }
  return enumFromName<E>(*name);
}

}  // namespace

// ---- The photos ----

std::vector<gfx::ImagePtr> TrayContents::getImages() const {
  std::vector<gfx::ImagePtr> images;
  images.reserve(photos_.size());
  for (const auto& photo : photos_) images.push_back(photo->image());
  return images;
}

bool TrayContents::hasPhotoWithoutOriginal() const {
  return std::any_of(photos_.begin(), photos_.end(), [](const auto& photo) { return !photo->hasOriginal(); });
}

void TrayContents::setPhotos(std::vector<std::shared_ptr<PhotoNode>> photos) {
  photos_ = std::move(photos);
  if (observer_) observer_->trayPhotosReplaced();
}

void TrayContents::addPhoto(std::shared_ptr<PhotoNode> photo) {
  photos_.push_back(std::move(photo));
  if (observer_) observer_->trayPhotoAdded(getPhotoCount() - 1);
}

void TrayContents::removePhotoAt(int index) {
  if (index < 0 || index >= getPhotoCount()) return;
  photos_[static_cast<size_t>(index)]->removeCopy();
  photos_.erase(photos_.begin() + index);
  if (observer_) observer_->trayPhotoRemoved(index);
}

tl::expected<ImportedImage, std::string> TrayContents::importImageAtIndex(const gfx::ImagePtr& image,
                                                                          int index) {
  auto loaded = loadImage(image, photoType_.value_or(PhotoType::Multi), isRetinaDisplay());
  if (!loaded) return tl::unexpected(loaded.error());
  auto photo = std::make_shared<PhotoNode>(loaded->image, loaded->thumb, loaded->fileName);
  if (index < 0 || index >= getPhotoCount()) {
    addPhoto(photo);
    return ImportedImage{photo->image(), getPhotoCount() - 1};
  }
  // The replaced photo's copy would be left behind with nothing referring to it.
  photos_[static_cast<size_t>(index)]->removeCopy();
  photos_[static_cast<size_t>(index)] = photo;
  if (observer_) observer_->trayPhotoReplaced(index);
  return ImportedImage{photo->image(), index};
}

// ---- Archive ----

tl::expected<core::Data, std::string> TrayContents::archive() const {
  core::KeyedArchiver archiver;
  if (photoType_) archiver.encodeString("photoType", enumName(*photoType_));
  if (paperType_) archiver.encodeString("paperType", enumName(*paperType_));
  if (photoType_ == PhotoType::Wallpaper) archiver.encodeString("paperSubType", enumName(paperSubType_));
  archiver.encodeObjectArray("photos", photos_);
  return archiver.archivedData();
}

tl::expected<void, std::string> TrayContents::unarchive(std::span<const uint8_t> data) {
  auto archive = core::KeyedUnarchiver::open(data, trayRegistry());
  if (!archive) return tl::unexpected(archive.error());
  auto photos = archive->decodeObjectArray<PhotoNode>("photos");
  if (!photos) return tl::unexpected(photos.error());
  if (photos->size() > kMaxArchivedPhotos)
    return tl::unexpected("photos: " + std::to_string(photos->size()) + " photos, more than a tray holds");

  photoType_ = decodeName<PhotoType>(*archive, "photoType");
  paperType_ = decodeName<PaperType>(*archive, "paperType");
  if (photoType_ == PhotoType::Wallpaper) {
    // An unknown device reads as the device this runs on.
    paperSubType_ = decodeName<WallpaperSubType>(*archive, "paperSubType")
                        .value_or(defaultWallpaperSubType(PhotoType::Wallpaper));
  }
  setPhotos(std::move(*photos));
  return {};
}

}  // namespace quilt
