#include "tray/sources/asset_group_cell.h"

#include "foundation/ui/control_factories.h"
#include "foundation/ui/image_helpers.h"
#include "platform/graphics/font.h"
#include "platform/ui/controls/image_view.h"
#include "tray/sources/asset_cell.h"

namespace quilt {

namespace {

constexpr double kTitleHeight = 24;

}  // namespace

std::shared_ptr<AssetGroupCell> AssetGroupCell::initWithStyleReuseIdentifier(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
  auto cell = std::make_shared<AssetGroupCell>(style, reuseIdentifier);
  auto background = std::make_shared<ui::View>();
  background->setBackgroundColor(gfx::Color::clear());
  cell->setBackgroundView(background);
  cell->setAccessoryType(ui::TableViewCellAccessory::DisclosureIndicator);
  return cell;
}

std::string AssetGroupCell::titleOfGroup(const AssetGroup& group) {
  return group.album.name + " (" + std::to_string(group.album.photoCount) + ")";
}

void AssetGroupCell::addAssetGroup(const AssetGroup& group) {
  // An album whose newest photo cannot be read shows the broken-photo mark rather than nothing.
  gfx::ImagePtr poster = group.poster;
  if (!poster && !group.album.posterPath.empty()) poster = loadImage(AssetCell::kBrokenPhotoImage);
  contentView()->addSubview(std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 54, 54}, poster));
  const double width = bounds().width();
  // The 18-point line with room for its descenders, centred where an 18-point-high label would sit.
  contentView()->addSubview(makeLabel(
      {66, (kDefaultRowHeight - kTitleHeight) / 2, width - 66 - 25, kTitleHeight}, titleOfGroup(group),
      gfx::Font::boldSystemFont(18), gfx::TextAlignment::Left, gfx::Color::black(), std::nullopt));
}

}  // namespace quilt
