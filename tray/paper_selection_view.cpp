/*
 * Builds the paper menu from a fixed table of buttons per photo type, where each row gives the
 * value the button reports, its image and its title key. The menu's height comes from the table's
 * length, and each row becomes one list button whose click hands its tag to buttonClicked.
 * buttonClicked reads that value back as a wallpaper sub-type for Wallpaper, and as a paper type
 * for every other photo type, before it tells the delegate. The constructor only stores the photo
 * type, so initWithFramePhotoType must call build before the view is used.
 */
#include "tray/paper_selection_view.h"

#include <array>

#include "foundation/device_checks.h"
#include "foundation/enum_values.h"

namespace quilt {

namespace {

constexpr int kTitleLeft = 75;
constexpr double kListHeightLess = 114;

using P = PaperType;
// Turns a paper type into an int, so that one int field can hold paper types in most tables and
// wallpaper sub-types in kWallpaper.
constexpr int v(PaperType paper) {
  return static_cast<int>(paper);
}

constexpr std::array<PaperButton, 5> kMulti = {{
    {v(P::Square), "styleMultiSquare.png", "SQUARE"},
    {v(P::Portrait), "styleMultiPortrait34.png", "PORTRAIT"},
    {v(P::Landscape), "styleMultiLandscape43.png", "LANDSCAPE"},
    {v(P::Portrait23), "styleMultiPortrait.png", "PORTRAIT_23"},
    {v(P::Landscape32), "styleMultiLandscape.png", "LANDSCAPE_23"},
}};
constexpr std::array<PaperButton, 5> kSingle = {{
    {v(P::Square), "styleSingleSquare.png", "SQUARE"},
    {v(P::Portrait), "styleSinglePortrait34.png", "PORTRAIT"},
    {v(P::Landscape), "styleSingleLandscape43.png", "LANDSCAPE"},
    {v(P::Portrait23), "styleSinglePortrait.png", "PORTRAIT_23"},
    {v(P::Landscape32), "styleSingleLandscape.png", "LANDSCAPE_23"},
}};
constexpr std::array<PaperButton, 4> kWide = {{
    {v(P::Horizontal), "styleWideHorizontalL.png", "HORIZONTAL"},
    {v(P::Vertical), "styleWideVerticalL.png", "VERTICAL"},
    {v(P::HorizontalS), "styleWideHorizontal.png", "HORIZONTAL_S"},
    {v(P::VerticalS), "styleWideVertical.png", "VERTICAL_S"},
}};
constexpr std::array<PaperButton, 3> kGrid = {{
    {v(P::Square), "styleGridSquare.png", "SQUARE"},
    {v(P::Portrait), "styleGridPortrait.png", "PORTRAIT"},
    {v(P::Landscape), "styleGridLandscape.png", "LANDSCAPE"},
}};
// These values are WallpaperSubType indices rather than paper types, and buttonClicked decodes
// them that way only when the photo type is Wallpaper.
constexpr std::array<PaperButton, 3> kWallpaper = {{
    {static_cast<int>(WallpaperSubType::IPad), "styleiPad.png", "iPad"},
    {static_cast<int>(WallpaperSubType::IPhone4G), "styleiPhone4G.png", "iPhone 4"},
    {static_cast<int>(WallpaperSubType::IPhone3G), "styleiPhone3G.png", "iPhone 3"},
}};
constexpr std::array<PaperButton, 3> kInstant = {{
    {v(P::Square), "styleInstantSquare.png", "SQUARE"},
    {v(P::Portrait), "styleInstantPortrait.png", "PORTRAIT"},
    {v(P::Landscape), "styleInstantLandscape.png", "LANDSCAPE"},
}};
constexpr std::array<PaperButton, 5> kPIP = {{
    {v(P::Square), "stylePIPSquare.png", "SQUARE"},
    {v(P::Portrait), "stylePIPPortrait34.png", "PORTRAIT"},
    {v(P::Landscape), "stylePIPLandscape43.png", "LANDSCAPE"},
    {v(P::Portrait23), "stylePIPPortrait.png", "PORTRAIT_23"},
    {v(P::Landscape32), "stylePIPLandscape.png", "LANDSCAPE_23"},
}};
constexpr std::array<PaperButton, 1> kVozoraRadad = {{
    {v(P::Square), "styleMultiSquare.png", "SQUARE"},
}};

}  // namespace

// A photo type not listed in the switch leaves it and gets an empty span: build then adds no rows,
// and sizeForPhotoType counts zero buttons.
std::span<const PaperButton> PaperSelectionView::buttonsForPhotoType(PhotoType photoType) {
  switch (photoType) {
    case PhotoType::Multi:
      return kMulti;
    case PhotoType::Single:
      return kSingle;
    case PhotoType::Wide:
      return kWide;
    case PhotoType::Grid:
      return kGrid;
    case PhotoType::Wallpaper:
      return kWallpaper;
    case PhotoType::Instant:
      return kInstant;
    case PhotoType::PIP:
      return kPIP;
    case PhotoType::VozoraRadad:
      return kVozoraRadad;
  }
  return {};
}

gfx::Size PaperSelectionView::sizeForPhotoType(PhotoType photoType) {
  const auto count = static_cast<double>(buttonsForPhotoType(photoType).size());
  // Tall phones and VozoraRadad size the menu to its rows, so VozoraRadad's single button gives
  // kMenuButtonPitch + 118. Other devices use fixed heights: 283 for the three-button types and
  // 360 for the rest (Multi, Single and PIP with five, Wide with four).
  if (isTallPhone() || photoType == PhotoType::VozoraRadad) return {kWidth, kMenuButtonPitch * count + 118};
  switch (photoType) {
    case PhotoType::Grid:
    case PhotoType::Wallpaper:
    case PhotoType::Instant:
      return {kWidth, 283};
    default:
      return {kWidth, 360};
  }
}

PaperSelectionView::PaperSelectionView(const gfx::Rect& frame, PhotoType photoType)
    : ui::View(frame), photoType_(photoType) {}

void PaperSelectionView::build() {
  // The frame must exist first, because the close button and the list that the rows go into both
  // come from parts_.
  parts_ = buildMenuFrame(*this, "SELECT_FRAME_STYLE", kListHeightLess);
  setButtonAction(*parts_.close, this, [this](ui::Control&, const ui::Event*) { closeClicked(); });
  const auto buttons = buttonsForPhotoType(photoType_);
  for (size_t row = 0; row < buttons.size(); ++row) {
    const PaperButton& entry = buttons[row];
    ButtonPtr button = addMenuListButton(*parts_.list, static_cast<int>(row), entry.value, entry.imageName,
                                         entry.titleKey, kTitleLeft);
    setButtonAction(*button, this,
                    [this](ui::Control& sender, const ui::Event*) { buttonClicked(sender.tag()); });
  }
  // The content height is computed from the same count as the loop, so it covers every row that
  // was added.
  parts_.list->setContentSize(
      {parts_.list->bounds().width(), menuListContentHeight(static_cast<int>(buttons.size()))});
}

std::shared_ptr<PaperSelectionView> PaperSelectionView::initWithFramePhotoType(const gfx::Rect& frame,
                                                                               PhotoType photoType) {
  // Building the view directly through the constructor would skip build and leave parts_ empty.
  auto view = std::make_shared<PaperSelectionView>(frame, photoType);
  view->build();
  return view;
}

void PaperSelectionView::closeClicked() {
  if (auto d = delegate()) d->paperSelectionViewClose();
}

// Nothing is reported when the delegate is gone or when the value does not convert to the expected
// enum. A Wallpaper choice always reports Portrait with the chosen device. Any other choice
// reports its paper type with IPad as the sub-type.
void PaperSelectionView::buttonClicked(int value) {
  auto d = delegate();
  if (!d) return;
  if (photoType_ == PhotoType::Wallpaper) {
    const auto subType = enumFromIndex<WallpaperSubType>(value);
    if (subType) d->paperSelectionViewDoneWithPaperTypeSubType(PaperType::Portrait, *subType);
  } else if (const auto paper = enumFromIndex<PaperType>(value)) {
    d->paperSelectionViewDoneWithPaperTypeSubType(*paper, WallpaperSubType::IPad);
  }
}

}  // namespace quilt
