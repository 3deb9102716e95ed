// A screen that is one table: the controller makes the table, is its data source and delegate, and
// clears the selected row each time the screen comes back (so a row chosen to go further shows
// unselected on return). Subclasses answer the data source's questions.
#pragma once

#include <memory>

#include "platform/ui/controls/table_view.h"
#include "platform/ui/view_controller.h"

namespace ui {

class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
 public:
  explicit TableViewController(TableViewStyle style = TableViewStyle::Plain) : style_(style) {}

  std::shared_ptr<TableView> tableView();
  bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
  void setClearsSelectionOnViewWillAppear(bool on) { clearsSelection_ = on; }

  void loadView() override;
  void viewWillAppear(bool animated) override;

 private:
  TableViewStyle style_;
  bool clearsSelection_ = true;
  bool appearedOnce_ = false;
};

}  // namespace ui
