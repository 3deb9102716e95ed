// The library picker's photo grid: one album's photos, four to a row (six or seven in landscape), newest
// at the bottom. Tapping thumbnails picks them in order, with numbered marks counted on from the photos
// already in the tray; Done hands the picks over, the list button goes back to the albums. Thumbnails
// load on a worker queue of their own, which a reload or the grid's end cancels. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/concurrent_queue.h"
#include "platform/ui/controls/table_view.h"
#include "platform/ui/view_controller.h"
#include "tray/sources/asset_cell.h"
#include "tray/sources/asset_group_cell.h"

namespace quilt {

class AssetPhotoSelectController;

class AssetPhotoSelectControllerDelegate {
 public:
  virtual ~AssetPhotoSelectControllerDelegate() = default;
  virtual void assetPhotoSelectControllerBack(AssetPhotoSelectController& controller) = 0;
  virtual void assetPhotoSelectControllerDoneWithAssets(AssetPhotoSelectController& controller,
                                                        const std::vector<LibraryPhotoAssetPtr>& assets) = 0;
  virtual int currentCount() = 0;
  virtual int totalCount() = 0;
  virtual bool canSelectMorePhotoAtCount(int count) = 0;
};

class AssetPhotoSelectController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public AssetCellDelegate {
 public:
  static std::shared_ptr<AssetPhotoSelectController> initWithLibrary(
      std::shared_ptr<media::PhotoLibrary> library);
  explicit AssetPhotoSelectController(std::shared_ptr<media::PhotoLibrary> library);
  ~AssetPhotoSelectController() override;

  void setDelegate(std::weak_ptr<AssetPhotoSelectControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  void setLandscape(bool landscape) { landscape_ = landscape; }
  void setGroup(AssetGroup group) { group_ = std::move(group); }
  const AssetGroup& group() const { return group_; }
  void setInitialScrollOffsetY(double offset) { initialScrollOffsetY_ = offset; }

  void viewDidLoad() override;
  void makeTableView();
  // Reads the album's photos on a worker, then reloads.
  void loadAssetsOfGroup();
  void reloadData();
  void back();
  void done();
  double scrollOffsetY() const;
  void reorderCellSelection();

  int photosPerLine() const { return photosPerLine_; }
  const std::vector<LibraryPhotoAssetPtr>& assets() const { return assets_; }
  const std::vector<LibraryPhotoAssetPtr>& selects() const { return selects_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  // How many reloads have happened (each one gets a new thumbnail queue).
  unsigned reloadCount() const { return reloadCount_; }

  // Table.
  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  // Cells.
  std::shared_ptr<core::ConcurrentQueue> assetCellNeedsDispatchQueue() override { return queue_; }
  bool assetCellCanSelected(AssetCell& cell) override;
  void assetCellDidSelectWithAsset(AssetCell& cell, const LibraryPhotoAssetPtr& asset) override;
  void assetCellDidDeselectWithAsset(AssetCell& cell, const LibraryPhotoAssetPtr& asset) override;
  int assetCellNeedSelectionIndexOfAsset(AssetCell& cell, const LibraryPhotoAssetPtr& asset) override;

  // Thumbnail loads at once.
  static constexpr unsigned kThumbnailThreads = 4;

 private:
  std::shared_ptr<AssetPhotoSelectController> self();
  int rowCount() const;

  std::shared_ptr<media::PhotoLibrary> library_;
  std::weak_ptr<AssetPhotoSelectControllerDelegate> delegate_;
  std::shared_ptr<ui::TableView> tableView_;
  int photosPerLine_ = 4;
  unsigned reloadCount_ = 0;
  std::shared_ptr<core::ConcurrentQueue> queue_;
  std::unique_ptr<core::ConcurrentQueue> listing_;
  int nSection_ = 0;
  AssetGroup group_;
  std::vector<LibraryPhotoAssetPtr> assets_;
  std::vector<LibraryPhotoAssetPtr> selects_;
  bool landscape_ = false;
  double initialScrollOffsetY_ = -1;
};

}  // namespace quilt
