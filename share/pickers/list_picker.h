// The list a service view picks from: a blog's categories, the user's blogs, albums, groups, photo sets
// or image hosts. A navigation bar (the title and the left button's keys), under it a table of 50-point
// rows (72 for the album lists), each with an optional icon (a bundle image or a picture loaded from an
// address), its text and an optional count. Single choice: a tap chooses the row. Multiple choice: a tap
// checks or unchecks the row and the bar's Done button hands over the checked rows.
//
// The picker is not presented modally: the service view adds it with presentOver(), which slides it in
// from the right ("UPDATE", 0.2 s) and fills the table when the slide ends; dismiss() slides it back out
// ("CLOSE", 0.2 s) and removes its view when the slide ends. The picker's view also leaves its host when
// the picker is destroyed. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/label.h"
#include "platform/ui/controls/navigation_bar.h"
#include "platform/ui/controls/table_view.h"
#include "platform/ui/view_controller.h"
#include "share/pickers/list_parts.h"

namespace quilt {

class ListPicker;

class ListPickerDelegate {
 public:
  virtual ~ListPickerDelegate() = default;
  // Single choice: the row tapped.
  virtual void listPickerDidChoose(ListPicker& picker, const std::string& text, int index) = 0;
  // Multiple choice: the checked rows, in row order, when Done was tapped.
  virtual void listPickerDidChooseIndices(ListPicker& picker, const std::vector<int>& indices) {
    (void)picker;
    (void)indices;
  }
  // The bar's left button.
  virtual void listPickerDidCancel(ListPicker& picker) = 0;
};

struct PickerRow {
  std::string text{};
  // An icon left of the text: a bundle image by name, or a picture loaded from an address.
  std::string iconName{};
  std::string iconURL{};
  // A count right of the text ("12 photos"), when the list has one.
  std::optional<std::string> count{};
  // Multiple choice: checked at the start. Single choice with marksCheckedRow: the row that carries the mark.
  bool checked = false;
  // Art that fills the row in place of its text (a host's name drawn as its logo), at its own size from the
  // icon's left edge, centred in the row's height.
  std::string rowImage{};
};

struct ListPickerStyle {
  std::string titleKey = "CATEGORY";
  std::string leftKey = "CANCEL_LOGIN";
  bool multipleChoice = false;
  // The count under the row's text rather than right of it.
  bool countBelowText = false;
  // Multiple choice: the marks of a checked and an unchecked row ("" for none).
  std::string checkedImage = "checkRow.png";
  std::string uncheckedImage{};
  // How long the slides in and out take (ListPicker::kSlideSeconds unless the service says).
  double slideSeconds = 0.2;
  // The rows' height (ListPicker::kRowHeight unless the service says).
  double rowHeight = 50;
  // Single choice: the checked row shows checkedImage; a tapped row takes the mark before the delegate hears.
  bool marksCheckedRow = false;
  // Rows as the album, set and group lists draw them (list_parts.h): kAlbumRowHeight high whatever
  // rowHeight says, the icon as the cover over the row's height, the title from albumTextX, grown by
  // albumTitleGrowth points over the label size, and the count under it.
  bool albumRows = false;
  double albumTextX = kAlbumTextX;
  double albumTitleGrowth = 4;
  // An empty list opens too, showing no rows; otherwise a form opens nothing for it.
  bool opensEmpty = false;
};

class ListPicker : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr double kWidth = 320;
  static constexpr double kBarHeight = 44;
  static constexpr double kRowHeight = 50;
  static constexpr double kSlideSeconds = 0.2;
  static constexpr const char* kSlideIn = "UPDATE";
  static constexpr const char* kSlideOut = "CLOSE";
  static constexpr int kTextLabelTag = 1001;
  static constexpr int kCountLabelTag = 1002;
  static constexpr int kIconTag = 1003;
  static constexpr int kRowImageTag = 1004;
  static constexpr const char* kCellIdentifier = "Cell";

  static std::shared_ptr<ListPicker> create(ListPickerStyle style = {});
  explicit ListPicker(ListPickerStyle style) : style_(std::move(style)) {}  // use create()
  ~ListPicker() override;

  void setDelegate(const std::shared_ptr<ListPickerDelegate>& delegate) { delegate_ = delegate; }
  const ListPickerStyle& style() const { return style_; }

  // The rows, in the order given (shown once the table reloads: updateData, or the end of the slide-in).
  void initData(std::vector<PickerRow> rows);
  const std::vector<PickerRow>& rows() const { return rows_; }
  void updateData();
  // Multiple choice: the rows checked now, in row order.
  std::vector<int> checkedIndices() const;

  // Adds the view to the host just beyond its right edge and slides it over the host's bounds.
  void presentOver(const std::shared_ptr<ui::View>& host);
  // Slides the view back beyond the right edge; when the slide ends the view leaves the host and
  // `disposed` runs (the host lets the picker go there).
  void dismiss(std::function<void()> disposed);

  const std::shared_ptr<ui::NavigationBar>& navigationBar() const { return bar_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return table_; }

  void viewDidLoad() override;
  // ui::TableViewDataSource
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           ui::IndexPath indexPath) override;
  // ui::TableViewDelegate
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<ListPicker> self();
  std::shared_ptr<ui::View> checkMark(bool checked) const;
  double rowHeight() const;
  // A row's count, placed as the style says beside or under its text (whose frame it may narrow or move).
  std::shared_ptr<ui::Label> makeCountLabel(const std::string& text, gfx::Rect& textFrame) const;
  void cancelButton();
  void doneButton();

  const ListPickerStyle style_;
  std::weak_ptr<ListPickerDelegate> delegate_;
  std::vector<PickerRow> rows_;
  std::vector<std::shared_ptr<ui::View>> icons_;  // each row's icon, once it has been shown
  std::shared_ptr<ui::NavigationBar> bar_;
  std::shared_ptr<ui::TableView> table_;
};

}  // namespace quilt
