/*
 * Gives a table controller a screen-sized TableView that uses the controller as both data source
 * and delegate, loads its rows on first appearance, and optionally deselects on later appearances.
 */
#include "platform/ui/controls/table_view_controller.h"

#include "platform/ui/screen.h"

namespace ui {

void TableViewController::loadView() {
  auto table = std::make_shared<TableView>(Screen::main().bounds(), style_);
  table->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
  // shared_from_this() requires the controller to be owned by a shared_ptr before its view loads.
  auto self = std::dynamic_pointer_cast<TableViewController>(shared_from_this());
  table->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
  table->setTableDelegate(std::static_pointer_cast<TableViewDelegate>(self));
  setView(table);
}

std::shared_ptr<TableView> TableViewController::tableView() {
  return std::dynamic_pointer_cast<TableView>(view());
}

void TableViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  auto table = tableView();
  if (!table) return;
  // The first time the rows are loaded; on return the chosen row lets go of its selection.
  if (!appearedOnce_) {
    appearedOnce_ = true;
    table->reloadData();
  } else if (clearsSelection_) {
    if (auto selected = table->indexPathForSelectedRow()) table->deselectRowAtIndexPath(*selected, animated);
  }
}

}  // namespace ui
