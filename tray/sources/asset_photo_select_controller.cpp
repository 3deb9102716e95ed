#include "tray/sources/asset_photo_select_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/device_checks.h"
#include "foundation/ui/bar_items.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/ui/navigation_controller.h"

namespace quilt {

namespace {

constexpr double kBarHeight = 44;
constexpr double kLastRowExtra = 4;

}  // namespace

std::shared_ptr<AssetPhotoSelectController> AssetPhotoSelectController::initWithLibrary(
    std::shared_ptr<media::PhotoLibrary> library) {
  return std::make_shared<AssetPhotoSelectController>(std::move(library));
}

AssetPhotoSelectController::AssetPhotoSelectController(std::shared_ptr<media::PhotoLibrary> library)
    : library_(std::move(library)) {}

AssetPhotoSelectController::~AssetPhotoSelectController() {
  // Loads not yet started are dropped; running ones find their buttons gone.
  if (queue_) queue_->cancel();
  if (listing_) listing_->cancel();
}

std::shared_ptr<AssetPhotoSelectController> AssetPhotoSelectController::self() {
  return std::static_pointer_cast<AssetPhotoSelectController>(shared_from_this());
}

void AssetPhotoSelectController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  makeTableView();
  setTitle(group_.album.name);
  std::weak_ptr<AssetPhotoSelectController> weak = self();
  navigationItem()->setLeftBarButtonItem(imageBarItem("AssetList.png", 0, [weak](ui::BarButtonItem&) {
    if (auto controller = weak.lock()) controller->back();
  }));
  navigationItem()->setRightBarButtonItem(
      systemBarItem(ui::BarButtonSystemItem::Done, 0, [weak](ui::BarButtonItem&) {
        if (auto controller = weak.lock()) controller->done();
      }));
  selects_.clear();
}

void AssetPhotoSelectController::makeTableView() {
  photosPerLine_ = 4;
  gfx::Size size = view()->bounds().size;
  if (landscape_) {
    std::swap(size.width, size.height);
    size.height += 12;
    photosPerLine_ = isTallPhone() ? 7 : 6;
  }
  tableView_ = std::make_shared<ui::TableView>(gfx::Rect{0, 0, size.width, size.height - kBarHeight},
                                               ui::TableViewStyle::Plain);
  tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self()));
  tableView_->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self()));
  tableView_->setSeparatorStyle(ui::TableViewSeparatorStyle::None);
  tableView_->setSeparatorColor(gfx::Color::clear());
  tableView_->setBackgroundColor(gfx::Color::white());
  tableView_->setAllowsSelection(false);
  view()->addSubview(tableView_);
  loadAssetsOfGroup();
}

void AssetPhotoSelectController::loadAssetsOfGroup() {
  assets_.clear();
  if (group_.album.folder.empty() || !library_) {
    reloadData();
    return;
  }
  if (!listing_) listing_ = std::make_unique<core::ConcurrentQueue>("library photos", 1);
  std::weak_ptr<AssetPhotoSelectController> weak = self();
  listing_->async([weak, library = library_, album = group_.album] {
    auto photos = library->photosOfAlbum(album);
    core::log("asset count: %d", static_cast<int>(photos.size()));
    core::RunLoop::main().post([weak, photos = std::move(photos)]() mutable {
      auto controller = weak.lock();
      if (!controller) return;
      controller->assets_.clear();
      controller->assets_.reserve(photos.size());
      for (auto& photo : photos)
        controller->assets_.push_back(std::make_shared<LibraryPhotoAsset>(std::move(photo)));
      controller->reloadData();
    });
  });
}

void AssetPhotoSelectController::reloadData() {
  if (queue_) queue_->cancel();
  queue_ = std::make_shared<core::ConcurrentQueue>("com." + std::to_string(reloadCount_) + ".asset",
                                                   kThumbnailThreads);
  nSection_ = 1;
  if (!tableView_) {
    ++reloadCount_;
    return;
  }
  tableView_->reloadData();
  if (rowCount() > 0) {
    const double limit = tableView_->contentSize().height - tableView_->bounds().height();
    double offset;
    if (initialScrollOffsetY_ < 0)
      offset = std::max(limit, 0.0);
    else
      offset = limit < 0 ? 0 : std::min(initialScrollOffsetY_, limit);
    tableView_->setContentOffset({0, offset}, false);
  }
  ++reloadCount_;
}

