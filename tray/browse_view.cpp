#include "tray/browse_view.h"

#include <algorithm>
#include <utility>

#include "foundation/app_values.h"
#include "foundation/enum_values.h"
#include "foundation/paper_styles.h"
#include "platform/core/log.h"
#include "platform/ui/animations.h"
#include "tray/browse_view_picking.h"
#include "tray/photo_loading.h"
#include "tray/thumb_view.h"
#include "tray/tray_grid.h"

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

// Counts and sizes against the limits before anything is decoded: an archive of a few kilobytes may list
// thousands of photos sharing one image, which would take gigabytes once decoded.
tl::expected<void, std::string> checkArchivedPhotos(const core::KeyedUnarchiver& archive) {
  auto photos = archive.objectReadersInArray("photos", kMaxArchivedPhotos);
  if (!photos) return tl::unexpected(photos.error());
  const int64_t budget = BrowseView::archivedPixelBudget();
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

template <typename E>
std::optional<E> decodeName(const core::KeyedUnarchiver& unarchiver, const std::string& key) {
  if (!unarchiver.containsValueForKey(key)) return std::nullopt;
  auto name = unarchiver.decodeString(key);
  if (!name) {
    core::log("BrowseView: %s", name.error().c_str());
    return std::nullopt;
  }
  return enumFromName<E>(*name);
}

}  // namespace

BrowseView::BrowseView(const gfx::Rect& frame) : ui::View(frame), picking_(std::make_shared<Picking>()) {
  setBackgroundColor(gfx::Color::clear());
  setMultipleTouchEnabled(false);
}

std::shared_ptr<BrowseView> BrowseView::initWithFrame(const gfx::Rect& frame) {
  return std::make_shared<BrowseView>(frame);
}

BrowseView::~BrowseView() {
  // A run still loading stops after the entry in hand; what it would have shown has nowhere to go.
  picking_->abandoned = true;
}

// ---- Archive ----

namespace {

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

tl::expected<core::Data, std::string> BrowseView::archive() const {
  return archiveTraySnapshot(snapshot());
}

TraySnapshot BrowseView::snapshot() const {
  TraySnapshot tray{photoType_, paperType_, paperSubType_, {}};
  tray.photos.reserve(photos_.size());
  for (const auto& photo : photos_) tray.photos.push_back(std::make_shared<const PhotoNode>(*photo));
  return tray;
}

int64_t BrowseView::archivedPixelBudget() {
  int64_t budget = 0;
  for (const PhotoType type : allEnumValues<PhotoType>()) {
    const int64_t edge = pickImageEdgeForPhotoType(type);
    const int64_t thumbEdge = PhotoNode::kMaxArchivedThumbEdge;
    budget = std::max(budget, maxPhotoCountForPhotoType(type) * (edge * edge + thumbEdge * thumbEdge));
  }
  return budget;
}

tl::expected<void, std::string> BrowseView::checkArchive(std::span<const uint8_t> data) {
  auto archive = core::KeyedUnarchiver::open(data, trayRegistry());
  if (!archive) return tl::unexpected(archive.error());
  return checkArchivedPhotos(*archive);
}

tl::expected<void, std::string> BrowseView::unarchive(std::span<const uint8_t> data) {
  auto archive = core::KeyedUnarchiver::open(data, trayRegistry());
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
  layOutTray(false);
  return {};
}

// ---- The pick queue ----

void BrowseView::addFilePickingSaveToAlbum(const std::string& path, bool saveToAlbum) {
  picking_->queue.add(FilePick{path, saveToAlbum});
}

void BrowseView::addURLPicking(const std::string& url) {
  picking_->queue.add(URLPick{url});
}

void BrowseView::addImagePickingSaveToAlbum(gfx::ImagePtr image, bool saveToAlbum) {
  picking_->queue.add(ImagePick{std::move(image), saveToAlbum});
}

void BrowseView::addAssetPickingSaveToAlbum(std::shared_ptr<const LibraryAsset> asset, bool saveToAlbum) {
  // The album flag does not apply to a photo that already is in the library.
  (void)saveToAlbum;
  picking_->queue.add(AssetPick{std::move(asset)});
}

void BrowseView::cancelPicking() {
  picking_->queue.cancel();
}

// ---- Questions ----

int BrowseView::getPickingCount() const {
  return static_cast<int>(picking_->queue.count());
}

int BrowseView::getPhotoCount() const {
  return static_cast<int>(photos_.size());
}

int BrowseView::getTotalCount() const {
  return getPhotoCount() + getPickingCount();
}

std::vector<gfx::ImagePtr> BrowseView::getImages() const {
  std::vector<gfx::ImagePtr> images;
  images.reserve(photos_.size());
  for (const auto& photo : photos_) images.push_back(photo->image());
  return images;
}

bool BrowseView::hasPhotoWithoutOriginal() const {
  return std::any_of(photos_.begin(), photos_.end(), [](const auto& photo) { return !photo->hasOriginal(); });
}

int BrowseView::saveCount() const {
  return picking_->saveCount.load();
}

void BrowseView::setSaveCount(int count) {
  picking_->saveCount = count;
}

tl::expected<ImportedImage, std::string> BrowseView::importImageAtIndex(const gfx::ImagePtr& image,
                                                                        int index) {
  auto loaded = loadImage(image, photoType_.value_or(PhotoType::Multi), isRetinaDisplay());
  if (!loaded) return tl::unexpected(loaded.error());
  auto photo = std::make_shared<PhotoNode>(loaded->image, loaded->thumb, loaded->fileName);
  if (index < 0 || index >= getPhotoCount()) {
    photos_.push_back(photo);
    index = getPhotoCount() - 1;
    addThumbnail(photo, index);
  } else {
    // The replaced photo's copy would be left behind with nothing referring to it.
    photos_[static_cast<size_t>(index)]->removeCopy();
    photos_[static_cast<size_t>(index)] = photo;
    if (auto thumb = thumbAt(index)) thumb->setImage(photo->thumb());
  }
  return ImportedImage{photo->image(), index};
}

// ---- Fields and thumbnails ----

void BrowseView::setPhotos(std::vector<std::shared_ptr<PhotoNode>> photos) {
  for (const auto& view : std::vector(subviews())) view->removeFromSuperview();
  photos_ = std::move(photos);
  for (size_t i = 0; i < photos_.size(); ++i) addThumbnail(photos_[i], static_cast<int>(i));
  curHit_ = delHit_ = -1;
}

std::shared_ptr<ThumbView> BrowseView::thumbAt(int index) const {
  if (index < 0 || index >= static_cast<int>(subviews().size())) return nullptr;
  return std::dynamic_pointer_cast<ThumbView>(subviews()[static_cast<size_t>(index)]);
}

std::shared_ptr<ThumbView> BrowseView::addThumbnail(const std::shared_ptr<PhotoNode>& photo, int cell) {
  auto thumb = std::make_shared<ThumbView>(thumbnailCellFrame(cell));
  thumb->setImage(photo->thumb());
  addSubview(thumb);
  return thumb;
}

void BrowseView::layOutTray(bool scrollToBottom) {
  setFrame(trayFrameForPhotoCount(getPhotoCount()));
  if (auto d = delegate()) d->contentSizeChangedScrollToBottom(frame().size, scrollToBottom);
}

}  // namespace quilt
