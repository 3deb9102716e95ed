#include "editor/sticker_picker_controller.h"

#include <cstdio>

#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/enum_values.h"
#include "foundation/localized_text.h"
#include "model/balloon/balloon.h"
#include "platform/ui/controls/navigation_item.h"

namespace quilt {

namespace {

constexpr double kShorterBy = 44;

// Kept for the process.
std::optional<ui::IndexPath> gRemembered;

std::string modeTitle(bool outlined) {
  return localizedText(outlined ? "FILL" : "OUTLINE");
}

}  // namespace

StickerPickerController::StickerPickerController(int perLine)
    : ThumbnailPickerController(perLine, gRemembered) {}

std::shared_ptr<StickerPickerController> StickerPickerController::initWithCellPerLine(int perLine) {
  return std::shared_ptr<StickerPickerController>(new StickerPickerController(perLine));
}

std::optional<ui::IndexPath> StickerPickerController::rememberedPosition() {
  return gRemembered;
}

int StickerPickerController::countOfSection(int section) const {
  if (section < 0 || section >= static_cast<int>(kSections.size())) return 0;
  return rowsFor(kSections[static_cast<size_t>(section)].count);
}

void StickerPickerController::viewDidLoad() {
  ThumbnailPickerController::viewDidLoad();
  outlined_ = boolDefault(kOutlineSymbolKey);
  std::weak_ptr<StickerPickerController> weak =
      std::static_pointer_cast<StickerPickerController>(shared_from_this());
  modeItem_ = ui::BarButtonItem::withTitle(modeTitle(outlined_), ui::BarButtonItemStyle::Bordered,
                                           [weak](ui::BarButtonItem&) {
                                             if (auto self = weak.lock()) self->modeClicked();
                                           });
  navigationItem()->setRightBarButtonItem(modeItem_);
  navigationItem()->setLeftBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, [weak](ui::BarButtonItem&) {
        if (auto self = weak.lock()) self->cancelClicked();
      }));
  setTitle(localizedText("STICKER_PICKING"));
}

void StickerPickerController::viewWillAppear(bool animated) {
  auto table = tableView();
  // The bar takes 44 points of the screen; the table gives them up once, not at every appearance. The
  // strip it leaves shows the table's own grey, not a blank band.
  if (!shortened_) {
    shortened_ = true;
    gfx::Rect frame = table->frame();
    frame.size.height -= kShorterBy;
    table->setFrame(frame);
  }
  if (auto behind = table->superview()) behind->setBackgroundColor(kBackgroundColor);
  ThumbnailPickerController::viewWillAppear(animated);
}

void StickerPickerController::cancelClicked() {
  if (auto delegate = delegate_.lock()) delegate->stickerPickerControllerCancel(*this);
}

void StickerPickerController::modeClicked() {
  outlined_ = !outlined_;
  modeItem_->setTitle(modeTitle(outlined_));
  setBoolDefault(kOutlineSymbolKey, outlined_);
  tableView()->reloadData();
}

void StickerPickerController::stickerPickerCellDidClickWithTag(int index) {
  if (auto delegate = delegate_.lock())
    delegate->stickerPickerControllerPickWithIndexOutlined(*this, index, outlined_);
}

int StickerPickerController::numberOfSectionsInTableView(ui::TableView&) {
  return static_cast<int>(kSections.size());
}

int StickerPickerController::numberOfRowsInSection(ui::TableView&, int section) {
  return countOfSection(section);
}

double StickerPickerController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  return indexPath.row == countOfSection(indexPath.section) - 1 ? kLastRowHeight : kRowHeight;
}

double StickerPickerController::heightForHeaderInSection(ui::TableView&, int section) {
  return section == 0 ? 34 : 32;
}

std::shared_ptr<ui::View> StickerPickerController::viewForHeaderInSection(ui::TableView& tableView,
                                                                          int section) {
  if (section < 0 || section >= static_cast<int>(kSections.size())) return nullptr;
  return pickerSectionHeader(tableView.bounds().size.width,
                             localizedText(kSections[static_cast<size_t>(section)].titleKey),
                             section == 0 ? 4 : 2, 4, gfx::Color{2.0 / 3, 2.0 / 3, 2.0 / 3, 1});
}

std::shared_ptr<ui::TableViewCell> StickerPickerController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  ui::IndexPath indexPath) {
  char identifier[64];
  std::snprintf(identifier, sizeof identifier, "StickerCell_%d_%d_%d", indexPath.section, indexPath.row,
                outlined_ ? 1 : 0);
  if (auto cell = tableView.dequeueReusableCell(identifier)) return cell;
  auto cell = std::make_shared<ThumbnailRowCell>(identifier);
  const Section& section = kSections[static_cast<size_t>(indexPath.section)];
  const int first = section.start + indexPath.row * perLine();
  const int last = std::min(section.start + section.count, kStickerCount);
  const bool outline = outlined_;
  const bool retina = isRetinaDisplay();
  std::weak_ptr<StickerPickerController> weak =
      std::static_pointer_cast<StickerPickerController>(shared_from_this());
  for (int k = 0; k < perLine() && first + k < last; ++k) {
    const int index = first + k;
    cell->addThumbnail(
        k, index,
        [index, retina, outline](const core::Operation&) {
          const auto type = enumFromIndex<BalloonBodyType>(index + kFirstStickerType);
          return type ? Balloon::imageOfTypeSizeRetinaOutlined(*type, {75, 75}, retina, outline) : nullptr;
        },
        [weak](int tag) {
          if (auto self = weak.lock()) self->stickerPickerCellDidClickWithTag(tag);
        });
  }
  return cell;
}

}  // namespace quilt
