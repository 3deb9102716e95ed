// The list of the maker's other applications that the settings screen pushes: one row for each, with
// its picture, name and two lines about it; a tap opens its store page.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/controls/table_view_controller.h"

namespace quilt {

class MoreAppController : public ui::TableViewController {
 public:
  static constexpr double kRowHeight = 75;

  MoreAppController() : ui::TableViewController(ui::TableViewStyle::Plain) {}

  void viewDidLoad() override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  std::shared_ptr<ui::TableViewCell> makeCellAtRow(int row, const std::string& imageName,
                                                   const std::string& title, const std::string& desc,
                                                   const std::string& desc2);
};

}  // namespace quilt
