/*
 * Runs the settings screen: a grouped table whose eighteen cells are made once, in kRows order,
 * and then handed out by index path. A section and row become a flat cell index through
 * kFirstCellOfSection, and heights come from the same table. The controller is every cell's
 * delegate: further apps pushes the apps list, and a cleared gallery refreshes the gallery rows.
 * Done is passed on to the controller's own delegate. Use create(), because makeCells relies on
 * shared_from_this.
 */
#include "shell/property_controller.h"

#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/localized_text.h"
#include "foundation/text_format.h"
#include "foundation/ui/bar_items.h"
#include "platform/graphics/font.h"
#include "platform/ui/controls/bar_button_item.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/navigation_item.h"
#include "platform/ui/navigation_controller.h"
#include "shell/more_app_controller.h"

namespace quilt {

namespace {

// type, subType and style take the PropertyCell enum values. height serves both as the cell's
// frame height and as the table's row height.
struct RowSpec {
  int type, subType, style;
  const char* titleKey;  // null: no title
  double height;
};

// The eighteen rows in the order of cells().
constexpr RowSpec kRows[PropertyController::kCellCount] = {
    {0, 0, 0, "SETTING_UPLOAD_SIZE", 64},
    {0, 1, 3, "SETTING_UPLOAD_SIZE_DESC", 58},
    {0, 2, 0, "SETTING_SAVE_SIZE", 72},
    {1, 0, 2, "SETTING_AUTO_SAVE", 40},
    {1, 1, 2, "SETTING_DIRECT_CAMERA", 40},
    {1, 2, 0, nullptr, 42},
    {2, 0, 1, nullptr, 80},
    {3, 0, 1, nullptr, 80},
    {4, 0, 2, "SETTING_ENABLE_ZOOM", 40},
    {4, 1, 2, "SETTING_GUIDE", 40},
    {4, 2, 2, "SETTING_SOUND", 40},
    {4, 3, 0, "SETTING_LANGUAGE", 70},
    {5, 0, 3, "SETTING_PRODUCT_NAME", 40},
    {5, 1, 4, "SETTING_PRODUCT_RATE", 40},
    {5, 2, 4, "MORE_APPS", 40},
    {6, 0, 3, "SETTING_GALLERY_COUNT", 25},
    {6, 1, 3, "SETTING_GALLERY_STORAGE", 30},
    {6, 2, 4, "SETTING_GALLERY_CLEAR_ALL", 50},
};

// Must agree with kRows: the counts sum to 18, and each first index is the sum of the counts
// before it. For example, section 4, row 3 gives cell 8 + 3 = 11, the language row.
constexpr int kRowsInSection[PropertyController::kSectionCount] = {3, 3, 1, 1, 4, 3, 3};
constexpr int kFirstCellOfSection[PropertyController::kSectionCount] = {0, 3, 6, 7, 8, 12, 15};

const gfx::Color kTableGrey = gfx::Color::fromRGB255(51, 51, 51);

// A null key gives an empty title. The version row fills bundleVersion() into its localized
// format.
std::string rowTitle(const RowSpec& row) {
  if (!row.titleKey) return {};
  // The version row's title is a format the version goes into.
  if (row.type == PropertyCell::kProduct && row.subType == 0)
    return formatText(localizedText(row.titleKey), {bundleVersion()});
  return localizedText(row.titleKey);
}

}  // namespace

// makeCells runs only after make_shared, since it needs shared_from_this.
std::shared_ptr<PropertyController> PropertyController::create() {
  auto controller = std::make_shared<PropertyController>();
  controller->makeCells();
  return controller;
}

PropertyController::PropertyController() : ui::TableViewController(ui::TableViewStyle::Grouped) {
  setTitle(localizedText("PREFERENCES"));
}

void PropertyController::makeCells() {
  // The cells keep only a weak reference to the controller, so the controller owning the cells
  // makes no cycle.
  auto self = std::static_pointer_cast<PropertyController>(shared_from_this());
  for (const RowSpec& row : kRows) {
    auto cell =
        PropertyCell::propertyCellWithTypeSubTypeStyleTitle(row.type, row.subType, row.style, rowTitle(row));
    // The cell was built at its default size. Its autoresizing controls follow it to this height.
    cell->setFrame({0, 0, 320, row.height});
    cell->setDelegate(self);
    cells_.push_back(cell);
  }
  std::weak_ptr<PropertyController> weak = self;
  navigationItem()->setRightBarButtonItem(
      systemBarItem(ui::BarButtonSystemItem::Done, 0, [weak](ui::BarButtonItem&) {
        if (auto controller = weak.lock()) controller->doneClicked();
      }));
}

void PropertyController::viewDidLoad() {
  TableViewController::viewDidLoad();
  auto table = tableView();
  table->setBackgroundColor(kTableGrey);
  // There are no separators, because the row backgrounds draw the grouping and the one-point gaps
  // themselves.
  table->setBounces(false);
  table->setSeparatorStyle(ui::TableViewSeparatorStyle::None);
}

// Returns the first match, or null when no cell has that type and sub-type.
std::shared_ptr<PropertyCell> PropertyController::getCellWithTypeSubType(int type, int subType) const {
  for (const auto& cell : cells_)
    if (cell->type() == type && cell->subType() == subType) return cell;
  return nullptr;
}

void PropertyController::doneClicked() {
  if (auto delegate = delegate_.lock()) delegate->propertyControllerDoneClicked();
}

void PropertyController::propertyCellMoreAppsClicked(PropertyCell&) {
  if (auto navigation = navigationController())
    navigation->pushViewController(std::make_shared<MoreAppController>(), true);
}

void PropertyController::propertyCellGalleryCleared(PropertyCell&) {
  // Only gallery rows that have a value label change; the remove-all row returns at once.
  for (const auto& cell : cells_)
    if (cell->type() == PropertyCell::kGallery) cell->updateGalleryFigures();
}

int PropertyController::cellIndexForIndexPath(ui::IndexPath indexPath) {
  // Any index path outside the table gives -1, which the callers below turn into a null cell or a
  // zero height.
  if (indexPath.section < 0 || indexPath.section >= kSectionCount) return -1;
  if (indexPath.row < 0 || indexPath.row >= kRowsInSection[indexPath.section]) return -1;
  return kFirstCellOfSection[indexPath.section] + indexPath.row;
}

int PropertyController::numberOfSectionsInTableView(ui::TableView&) {
  return kSectionCount;
}

int PropertyController::numberOfRowsInSection(ui::TableView&, int section) {
  return section >= 0 && section < kSectionCount ? kRowsInSection[section] : 0;
}

std::shared_ptr<ui::TableViewCell> PropertyController::cellForRowAtIndexPath(ui::TableView&,
                                                                             ui::IndexPath indexPath) {
  const int index = cellIndexForIndexPath(indexPath);
  return index < 0 ? nullptr : cells_[index];
}

double PropertyController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const int index = cellIndexForIndexPath(indexPath);
  return index < 0 ? 0 : kRows[index].height;
}

