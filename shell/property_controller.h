// The settings table: eighteen rows in seven sections (sizes, camera, background colour, frame colour,
// others, product, gallery) under a navigation bar with Done, on a dark grey ground.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controls/table_view_controller.h"
#include "shell/property_cell.h"

namespace quilt {

class PropertyControllerDelegate {
 public:
  virtual ~PropertyControllerDelegate() = default;
  virtual void propertyControllerDoneClicked() = 0;
};

class PropertyController : public ui::TableViewController, public PropertyCellDelegate {
 public:
  static constexpr int kSectionCount = 7;
  static constexpr int kCellCount = 18;

  static std::shared_ptr<PropertyController> create();
  PropertyController();  // use create()

  std::shared_ptr<PropertyControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<PropertyControllerDelegate>& delegate) { delegate_ = delegate; }

  const std::vector<std::shared_ptr<PropertyCell>>& cells() const { return cells_; }
  // The first cell of that type and sub-type; null when there is none.
  std::shared_ptr<PropertyCell> getCellWithTypeSubType(int type, int subType) const;
  void doneClicked();

  void viewDidLoad() override;

  // PropertyCellDelegate
  void propertyCellMoreAppsClicked(PropertyCell& cell) override;
  void propertyCellGalleryCleared(PropertyCell& cell) override;

  // The table
  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;

  // The position in cells() of a row of the table; -1 outside it.
  static int cellIndexForIndexPath(ui::IndexPath indexPath);

 private:
  void makeCells();

  std::weak_ptr<PropertyControllerDelegate> delegate_;
  std::vector<std::shared_ptr<PropertyCell>> cells_;
};

}  // namespace quilt
