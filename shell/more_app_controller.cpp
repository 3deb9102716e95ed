#include "shell/more_app_controller.h"

#include "foundation/localized_text.h"
#include "foundation/ui/control_factories.h"
#include "shell/promoted_apps.h"
#include "shell/property_cell_style.h"
#include "shell/store_links.h"

namespace quilt {

namespace {

const gfx::Color kOddRowGrey = gfx::Color::fromRGB255(204, 204, 204);
const gfx::Color kEvenRowGrey = gfx::Color::fromRGB255(230, 230, 230);

std::shared_ptr<ui::Label> rowLabel(double y, const std::string& text, const char* font, double size,
                                    const gfx::Color& color) {
  auto label = std::make_shared<ui::Label>(gfx::Rect{81, y, 230, 25});
  configureLabel(*label, text, font, size, gfx::TextAlignment::Left, color);
  label->setBackgroundColor(gfx::Color::clear());
  return label;
}

}  // namespace

void MoreAppController::viewDidLoad() {
  TableViewController::viewDidLoad();
  setTitle(localizedText("MORE_APPS"));
  auto table = tableView();
  table->setBackgroundColor(settingsLightGrey());
  table->setAllowsSelection(true);
  table->setSeparatorStyle(ui::TableViewSeparatorStyle::None);
}

int MoreAppController::numberOfRowsInSection(ui::TableView&, int) {
  return kPromotedAppCount;
}

double MoreAppController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> MoreAppController::cellForRowAtIndexPath(ui::TableView&,
                                                                            ui::IndexPath indexPath) {
  if (indexPath.row < 0 || indexPath.row >= kPromotedAppCount) return nullptr;
  const PromotedApp& app = kPromotedApps[indexPath.row];
  return makeCellAtRow(indexPath.row, app.picture, app.title, localizedText(app.descriptionKey),
                       localizedText(app.description2Key));
}

std::shared_ptr<ui::TableViewCell> MoreAppController::makeCellAtRow(int row, const std::string& imageName,
                                                                    const std::string& title,
                                                                    const std::string& desc,
                                                                    const std::string& desc2) {
  auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "");
  const auto& content = cell->contentView();
  content->setBackgroundColor(row % 2 == 1 ? kOddRowGrey : kEvenRowGrey);
  auto picture = imageViewNamedInFrame(imageName, {15, 9, 57, 57});
  setLayerShadow(*picture, gfx::Color::black(), 2, 2, 1, 2);
  content->addSubview(picture);
  content->addSubview(rowLabel(7, title, "Arial-BoldMT", 18, gfx::Color::black()));
  content->addSubview(rowLabel(30, desc, "ArialMT", 13, gfx::Color::black()));
  content->addSubview(rowLabel(48, desc2, "Arial-ItalicMT", 13, gfx::Color{0, 0, 1, 1}));
  return cell;
}

void MoreAppController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.row < 0 || indexPath.row >= kPromotedAppCount) return;
  openStorePage(storeAppPage(kPromotedApps[indexPath.row].storeId));
}

}  // namespace quilt
