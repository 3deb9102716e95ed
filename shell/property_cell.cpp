/*
 * Builds and runs one settings row. The factory creates the cell with make_shared and only then
 * calls build(), which sets the background shape and dispatches on style to one build function.
 * Each build function adds controls whose actions hold weak pointers back to the cell. Size rows
 * map a segment to a fixed size, or to a custom size chosen in the picker sheet. Colour rows keep
 * a current colour that swatches or the colour picker replace, and they flag the change. Button
 * rows reach the delegate, the store page or a confirm alert whose answer returns through
 * clickedButtonAtIndex.
 */
#include "shell/property_cell.h"

#include <algorithm>
#include <cstdio>

#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/enum_names.h"
#include "foundation/file_utilities.h"
#include "foundation/localized_text.h"
#include "foundation/name_lookup.h"
#include "foundation/ui/alerts.h"
#include "foundation/ui/control_factories.h"
#include "foundation/working_files.h"
#include "platform/graphics/font.h"
#include "shell/property_cell_background_view.h"
#include "shell/property_cell_style.h"
#include "shell/store_links.h"

namespace quilt {

namespace {

// The palettes of the two colour rows, ten swatches each.
const std::array<gfx::Color, 10> kBackgroundPalette = {
    gfx::Color::fromRGB255(242, 242, 242), gfx::Color::fromRGB255(218, 218, 218),
    gfx::Color::fromRGB255(146, 146, 146), gfx::Color::fromRGB255(94, 94, 94),
    gfx::Color::fromRGB255(51, 51, 51),    gfx::Color::fromRGB255(151, 167, 190),
    gfx::Color::fromRGB255(121, 132, 150), gfx::Color::fromRGB255(71, 105, 151),
    gfx::Color::fromRGB255(85, 128, 183),  gfx::Color::fromRGB255(89, 135, 124)};
// Palette index i is the swatch tagged kCurrentColorTag + 1 + i. Every colour row that is not the
// background row uses this palette.
const std::array<gfx::Color, 10> kFrameBorderPalette = {
    gfx::Color::fromRGB255(216, 176, 114), gfx::Color::fromRGB255(126, 169, 188),
    gfx::Color::fromRGB255(253, 132, 167), gfx::Color::fromRGB255(253, 133, 132),
    gfx::Color::fromRGB255(102, 102, 102), gfx::Color::fromRGB255(196, 149, 57),
    gfx::Color::fromRGB255(72, 100, 139),  gfx::Color::fromRGB255(137, 73, 110),
    gfx::Color::fromRGB255(187, 57, 57),   gfx::Color::fromRGB255(34, 34, 34)};

// The sizes of the first three size segments: uploads and saves.
constexpr std::array<int, 3> kUploadSizes = {320, 500, 800};
// Indexed by the segment index: sub-type 0 reads the upload table and any other sub-type reads the
// save table. Index 3, Custom, lies outside both and gives customSize_.
constexpr std::array<int, 3> kSaveSizes = {320, 640, 1024};
// How many custom sizes the save row offers, by device memory level.
constexpr std::array<int, 4> kSaveSizeCounts = {10, 12, 15, 16};
// The upload row offers the first 12 custom sizes, 100 to 1600, whatever the device memory.
constexpr int kUploadSizeCount = 12;

// Only the denominator of the gallery count text, as in "37 / 100".
constexpr int kGalleryLimit = 100;
constexpr double kTitleMinimumFontSize = 11;
// With this divisor, a folder of 1,610,612,736 bytes shows as "1.500 GB".
constexpr double kBytesPerGigabyte = 1024.0 * 1024.0 * 1024.0;

// The order fixes the segment indices, and index 3 must stay Custom because custom() and
// sizeSegmentedClicked test for 3.
const std::array<const char*, 4> kSizeSegmentKeys = {"SIZE_SMALL", "SIZE_MIDDLE", "SIZE_LARGE",
                                                     "SIZE_CUSTOM"};

}  // namespace

// Built once on first use and sorted ascending. A picker row number is an index into this vector.
const std::vector<int>& PropertyCell::customSizes() {
  static const std::vector<int> sizes = {100,  200,  320,  500,  640,  720,  768,  800,
                                         1024, 1280, 1440, 1600, 1920, 2048, 2592, 3264};
  return sizes;
}

// Construction and build are split because build() takes weak pointers through self(), so the cell
// must already be owned by a shared_ptr.
std::shared_ptr<PropertyCell> PropertyCell::propertyCellWithTypeSubTypeStyleTitle(int type, int subType,
                                                                                  int style,
                                                                                  const std::string& title) {
  auto cell = std::make_shared<PropertyCell>(type, subType, style);
  cell->build(title);
  return cell;
}

// No controls exist yet. Turning selection off keeps a tap on the row from highlighting it.
PropertyCell::PropertyCell(int type, int subType, int style)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, ""), type_(type), subType_(subType), style_(style) {
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

// Valid only for a cell created by the factory: the cast assumes the shared view is this
// PropertyCell.
std::shared_ptr<PropertyCell> PropertyCell::self() {
  return std::static_pointer_cast<PropertyCell>(sharedView());
}

void PropertyCell::build(const std::string& title) {
  title_ = title;
  setBackgroundView(std::make_shared<PropertyCellBackgroundView>(
      bounds(), PropertyCellBackgroundView::roundForRow(type_, subType_)));
  // Segment rows of any type other than sizes, others or camera get no controls.
  switch (style_) {
    case kSegments:
      if (type_ == kSizes)
        buildSizeRow();
      else if (type_ == kOther)
        buildLanguageRow();
      else if (type_ == kCamera)
        buildThemeRow();
      break;
    case kSwatches:
      buildColorRow();
      break;
    case kSwitch:
      buildSwitchRow();
      break;
    case kText:
      buildTextRow(title);
      break;
    case kButton:
      buildButtonRow(title);
      break;
    default:
      break;
  }
  // The title label goes on switch rows, segment rows other than the camera theme, and gallery
  // text rows. The other text rows show the title as their own text, button rows show it as the
  // segment title, and colour rows have no title.
  if (style_ == kSwitch || (style_ == kSegments && type_ != kCamera) ||
      (style_ == kText && type_ == kGallery))
    addTitleLabel(title);
}

void PropertyCell::addTitleLabel(const std::string& title) {
  // Segment rows put the title on a top line above the control at y 32. Other rows centre it over
  // the full row height and let it grow with the row.
  const bool topLine = style_ == kSegments;
  titleLabel_ = std::make_shared<ui::Label>(topLine ? gfx::Rect{20, 6, 200, 24}
                                                    : gfx::Rect{20, 0, 200, bounds().height()});
  configureLabel(*titleLabel_, title, std::nullopt, 0, gfx::TextAlignment::Left, settingsTitleGrey());
  titleLabel_->setFont(gfx::Font::systemFont(14));
  // A long translation shrinks, down to a minimum size, rather than lose its end under the switch.
  titleLabel_->setAdjustsFontSizeToFitWidth(true);
  titleLabel_->setMinimumFontSize(kTitleMinimumFontSize);
  titleLabel_->setBackgroundColor(gfx::Color::clear());
  if (!topLine) titleLabel_->setAutoresizingMask(ui::FlexibleHeight);
  addSubview(titleLabel_);
}

// ---- Building by style ----

void PropertyCell::buildSizeRow() {
  std::vector<std::string> titles;
  for (const char* key : kSizeSegmentKeys) titles.push_back(localizedText(key));
  segment_ = makeSettingsSegment(titles, {20, 32, 280, 32}, settingsLightGrey());
  // A weak capture: the cell owns the segment, so a strong capture in the segment's action would
  // keep both alive.
  std::weak_ptr<PropertyCell> weak = self();
  segment_->addAction(ui::ControlEventValueChanged, [weak](ui::Control&, const ui::Event*) {
    if (auto cell = weak.lock()) cell->sizeSegmentedClicked();
  });
  // Starts on the middle size until setInitialSegmentIndex selects the loaded one.
  segment_->setSelectedSegmentIndex(1);
  addSubview(segment_);

  // Over the Custom segment, so that a tap opens the picker also when Custom is already selected.
  auto customArea = quilt::buttonWithFrame({230, 32, 70, 32});
  // The area sits over the Custom segment (x 230 to 300) and takes its taps, which is why custom()
  // exists.
  customArea->addAction(ui::ControlEventTouchUpInside, [weak](ui::Control&, const ui::Event*) {
    if (auto cell = weak.lock()) cell->custom();
  });
  addSubview(customArea);

  // Shares the top line with the title and shows "<size> px".
  label_ = makeSettingsValueLabel({160, 6, 140, 24});
  addSubview(label_);
}

void PropertyCell::buildLanguageRow() {
  const std::optional<std::string> stored = stringDefault(kLanguageSettingKey);
  // std::max turns any negative lookup result into 0, so a missing or unknown stored name shows
  // the first language.
  languageType_ = std::max(0, indexOfName(stored, kLanguageSettingNames));
  // One segment with the current language's name. Tapping it opens the language picker rather than
  // choosing anything.
  segment_ = makeSettingsSegment({localizedText(kLanguageSettingNames[languageType_])}, {20, 32, 280, 32},
                                 settingsLightGrey());
  std::weak_ptr<PropertyCell> weak = self();
  segment_->addAction(ui::ControlEventValueChanged, [weak](ui::Control&, const ui::Event*) {
    if (auto cell = weak.lock()) cell->langugaeSegmentClicked();
  });
  addSubview(segment_);
}

void PropertyCell::buildThemeRow() {
  // The theme names are shown as written.
  segment_ = makeSettingsSegment({kThemeMultiPhotoValue, kThemeWidePhotoValue, kThemeGridPhotoValue},
                                 {20, 5, 280, 32}, settingsLightGrey());
  // No action is attached: the theme is read from the segment's selection by its owner.
  segment_->setSelectedSegmentIndex(1);
  addSubview(segment_);
}

void PropertyCell::buildColorRow() {
  const auto& palette = type_ == kBackgroundColor ? kBackgroundPalette : kFrameBorderPalette;
  std::weak_ptr<PropertyCell> weak = self();
  // Captures by reference, which is fine because it is only called inside this function. The tag
  // is captured by value in each action.
  auto addButton = [&](int tag, const gfx::Rect& frame, const char* image, const gfx::Color& color) {
    auto button = quilt::buttonWithTagFrame(tag, frame);
    setButtonImageNamed(*button, image);
    button->setBackgroundColor(color);
    button->addAction(ui::ControlEventTouchUpInside, [weak, tag](ui::Control&, const ui::Event*) {
      if (auto cell = weak.lock()) cell->colorClicked(tag);
    });
    addSubview(button);
    return button;
  };
  // The large button shows color_ and opens the colour picker. The swatches only set a colour.
  currentColorButton_ = addButton(kCurrentColorTag, {27, 10, 60, 60}, "bordercolorused.png", color_);
  // Two rows of five swatches, 41 points apart horizontally and 32 vertically. For example, i = 7
  // gives tag 108 at x 98 + 2 * 41 = 180, y 42.
  for (int i = 0; i < static_cast<int>(palette.size()); ++i)
    addButton(kCurrentColorTag + 1 + i, {98.0 + (i % 5) * 41, 10.0 + (i / 5) * 32, 34, 28},
              "bordercolorsample.png", palette[i]);
}

void PropertyCell::buildSwitchRow() {
  switch_ = std::make_shared<ui::Switch>();
  const gfx::Size size = switch_->bounds().size;
  // The right edge is at x 300 and the switch is centred vertically. The flexible margins keep it
  // centred when the row gets its final height.
  switch_->setFrame({300 - size.width, (bounds().height() - size.height) / 2, size.width, size.height});
  switch_->setAutoresizingMask(ui::FlexibleTopMargin | ui::FlexibleBottomMargin);
  addSubview(switch_);
}

void PropertyCell::buildTextRow(const std::string& title) {
  if (type_ == kGallery) {
    // The value label fills the right half, and its figures are filled in at once.
    label_ = makeSettingsValueLabel({150, 0, 150, bounds().height()});
    label_->setAutoresizingMask(ui::FlexibleHeight);
    addSubview(label_);
    updateGalleryFigures();
    return;
  }
  // Any other text row shows its title itself, centred in gold.
  label_ = std::make_shared<ui::Label>(gfx::Rect{20, 0, 280, bounds().height()});
  label_->setAutoresizingMask(ui::FlexibleHeight);
  label_->setBackgroundColor(gfx::Color::clear());
  label_->setTextAlignment(gfx::TextAlignment::Center);
  label_->setTextColor(settingsGold());
  label_->setText(title);
  // The product text row gets one italic line. Any other text row wraps over as many lines as it
  // needs.
  if (type_ == kProduct) {
    label_->setFont(gfx::Font::named("Helvetica-Oblique", 16));
  } else {
    label_->setNumberOfLines(0);
    label_->setFont(gfx::Font::systemFont(12));
  }
  addSubview(label_);
}

void PropertyCell::buildButtonRow(const std::string& title) {
  // Only the gallery's remove-all button is tinted dark red.
  const gfx::Color tint = type_ == kGallery ? gfx::Color::fromRGB255(150, 0, 0) : settingsLightGrey();
  segment_ = makeSettingsSegment({title}, {20, (bounds().height() - 32) / 2, 280, 32}, tint);
  segment_->setAutoresizingMask(ui::FlexibleTopMargin | ui::FlexibleBottomMargin);
  std::weak_ptr<PropertyCell> weak = self();
  // A one-segment control used as a button: a tap selects the segment, and buttonClicked clears
  // the selection again.
  segment_->addAction(ui::ControlEventValueChanged, [weak](ui::Control&, const ui::Event*) {
    if (auto cell = weak.lock()) cell->buttonClicked();
  });
  addSubview(segment_);
}

// ---- Sizes ----

int PropertyCell::customSizeCount() const {
  // Sub-type 0 is the upload row. Save rows grow with the memory level, clamped to 0..3; for
  // example, level 1 offers 12 sizes, up to 1600.
  if (subType_ == 0) return kUploadSizeCount;
  const int level = std::clamp(deviceMemoryLevel(), 0, 3);
  return kSaveSizeCounts[level];
}

int PropertyCell::selectedSize() const {
  // The index is -1 when the row has no segment or nothing is selected. Both cases, like Custom,
  // fall back to customSize_. Example: a save row at index 2 gives 1024.
  const int index = segment_ ? segment_->selectedSegmentIndex() : -1;
  const auto& table = subType_ == 0 ? kUploadSizes : kSaveSizes;
  if (index >= 0 && index < static_cast<int>(table.size())) return table[index];
  return customSize_;
}

void PropertyCell::setInitialSegmentIndex(int index) {
  // The flag is raised only around this selection. If sizeSegmentedClicked runs during it, the
  // label still updates but no picker opens.
  noPicking_ = true;
  segment_->setSelectedSegmentIndex(index);
  noPicking_ = false;
}

void PropertyCell::setSize(int size) {
  if (label_) label_->setText(std::to_string(size) + " px");
}

void PropertyCell::custom() {
  // Only selects index 3. Opening the picker is left to sizeSegmentedClicked.
  segment_->setSelectedSegmentIndex(3);
}

void PropertyCell::sizeSegmentedClicked() {
  const int index = segment_->selectedSegmentIndex();
  if (index < 0) return;
  setSize(selectedSize());
  // The label follows every valid selection. The picker opens only for Custom, and never during
  // the initial selection.
  if (index != 3 || noPicking_) return;
  const auto& sizes = customSizes();
  const auto found = std::find(sizes.begin(), sizes.begin() + customSizeCount(), customSize_);
  // The preselected row is customSize_'s position among the offered sizes, or row 0 if it is not
  // offered. For example, 1280 on a 12-size row gives row 9, while an unset 0, or 2592 there,
  // gives row 0.
  const int row = found == sizes.begin() + customSizeCount() ? 0 : static_cast<int>(found - sizes.begin());
  openPicker(title_, false, row);
}

// ---- Colours ----

void PropertyCell::setColor(const gfx::Color& color) {
  // Does not set colorChanged_; each caller sets it after a user choice.
  color_ = color;
  if (currentColorButton_) currentColorButton_->setBackgroundColor(color);
}

void PropertyCell::colorClicked(int tag) {
  // Tag 100 opens the colour picker. Other tags map to a palette index (tag 103 gives index 2),
  // and tags outside 101 to 110 are ignored.
  if (tag == kCurrentColorTag) {
    doColorPicker();
    return;
  }
  const auto& palette = type_ == kBackgroundColor ? kBackgroundPalette : kFrameBorderPalette;
  const int index = tag - kCurrentColorTag - 1;
  if (index < 0 || index >= static_cast<int>(palette.size())) return;
  setColor(palette[index]);
  // Once set, the flag stays true for the life of the cell.
  colorChanged_ = true;
}

// ---- Gallery ----

void PropertyCell::updateGalleryFigures() {
  // Any other row, or a gallery button row, which has no label, is left alone.
  if (!label_ || type_ != kGallery) return;
  char text[64];
  // Sub-type 1 shows the gallery folder's size in gigabytes to three decimals. Every other gallery
  // row shows the collage count out of kGalleryLimit. snprintf truncates to the 64-byte buffer.
  if (subType_ == 1) {
    std::snprintf(text, sizeof text, "%.3f GB",
                  static_cast<double>(folderSizeAtPath(documentPath("local/gallery"))) / kBytesPerGigabyte);
  } else {
    std::snprintf(text, sizeof text, "%d / %d", galleryCollageCount(), kGalleryLimit);
  }
  label_->setText(text);
}

// ---- One-segment buttons ----

void PropertyCell::buttonClicked() {
  // Any call made while nothing is selected does nothing, including one caused by the deselection
  // just below, so each tap acts once.
  if (segment_->selectedSegmentIndex() < 0) return;
  segment_->setSelectedSegmentIndex(-1);
  // Further apps goes to the delegate and the review goes to the store page. Remove-all asks
  // first, with this cell as the alert's delegate, so the answer returns to clickedButtonAtIndex.
  if (type_ == kProduct && subType_ == 2) {
    if (auto delegate = delegate_.lock()) delegate->propertyCellMoreAppsClicked(*this);
  } else if (type_ == kProduct && subType_ == 1) {
    openStorePage(storeReviewPage());
  } else if (type_ == kGallery) {
    showConfirmAlert(kRemoveAllAlert, localizedText("ALBUM_REMOVE_ALL_TITLE"),
                     localizedText("ALBUM_REMOVE_ALL"), self(), std::nullopt, std::nullopt);
  }
}

void PropertyCell::removeAll() {
  const core::IoStatus removed = resetGalleryDirectory();
  // A failed reset is reported, but the delegate is told either way, so the figures show whatever
  // remains.
  if (!removed)
    showAlert(kRemoveAllFailedAlert, "", localizedText("ALBUM_REMOVE_ALL_FAILED"), nullptr, std::nullopt);
  if (auto delegate = delegate_.lock()) delegate->propertyCellGalleryCleared(*this);
}

void PropertyCell::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  // Only button 1 of the remove-all alert removes. Any other button or alert tag does nothing.
  if (alert.tag() == kRemoveAllAlert && buttonIndex == 1) removeAll();
}

}  // namespace quilt