void AssetPhotoSelectController::back() {
  if (auto d = delegate_.lock()) d->assetPhotoSelectControllerBack(*this);
  if (auto nav = navigationController()) nav->popViewController(true);
}

void AssetPhotoSelectController::done() {
  if (auto d = delegate_.lock()) d->assetPhotoSelectControllerDoneWithAssets(*this, selects_);
}

double AssetPhotoSelectController::scrollOffsetY() const {
  return tableView_ ? tableView_->contentOffset().y : 0;
}

void AssetPhotoSelectController::reorderCellSelection() {
  if (!tableView_) return;
  for (const auto& cell : tableView_->visibleCells())
    if (auto row = std::dynamic_pointer_cast<AssetCell>(cell)) row->reorderSelection();
}

int AssetPhotoSelectController::rowCount() const {
  const int count = static_cast<int>(assets_.size());
  return (count + photosPerLine_ - 1) / photosPerLine_;
}

int AssetPhotoSelectController::numberOfSectionsInTableView(ui::TableView&) {
  return nSection_;
}

int AssetPhotoSelectController::numberOfRowsInSection(ui::TableView&, int) {
  return rowCount();
}

double AssetPhotoSelectController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (assets_.empty()) return 0;
  return indexPath.row == rowCount() - 1 ? AssetCell::kDefaultRowHeight + kLastRowExtra
                                         : AssetCell::kDefaultRowHeight;
}

std::shared_ptr<ui::TableViewCell> AssetPhotoSelectController::cellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  const size_t first = static_cast<size_t>(indexPath.row) * static_cast<size_t>(photosPerLine_);
  const size_t end = std::min(assets_.size(), first + static_cast<size_t>(photosPerLine_));
  const std::string identifier = std::to_string(first);
  if (auto reused = std::dynamic_pointer_cast<AssetCell>(tableView.dequeueReusableCell(identifier))) {
    reused->reorderSelection();
    return reused;
  }
  auto cell = AssetCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, identifier);
  cell->setFrame({0, 0, tableView.bounds().width(), AssetCell::kDefaultRowHeight});
  cell->setDelegate(std::static_pointer_cast<AssetCellDelegate>(self()));
  cell->setMaxPhotos(photosPerLine_);
  if (first < end)
    cell->addAssets({assets_.begin() + static_cast<std::ptrdiff_t>(first),
                     assets_.begin() + static_cast<std::ptrdiff_t>(end)});
  cell->checkSelects(selects_);
  return cell;
}

bool AssetPhotoSelectController::assetCellCanSelected(AssetCell&) {
  auto d = delegate_.lock();
  return d && d->canSelectMorePhotoAtCount(static_cast<int>(selects_.size()));
}

void AssetPhotoSelectController::assetCellDidSelectWithAsset(AssetCell&, const LibraryPhotoAssetPtr& asset) {
  if (!asset) return;
  auto d = delegate_.lock();
  if (d && d->totalCount() == 1) {
    d->assetPhotoSelectControllerDoneWithAssets(*this, {asset});
    return;
  }
  for (const auto& pick : selects_)
    if (pick->isSamePhoto(*asset)) return;
  selects_.push_back(asset);
}

void AssetPhotoSelectController::assetCellDidDeselectWithAsset(AssetCell&,
                                                               const LibraryPhotoAssetPtr& asset) {
  if (!asset) return;
  const auto it = std::find_if(selects_.begin(), selects_.end(),
                               [&](const LibraryPhotoAssetPtr& pick) { return pick->isSamePhoto(*asset); });
  if (it != selects_.end()) selects_.erase(it);
  reorderCellSelection();
}

int AssetPhotoSelectController::assetCellNeedSelectionIndexOfAsset(AssetCell&,
                                                                   const LibraryPhotoAssetPtr& asset) {
  if (!asset) return -1;
  for (size_t i = 0; i < selects_.size(); ++i) {
    if (selects_[i]->isSamePhoto(*asset)) {
      auto d = delegate_.lock();
      return static_cast<int>(i) + (d ? d->currentCount() : 0);
    }
  }
  return -1;
}

}  // namespace quilt
