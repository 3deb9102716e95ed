// The library picker's album list: the library's albums with their posters and photo counts, the
// saved-photos album first. Choosing one opens its photo grid; an album remembered from the last opening
// is opened at once. When the library refuses access the picker is told, and shows its guide. Main thread
// only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/concurrent_queue.h"
#include "platform/media/photo_library.h"
#include "platform/ui/controls/table_view.h"
#include "platform/ui/view_controller.h"
#include "tray/sources/asset_group_cell.h"
#include "tray/sources/asset_photo_select_controller.h"

namespace quilt {

class AssetAlbumSelectControllerDelegate {
 public:
  virtual ~AssetAlbumSelectControllerDelegate() = default;
  virtual void cancel() = 0;
  virtual void denied() = 0;
  virtual void albumChanged(const std::string& persistentID) = 0;
};

class AssetAlbumSelectController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
 public:
  static std::shared_ptr<AssetAlbumSelectController> initWithLibrary(
      std::shared_ptr<media::PhotoLibrary> library);
  explicit AssetAlbumSelectController(std::shared_ptr<media::PhotoLibrary> library);
  ~AssetAlbumSelectController() override;

  // The delegate also receives the photo grids' reports.
  template <typename Delegate>
  void setDelegate(const std::shared_ptr<Delegate>& delegate) {
    delegate_ = delegate;
    gridDelegate_ = delegate;
  }
  void setLandscape(bool landscape) { landscape_ = landscape; }
  void setDirectCameraRoll(bool direct) { directCameraRoll_ = direct; }
  void setInitialPID(std::string pid) { initialPID_ = std::move(pid); }
  void setInitialScrollOffsetY(double offset) { initialScrollOffsetY_ = offset; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void makeTableView();
  // Reads the albums (and their posters) on a worker; then loadGroupsDone or loadGroupsFail.
  void loadGroups();
  void loadGroupsDone(std::vector<AssetGroup> groups);
  void loadGroupsFail();
  void openPhotoSelectControllerOfGroup(const AssetGroup& group, double offset, bool animated);

  const std::vector<AssetGroup>& groups() const { return groups_; }
  // Whether the albums have been read (and listed).
  bool listed() const { return listed_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<AssetAlbumSelectController> self();

  std::shared_ptr<media::PhotoLibrary> library_;
  std::weak_ptr<AssetAlbumSelectControllerDelegate> delegate_;
  std::weak_ptr<AssetPhotoSelectControllerDelegate> gridDelegate_;
  std::shared_ptr<ui::TableView> tableView_;
  std::unique_ptr<core::ConcurrentQueue> listing_;
  std::vector<AssetGroup> groups_;
  bool listed_ = false;
  bool landscape_ = false;
  double initialScrollOffsetY_ = -1;
  bool directCameraRoll_ = false;
  std::string initialPID_;
};

}  // namespace quilt
