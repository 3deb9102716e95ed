#include "editor/thumbnail_picker_controller.h"

#include <algorithm>

namespace quilt {

ThumbnailPickerController::ThumbnailPickerController(int perLine, std::optional<ui::IndexPath>& remembered)
    : ui::TableViewController(ui::TableViewStyle::Grouped),
      perLine_(std::max(1, perLine)),
      remembered_(remembered) {}

ThumbnailPickerController::~ThumbnailPickerController() {
  if (!isViewLoaded()) return;
  if (auto table = std::dynamic_pointer_cast<ui::TableView>(view())) {
    const auto rows = table->indexPathsForVisibleRows();
    if (!rows.empty()) remembered_ = rows.front();
  }
}

void ThumbnailPickerController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  auto table = tableView();
  table->setAllowsSelection(false);
  table->setSeparatorStyle(ui::TableViewSeparatorStyle::None);
  table->setSectionFooterHeight(0);
  table->setBackgroundColor(kBackgroundColor);
}

void ThumbnailPickerController::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  auto table = tableView();
  if (remembered_ && remembered_->section < numberOfSectionsInTableView(*table) &&
      remembered_->row < numberOfRowsInSection(*table, remembered_->section))
    table->scrollToRowAtIndexPath(*remembered_, ui::TableViewScrollPosition::Top, false);
}

double ThumbnailPickerController::heightForFooterInSection(ui::TableView&, int) {
  return 0;
}

}  // namespace quilt
