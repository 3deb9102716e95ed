#include "tray/browse_view.h"

#include <utility>

#include "tray/browse_view_picking.h"
#include "tray/thumb_view.h"
#include "tray/tray_grid.h"

namespace quilt {

BrowseView::BrowseView(const gfx::Rect& frame, std::shared_ptr<TrayContents> contents)
    : ui::View(frame), contents_(std::move(contents)), picking_(std::make_shared<Picking>()) {
  setBackgroundColor(gfx::Color::clear());
  setMultipleTouchEnabled(false);
  contents_->setObserver(this);
  for (int i = 0; i < contents_->getPhotoCount(); ++i) trayPhotoAdded(i);
}

std::shared_ptr<BrowseView> BrowseView::initWithFrame(const gfx::Rect& frame,
                                                      std::shared_ptr<TrayContents> contents) {
  return std::make_shared<BrowseView>(frame, std::move(contents));
}

BrowseView::~BrowseView() {
  // A run still loading stops after the entry in hand; what it would have shown has nowhere to go.
  picking_->abandoned = true;
  contents_->removeObserver(this);
}

// ---- The pick queue ----

void BrowseView::addFilePickingSaveToAlbum(const std::string& path, bool saveToAlbum,
                                           const std::string& name) {
  picking_->queue.add(FilePick{path, saveToAlbum, name});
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

int BrowseView::getTotalCount() const {
  return contents_->getPhotoCount() + getPickingCount();
}

int BrowseView::saveCount() const {
  return picking_->saveCount.load();
}

void BrowseView::setSaveCount(int count) {
  picking_->saveCount = count;
}

// ---- Thumbnails ----

void BrowseView::trayPhotosReplaced() {
  for (const auto& view : std::vector(subviews())) view->removeFromSuperview();
  const auto& photos = contents_->photos();
  for (size_t i = 0; i < photos.size(); ++i) addThumbnail(photos[i], static_cast<int>(i));
  curHit_ = delHit_ = -1;
  layOutTray(false);
}

void BrowseView::trayPhotoAdded(int index) {
  addThumbnail(contents_->photos()[static_cast<size_t>(index)], index);
}

void BrowseView::trayPhotoReplaced(int index) {
  if (auto thumb = thumbAt(index)) thumb->setImage(contents_->photos()[static_cast<size_t>(index)]->thumb());
}

void BrowseView::trayPhotoRemoved(int index) {
  if (auto thumb = thumbAt(index)) thumb->removeFromSuperview();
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
  setFrame(trayFrameForPhotoCount(contents_->getPhotoCount()));
  if (auto d = delegate()) d->contentSizeChangedScrollToBottom(frame().size, scrollToBottom);
}

}  // namespace quilt
