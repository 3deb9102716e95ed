#include "tray/sources/asset_album_select_controller.h"

#include <string>

#include "foundation/ui/bar_items.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"

namespace quilt {

namespace {

constexpr double kBarHeight = 44;

// The album's poster at the size the list shows it.
gfx::ImagePtr posterOf(const media::LibraryAlbum& album, double scale) {
  if (album.posterPath.empty()) return nullptr;
  auto poster = media::libraryThumbnail(album.posterPath, static_cast<int>(54 * scale), scale);
  if (!poster) {
    core::log("library picker: no poster for %s (%s)", album.name.c_str(), poster.error().c_str());
    return nullptr;
  }
  return *poster;
}

}  // namespace

std::shared_ptr<AssetAlbumSelectController> AssetAlbumSelectController::initWithLibrary(
    std::shared_ptr<media::PhotoLibrary> library) {
  return std::make_shared<AssetAlbumSelectController>(std::move(library));
}

AssetAlbumSelectController::AssetAlbumSelectController(std::shared_ptr<media::PhotoLibrary> library)
    : library_(std::move(library)) {}

AssetAlbumSelectController::~AssetAlbumSelectController() {
  if (listing_) listing_->cancel();
}

std::shared_ptr<AssetAlbumSelectController> AssetAlbumSelectController::self() {
  return std::static_pointer_cast<AssetAlbumSelectController>(shared_from_this());
}

void AssetAlbumSelectController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  makeTableView();
  setTitle("Select Album");
  std::weak_ptr<AssetAlbumSelectControllerDelegate> delegate = delegate_;
  navigationItem()->setRightBarButtonItem(
      systemBarItem(ui::BarButtonSystemItem::Cancel, 0, [delegate](ui::BarButtonItem&) {
        if (auto d = delegate.lock()) d->cancel();
      }));
}

void AssetAlbumSelectController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  if (tableView_)
    if (auto selected = tableView_->indexPathForSelectedRow())
      tableView_->deselectRowAtIndexPath(*selected, true);
}

void AssetAlbumSelectController::makeTableView() {
  gfx::Size size = view()->bounds().size;
  if (landscape_) {
    std::swap(size.width, size.height);
    size.height += 12;
  }
  tableView_ = std::make_shared<ui::TableView>(gfx::Rect{0, 0, size.width, size.height - kBarHeight},
                                               ui::TableViewStyle::Plain);
  tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self()));
  tableView_->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self()));
  tableView_->setRowHeight(AssetGroupCell::kDefaultRowHeight);
  tableView_->setBackgroundColor(gfx::Color::white());
  view()->addSubview(tableView_);
  loadGroups();
}

void AssetAlbumSelectController::loadGroups() {
  groups_.clear();
  if (!library_) return;
  if (!listing_) listing_ = std::make_unique<core::ConcurrentQueue>("library albums", 1);
  std::weak_ptr<AssetAlbumSelectController> weak = self();
  const double scale = ui::Screen::main().scale();
  listing_->async([weak, library = library_, scale] {
    auto albums = library->albums();
    if (!albums) {
      core::log("Failure %s", "access to the photo library refused");
      core::RunLoop::main().post([weak] {
        if (auto controller = weak.lock()) controller->loadGroupsFail();
      });
      return;
    }
    std::vector<AssetGroup> groups;
    for (auto& album : *albums) {
      gfx::ImagePtr poster = posterOf(album, scale);
      groups.push_back({std::move(album), std::move(poster)});
    }
    core::log("asset group count: %d", static_cast<int>(groups.size()));
    core::RunLoop::main().post([weak, groups = std::move(groups)]() mutable {
      if (auto controller = weak.lock()) controller->loadGroupsDone(std::move(groups));
    });
  });
}

void AssetAlbumSelectController::loadGroupsDone(std::vector<AssetGroup> groups) {
  groups_ = std::move(groups);
  listed_ = true;
  if (tableView_) tableView_->reloadData();
  // An empty library has no first album to open: the (empty) list stays.
  if (groups_.empty()) return;
  if (directCameraRoll_) {
    openPhotoSelectControllerOfGroup(groups_[0], -1, false);
    return;
  }
  if (initialPID_.empty()) return;
  for (const auto& group : groups_) {
    if (group.album.persistentID == initialPID_) {
      openPhotoSelectControllerOfGroup(group, initialScrollOffsetY_, false);
      initialScrollOffsetY_ = -1;
      break;
    }
  }
}

void AssetAlbumSelectController::loadGroupsFail() {
  if (auto d = delegate_.lock()) d->denied();
}

void AssetAlbumSelectController::openPhotoSelectControllerOfGroup(const AssetGroup& group, double offset,
                                                                  bool animated) {
  if (auto d = delegate_.lock()) d->albumChanged(group.album.persistentID);
  auto grid = AssetPhotoSelectController::initWithLibrary(library_);
  grid->setDelegate(gridDelegate_);
  grid->setLandscape(landscape_);
  grid->setGroup(group);
  grid->setInitialScrollOffsetY(offset);
  if (auto nav = navigationController()) nav->pushViewController(grid, animated);
}

int AssetAlbumSelectController::numberOfRowsInSection(ui::TableView&, int) {
  return listed_ ? static_cast<int>(groups_.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> AssetAlbumSelectController::cellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  const std::string identifier = std::to_string(indexPath.row);
  if (auto reused = tableView.dequeueReusableCell(identifier)) return reused;
  auto cell = AssetGroupCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, identifier);
  cell->setFrame({0, 0, tableView.bounds().width(), AssetGroupCell::kDefaultRowHeight});
  if (indexPath.row >= 0 && indexPath.row < static_cast<int>(groups_.size()))
    cell->addAssetGroup(groups_[static_cast<size_t>(indexPath.row)]);
  return cell;
}

void AssetAlbumSelectController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(groups_.size())) return;
  openPhotoSelectControllerOfGroup(groups_[static_cast<size_t>(indexPath.row)], -1, true);
}

}  // namespace quilt
