// One row of the library picker's photo grid: up to maxPhotos thumbnail buttons, each carrying its photo.
// Thumbnails are loaded on the grid's worker queue while the row is on screen; a row that scrolls away
// stops its loads that have not started, and picks them up again when it comes back. Tapping a thumbnail
// picks it (a numbered mark) or takes the pick back. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "foundation/ui/kit_buttons.h"
#include "platform/core/concurrent_queue.h"
#include "platform/ui/controls/table_view_cell.h"
#include "tray/sources/library_photo_asset.h"

namespace quilt {

class AssetCell;

class AssetCellDelegate {
 public:
  virtual ~AssetCellDelegate() = default;
  virtual std::shared_ptr<core::ConcurrentQueue> assetCellNeedsDispatchQueue() = 0;
  virtual bool assetCellCanSelected(AssetCell& cell) = 0;
  virtual void assetCellDidSelectWithAsset(AssetCell& cell, const LibraryPhotoAssetPtr& asset) = 0;
  virtual void assetCellDidDeselectWithAsset(AssetCell& cell, const LibraryPhotoAssetPtr& asset) = 0;
  // The mark's index (its number less one), or -1 when the photo is not picked.
  virtual int assetCellNeedSelectionIndexOfAsset(AssetCell& cell, const LibraryPhotoAssetPtr& asset) = 0;
};

class AssetCell : public ui::TableViewCell {
 public:
  static constexpr gfx::Size kDefaultViewSize{75, 75};
  static constexpr double kDefaultRowHeight = 79;
  static constexpr double kDefaultHeaderHeight = 2;
  static constexpr double kDefaultFooterHeight = 2;
  static constexpr double kPitch = 79;
  // The thumbnail of a photo whose file cannot be read as a picture.
  static constexpr const char* kBrokenPhotoImage = "AssetBroken.png";

  static std::shared_ptr<AssetCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                 const std::string& reuseIdentifier);
  AssetCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
  ~AssetCell() override;

  void setDelegate(std::weak_ptr<AssetCellDelegate> delegate) { delegate_ = std::move(delegate); }
  int maxPhotos() const { return maxPhotos_; }
  void setMaxPhotos(int count) { maxPhotos_ = count; }

  // The x of the first thumbnail for a row of `maxPhotos`.
  static double firstThumbnailX(int maxPhotos);

  void addAssets(const std::vector<LibraryPhotoAssetPtr>& assets);
  void toggleSelect(UTTaskButton& button);
  void addSelectionMark(UTTaskButton& button);
  void removeSelectionMark(UTTaskButton& button);
  static bool isButtonSelected(const ui::View& button);
  // Marks the thumbnails whose photo is among the picks and unmarks the others.
  void checkSelects(const std::vector<LibraryPhotoAssetPtr>& picks);
  // Gives every mark its number again.
  void reorderSelection();

  const std::vector<std::shared_ptr<UTTaskButton>>& buttons() const { return buttons_; }
  static LibraryPhotoAssetPtr assetOfButton(const UTTaskButton& button);

  void willMoveToSuperview(const std::shared_ptr<ui::View>& newSuperview) override;

 private:
  void startLoads();
  void cancelLoads();

  std::weak_ptr<AssetCellDelegate> delegate_;
  int maxPhotos_ = 4;
  std::vector<std::shared_ptr<UTTaskButton>> buttons_;
  core::CancelToken loads_;
  bool loadsStopped_ = false;
};

}  // namespace quilt