double PropertyController::heightForHeaderInSection(ui::TableView&, int section) {
  // Section 0's header is 5 points taller. viewForHeaderInSection must use the same heights.
  return section == 0 ? 35 : 30;
}

std::shared_ptr<ui::View> PropertyController::viewForHeaderInSection(ui::TableView&, int section) {
  if (section < 0 || section >= kSectionCount) return nullptr;
  // The table places the header across its width; the title lies in a 300-point band 10 points in.
  const double height = section == 0 ? 35.0 : 30.0;
  auto header = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, height});
  header->setBackgroundColor(gfx::Color::clear());
  auto band = std::make_shared<ui::View>(gfx::Rect{10, 0, 300, height});
  band->setBackgroundColor(gfx::Color::clear());
  header->addSubview(band);
  // In section 0 the label moves down 5 points, into the extra height.
  auto label = std::make_shared<ui::Label>(gfx::Rect{0, section == 0 ? 5.0 : 0.0, 300, 30});
  // The header title's key is kUserDefaultsKeys at the section's index, so that list needs at
  // least kSectionCount entries.
  label->setText(localizedText(kUserDefaultsKeys[section]));
  label->setFont(gfx::Font::boldSystemFont(16));
  label->setTextColor(gfx::Color{0.85, 0.85, 0.85, 1});
  label->setBackgroundColor(gfx::Color::clear());
  band->addSubview(label);
  return header;
}

}  // namespace quilt
