#include "tray/sources/asset_cell.h"

#include <utility>

#include "foundation/ui/control_factories.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/ui/screen.h"
#include "tray/sources/asset_overlay_view.h"

namespace quilt {

std::shared_ptr<AssetCell> AssetCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                   const std::string& reuseIdentifier) {
  auto cell = std::make_shared<AssetCell>(style, reuseIdentifier);
  auto background = std::make_shared<ui::View>();
  background->setBackgroundColor(gfx::Color::clear());
  cell->setBackgroundView(background);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  return cell;
}

AssetCell::AssetCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

AssetCell::~AssetCell() {
  loads_.cancel();
}

double AssetCell::firstThumbnailX(int maxPhotos) {
  if (maxPhotos == 6) return 5;
  if (maxPhotos == 7) return 9;
  return 4;
}

LibraryPhotoAssetPtr AssetCell::assetOfButton(const UTTaskButton& button) {
  if (const auto* asset = std::any_cast<LibraryPhotoAssetPtr>(&button.object())) return *asset;
  return nullptr;
}

void AssetCell::addAssets(const std::vector<LibraryPhotoAssetPtr>& assets) {
  double x = firstThumbnailX(maxPhotos_);
  for (const auto& asset : assets) {
    auto button =
        std::make_shared<UTTaskButton>(gfx::Rect{x, 4, kDefaultViewSize.width, kDefaultViewSize.height});
    button->setObject(asset);
    std::weak_ptr<AssetCell> weakCell = std::static_pointer_cast<AssetCell>(sharedView());
    std::weak_ptr<UTTaskButton> weakButton = button;
    setButtonAction(*button, this, [weakCell, weakButton](ui::Control&, const ui::Event*) {
      auto cell = weakCell.lock();
      auto tapped = weakButton.lock();
      if (cell && tapped) cell->toggleSelect(*tapped);
    });
    contentView()->addSubview(button);
    buttons_.push_back(std::move(button));
    x += kPitch;
  }
  startLoads();
}

void AssetCell::startLoads() {
  auto delegate = delegate_.lock();
  auto queue = delegate ? delegate->assetCellNeedsDispatchQueue() : nullptr;
  if (!queue) return;
  loads_ = core::CancelToken();
  loadsStopped_ = false;
  const double scale = ui::Screen::main().scale();
  const core::CancelToken queueMark = queue->cancelToken(), rowMark = loads_;
  for (const auto& button : buttons_) {
    if (button->imageForState(ui::ControlStateNormal)) continue;
    LibraryPhotoAssetPtr asset = assetOfButton(*button);
    if (!asset) continue;
    std::weak_ptr<UTTaskButton> weakButton = button;
    queue->async([asset, weakButton, queueMark, rowMark, scale] {
      // A reload, the grid's end or the row scrolling away before the load starts: nothing to do.
      if (queueMark.isCancelled() || rowMark.isCancelled()) return;
      auto thumbnail = asset->thumbnail(scale);
      if (!thumbnail) {
        core::log("library picker: no thumbnail for %s (%s)", asset->displayName().c_str(),
                  thumbnail.error().c_str());
        // A photo that cannot be read is marked as such rather than left a blank tile.
        core::RunLoop::main().post([weakButton] {
          if (auto button = weakButton.lock()) setButtonImageNamed(*button, AssetCell::kBrokenPhotoImage);
        });
        return;
      }
      core::RunLoop::main().post([weakButton, image = std::move(*thumbnail)] {
        if (auto button = weakButton.lock()) setButtonImage(*button, image);
      });
    });
  }
}

void AssetCell::cancelLoads() {
  loads_.cancel();
  loadsStopped_ = true;
}

void AssetCell::willMoveToSuperview(const std::shared_ptr<ui::View>& newSuperview) {
  ui::TableViewCell::willMoveToSuperview(newSuperview);
  if (!newSuperview)
    cancelLoads();
  else if (loadsStopped_)
    startLoads();
}

void AssetCell::toggleSelect(UTTaskButton& button) {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  LibraryPhotoAssetPtr asset = assetOfButton(button);
  if (isButtonSelected(button)) {
    delegate->assetCellDidDeselectWithAsset(*this, asset);
    removeSelectionMark(button);
    return;
  }
  // At the limit the picker has already asked for its alert.
  if (!delegate->assetCellCanSelected(*this)) return;
  delegate->assetCellDidSelectWithAsset(*this, asset);
  addSelectionMark(button);
}

void AssetCell::addSelectionMark(UTTaskButton& button) {
  if (isButtonSelected(button)) return;
  auto mark = AssetOverlayView::initWithFrame(button.bounds());
  mark->setTag(AssetOverlayView::kTag);
  if (auto delegate = delegate_.lock())
    mark->setSelectionIndex(delegate->assetCellNeedSelectionIndexOfAsset(*this, assetOfButton(button)));
  button.addSubview(mark);
}

void AssetCell::removeSelectionMark(UTTaskButton& button) {
  if (auto mark = button.viewWithTag(AssetOverlayView::kTag)) mark->removeFromSuperview();
}

bool AssetCell::isButtonSelected(const ui::View& button) {
  for (const auto& sub : button.subviews())
    if (sub->tag() == AssetOverlayView::kTag) return true;
  return false;
}

void AssetCell::checkSelects(const std::vector<LibraryPhotoAssetPtr>& picks) {
  for (const auto& button : buttons_) {
    const LibraryPhotoAssetPtr asset = assetOfButton(*button);
    bool picked = false;
    for (const auto& pick : picks)
      if (asset && pick && pick->isSamePhoto(*asset)) picked = true;
    if (picked)
      addSelectionMark(*button);
    else
      removeSelectionMark(*button);
  }
}

void AssetCell::reorderSelection() {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  for (const auto& button : buttons_) {
    auto mark = std::dynamic_pointer_cast<AssetOverlayView>(button->viewWithTag(AssetOverlayView::kTag));
    if (mark)
      mark->setSelectionIndex(delegate->assetCellNeedSelectionIndexOfAsset(*this, assetOfButton(*button)));
  }
}

}  // namespace quilt
