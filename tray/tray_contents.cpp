#include "tray/tray_contents.h"

#include <algorithm>
#include <utility>

#include "foundation/app_values.h"
#include "foundation/enum_values.h"
#include "foundation/paper_styles.h"
#include "platform/core/keyed_archive.h"
#include "platform/core/log.h"
#include "tray/photo_loading.h"
#include "tray/sample_work_photos.h"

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

// The tray's archive holds no array but its photos: a longer one is refused as the file is read, before
// the reader builds a value for each entry.
core::ArchiveResult<core::KeyedUnarchiver> openTrayArchive(std::span<const uint8_t> data) {
  core::UnarchiveLimits limits;
  limits.maxArrayCount = kMaxArchivedPhotos;
  return core::KeyedUnarchiver::open(data, trayRegistry(), limits);
}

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
  stamp_.touch();
  photos_ = std::move(photos);
  if (observer_) observer_->trayPhotosReplaced();
}

void TrayContents::addPhoto(std::shared_ptr<PhotoNode> photo) {
  stamp_.touch();
  photos_.push_back(std::move(photo));
  if (observer_) observer_->trayPhotoAdded(getPhotoCount() - 1);
}

void TrayContents::removePhotoAt(int index) {
  stamp_.touch();
  if (index < 0 || index >= getPhotoCount()) return;
  photos_[static_cast<size_t>(index)]->removeCopy();
  photos_.erase(photos_.begin() + index);
  if (observer_) observer_->trayPhotoRemoved(index);
}

tl::expected<ImportedImage, std::string> TrayContents::importImageAtIndex(const gfx::ImagePtr& image,
                                                                          int index) {
  stamp_.touch();
  auto loaded = loadImage(image, photoType_.value_or(PhotoType::Multi), isRetinaDisplay());
  if (!loaded) return tl::unexpected(describePhotoLoadFailure(loaded.error()));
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

namespace {

// Counts and sizes against the limits before anything is decoded: an archive of a few kilobytes may list
// thousands of photos sharing one image, which would take gigabytes once decoded.
tl::expected<void, std::string> checkArchivedPhotos(const core::KeyedUnarchiver& archive) {
  auto photos = archive.objectReadersInArray("photos", kMaxArchivedPhotos);
  if (!photos) return tl::unexpected(photos.error());
  const int64_t budget = TrayContents::archivedPixelBudget();
  int64_t pixels = 0;
  for (const auto& photo : *photos) {
    auto taken = PhotoNode::archivedPixels(photo);
    if (!taken) return tl::unexpected(taken.error());
    pixels += *taken;
    if (pixels > budget)
      return tl::unexpected("photos: " + std::to_string(photos->size()) + " photos of more than " +
                            std::to_string(budget) + " pixels, more than a tray holds");
  }
  return {};
}

// A photo archived with its PNG data from a given source.
class PhotoWithPNGs : public core::Archivable {
 public:
  PhotoWithPNGs(const PhotoNode& photo, const PhotoNode::PNGSource& png) : photo_(photo), png_(png) {}
  std::string archiveClassName() const override { return photo_.archiveClassName(); }
  void encode(core::KeyedArchiver& archiver) const override { photo_.encodeWith(archiver, png_); }

 private:
  const PhotoNode& photo_;
  const PhotoNode::PNGSource& png_;
};

}  // namespace

tl::expected<core::Data, std::string> archiveTraySnapshot(const TraySnapshot& tray,
                                                          const PhotoNode::PNGSource& png) {
  core::KeyedArchiver archiver;
  if (tray.photoType) archiver.encodeString("photoType", enumName(*tray.photoType));
  if (tray.paperType) archiver.encodeString("paperType", enumName(*tray.paperType));
  if (tray.photoType == PhotoType::Wallpaper)
    archiver.encodeString("paperSubType", enumName(tray.paperSubType));
  if (png) {
    std::vector<std::shared_ptr<const PhotoWithPNGs>> photos;
    photos.reserve(tray.photos.size());
    for (const auto& photo : tray.photos)
      photos.push_back(std::make_shared<const PhotoWithPNGs>(*photo, png));
    archiver.encodeObjectArray("photos", photos);
  } else {
    archiver.encodeObjectArray("photos", tray.photos);
  }
  return archiver.archivedData();
}

tl::expected<core::Data, std::string> TrayContents::archive() const {
  return archiveTraySnapshot(snapshot());
}

TraySnapshot TrayContents::snapshot() const {
  TraySnapshot tray{photoType_, paperType_, paperSubType_, {}};
  tray.photos.reserve(photos_.size());
  for (const auto& photo : photos_) tray.photos.push_back(std::make_shared<const PhotoNode>(*photo));
  return tray;
}

int64_t TrayContents::archivedPixelBudget() {
  // A work's tray holds photos of its one photo type: at most the type's count, each working image at most
  // the type's pick edge square, or the size of the sample works' photos for the types they use, each
  // thumbnail at most the largest archived edge square. The largest such tray of any type is the budget
  // (a Multi or Wide tray of twelve sample-size photos: about 10.5 million pixels, 42 MB decoded); more
  // pixels were never written by this program.
  constexpr int64_t kThumbPixels =
      int64_t{PhotoNode::kMaxArchivedThumbEdge} * PhotoNode::kMaxArchivedThumbEdge;
  int64_t budget = 0;
  for (const PhotoType type : allEnumValues<PhotoType>()) {
    const int64_t edge = pickImageEdgeForPhotoType(type);
    int64_t image = edge * edge;
    if (sampleWorksUsePhotoType(type))
      image = std::max(image, int64_t{kSamplePhotoWidth} * kSamplePhotoHeight);
    budget = std::max(budget, maxPhotoCountForPhotoType(type) * (image + kThumbPixels));
  }
  return budget;
}

tl::expected<void, std::string> TrayContents::checkArchive(std::span<const uint8_t> data) {
  auto archive = openTrayArchive(data);
  if (!archive) return tl::unexpected(archive.error());
  return checkArchivedPhotos(*archive);
}

tl::expected<void, std::string> TrayContents::unarchive(std::span<const uint8_t> data) {
  auto archive = openTrayArchive(data);
  if (!archive) return tl::unexpected(archive.error());
  if (auto checked = checkArchivedPhotos(*archive); !checked) return checked;
  auto photos = archive->decodeObjectArray<PhotoNode>("photos", kMaxArchivedPhotos);
  if (!photos) return tl::unexpected(photos.error());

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
