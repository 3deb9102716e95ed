// A vertical list of rows in sections, each section with an optional header and footer, drawn plain
// (headers stay at the top while their section scrolls under them) or grouped (rounded groups on a
// background). Only the rows on screen have cells; cells that scroll away wait under their reuse
// identifier for dequeueReusableCell().
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/scroll_view.h"
#include "platform/ui/controls/table_view_cell.h"

namespace ui {

struct IndexPath {
  int section = 0;
  int row = 0;
  friend bool operator==(const IndexPath&, const IndexPath&) = default;
  friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

class TableView;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource();
  virtual int numberOfSectionsInTableView(TableView& tableView);  // default 1
  virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
  virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) = 0;
  virtual std::optional<std::string> titleForHeaderInSection(TableView& tableView, int section);
  virtual std::optional<std::string> titleForFooterInSection(TableView& tableView, int section);
};

// Also a scroll view delegate: it hears the table's scrolling. Every method is optional.
class TableViewDelegate : public ScrollViewDelegate {
 public:
  // Negative: the table's rowHeight.
  virtual double heightForRowAtIndexPath(TableView& tableView, IndexPath indexPath);
  // Negative: the standard height for the style (a title or view present, or not).
  virtual double heightForHeaderInSection(TableView& tableView, int section);
  virtual double heightForFooterInSection(TableView& tableView, int section);
  virtual std::shared_ptr<View> viewForHeaderInSection(TableView& tableView, int section);
  virtual std::shared_ptr<View> viewForFooterInSection(TableView& tableView, int section);
  // The row to select instead, or none to refuse the selection.
  virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath);
  virtual void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath);
  virtual void didDeselectRowAtIndexPath(TableView& tableView, IndexPath indexPath);
  virtual void willDisplayCell(TableView& tableView, TableViewCell& cell, IndexPath indexPath);
  virtual void accessoryButtonTappedForRowWithIndexPath(TableView& tableView, IndexPath indexPath);
};

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewSeparatorStyle { None, SingleLine };

class TableView : public ScrollView {
 public:
  static constexpr double kDefaultRowHeight = 44;
  static constexpr double kPlainHeaderHeight = 22;

  TableView(const gfx::Rect& frame, TableViewStyle style);
  ~TableView() override;

  TableViewStyle style() const { return style_; }
  void setDataSource(std::weak_ptr<TableViewDataSource> source) { dataSource_ = std::move(source); }
  // The table delegate is also its scroll view delegate.
  void setTableDelegate(const std::shared_ptr<TableViewDelegate>& delegate);
  std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }

  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height);
  double sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }
  double sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(double height) { sectionFooterHeight_ = height; }
  TableViewSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(TableViewSeparatorStyle style);
  const gfx::Color& separatorColor() const { return separatorColor_; }
  void setSeparatorColor(const gfx::Color& color);
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool on) { allowsSelection_ = on; }
  // Views above the first section and below the last.
  void setTableHeaderView(std::shared_ptr<View> view);
  const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
  void setTableFooterView(std::shared_ptr<View> view);
  const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }

  // Asks the data source and delegate again for everything; cells go back to the reuse pool.
  void reloadData();
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);

  int numberOfSections() const { return static_cast<int>(sections_.size()); }
  int numberOfRowsInSection(int section) const;
  gfx::Rect rectForRowAtIndexPath(IndexPath indexPath) const;
  gfx::Rect rectForSection(int section) const;
  gfx::Rect rectForHeaderInSection(int section) const;
  gfx::Rect rectForFooterInSection(int section) const;
  std::optional<IndexPath> indexPathForRowAtPoint(gfx::Point point) const;
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
  // The cell of a row on screen; null when the row is not visible.
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath indexPath) const;
  std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleRows() const;
  std::shared_ptr<View> headerViewForSection(int section) const;

  std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
  void selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated,
                            TableViewScrollPosition position);
  void deselectRowAtIndexPath(IndexPath indexPath, bool animated);
  void scrollToRowAtIndexPath(IndexPath indexPath, TableViewScrollPosition position, bool animated);

  void layoutSubviews() override;

  // From cells: a tap that ended on the cell.
  void cellWasTapped(TableViewCell& cell);
  // From a cell's detail disclosure button.
  void accessoryWasTapped(TableViewCell& cell);

 protected:
  void contentOffsetDidChange() override;

 private:
  struct Section {
    double top = 0;
    double headerHeight = 0, footerHeight = 0;
    std::vector<double> rowTops, rowHeights;
    std::shared_ptr<View> header, footer;
    double height = 0;
  };
  void computeGeometry();
  void tile();
  bool isValid(IndexPath indexPath) const;
  std::shared_ptr<View> makeTitleView(const std::string& title, bool header, bool first);
  void enqueue(const std::shared_ptr<TableViewCell>& cell);
  void configureCell(TableViewCell& cell, IndexPath indexPath);

  TableViewStyle style_;
  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> tableDelegate_;
  double rowHeight_ = kDefaultRowHeight;
  double sectionHeaderHeight_ = -1, sectionFooterHeight_ = -1;
  TableViewSeparatorStyle separatorStyle_ = TableViewSeparatorStyle::SingleLine;
  gfx::Color separatorColor_;
  bool allowsSelection_ = true;
  std::shared_ptr<View> tableHeaderView_, tableFooterView_;
  std::vector<Section> sections_;
  bool loaded_ = false;
  std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusePool_;
  std::optional<IndexPath> selected_;
  bool tiling_ = false;
};

}  // namespace ui
