// Table views: cells made only for rows on screen and reused as they scroll, geometry of sections,
// selection by tapping, and scrolling to rows.
#include <gtest/gtest.h>

#include "platform/ui/controls/table_view.h"
#include "platform/ui/controls/table_view_controller.h"
#include "tests/ui/ui_test_support.h"

namespace {

class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  std::vector<int> rows{100};
  std::vector<std::string> headers;
  int cellsMade = 0, cellsAsked = 0;
  std::vector<ui::IndexPath> selected;
  std::optional<ui::IndexPath> redirect;
  bool refuse = false;

  int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(rows.size()); }
  int numberOfRowsInSection(ui::TableView&, int section) override { return rows[section]; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override {
    ++cellsAsked;
    auto cell = table.dequeueReusableCell("row");
    if (!cell) {
      ++cellsMade;
      cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "row");
    }
    cell->textLabel()->setText("Row " + std::to_string(ip.section) + "." + std::to_string(ip.row));
    return cell;
  }
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override {
    if (section < static_cast<int>(headers.size())) return headers[section];
    return std::nullopt;
  }
  std::optional<ui::IndexPath> willSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override {
    if (refuse) return std::nullopt;
    return redirect ? redirect : ip;
  }
  void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override { selected.push_back(ip); }
};

class TableViewTest : public ::testing::Test {
 protected:
  void make(ui::TableViewStyle style) {
    window = ui_test::makeKeyWindow();
    table = std::make_shared<ui::TableView>(gfx::Rect(0, 0, 320, 440), style);
    table->setDataSource(rows);
    table->setTableDelegate(rows);
    window->addSubview(table);
    host.runPending();
    table->layoutIfNeeded();
  }
  host::HeadlessHost host;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::TableView> table;
  std::shared_ptr<Rows> rows = std::make_shared<Rows>();
};

TEST_F(TableViewTest, OnlyVisibleRowsGetCellsAndScrolledAwayCellsAreReused) {
  make(ui::TableViewStyle::Plain);
  EXPECT_EQ(table->visibleCells().size(), 10u);  // 440 / 44
  EXPECT_EQ(rows->cellsMade, 10);
  EXPECT_DOUBLE_EQ(table->contentSize().height, 100 * 44);
  for (int i = 0; i < 10; ++i) table->setContentOffset({0, 100.0 * (i + 1)});
  EXPECT_LE(rows->cellsMade, 12);  // scrolling a long way reuses cells instead of making new ones
  EXPECT_GT(rows->cellsAsked, 30);
  const auto visible = table->indexPathsForVisibleRows();
  ASSERT_FALSE(visible.empty());
  EXPECT_EQ(visible.front(), (ui::IndexPath{0, 1000 / 44}));
  EXPECT_EQ(table->cellForRowAtIndexPath(visible.front())->textLabel()->text(), "Row 0.22");
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
}

TEST_F(TableViewTest, TapReportsTheRowAndSelectsIt) {
  make(ui::TableViewStyle::Plain);
  table->setContentOffset({0, 440});
  host.tap({160, 22 + 44 * 2});  // third visible row
  ASSERT_EQ(rows->selected.size(), 1u);
  EXPECT_EQ(rows->selected[0], (ui::IndexPath{0, 12}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (ui::IndexPath{0, 12}));
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, 12})->isSelected());
  table->deselectRowAtIndexPath({0, 12}, true);
  host.advance(0.5);
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 12})->isSelected());
  EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(TableViewTest, SwipeScrollsWithoutSelecting) {
  make(ui::TableViewStyle::Plain);
  host.drag({160, 300}, {160, 100}, 10, 0.3);
  host.advance(3);
  EXPECT_TRUE(rows->selected.empty());
  EXPECT_GT(table->contentOffset().y, 150);
  for (const auto& cell : table->visibleCells()) EXPECT_FALSE(cell->isHighlighted());
}

TEST_F(TableViewTest, DelegateCanRedirectOrRefuseSelection) {
  make(ui::TableViewStyle::Plain);
  rows->redirect = ui::IndexPath{0, 5};
  host.tap({160, 10});
  EXPECT_EQ(rows->selected, (std::vector<ui::IndexPath>{{0, 5}}));
  rows->refuse = true;
  host.tap({160, 100});
  EXPECT_EQ(rows->selected.size(), 1u);
  table->setAllowsSelection(false);
  rows->refuse = false;
  rows->redirect.reset();
  host.tap({160, 100});
  EXPECT_EQ(rows->selected.size(), 1u);
}

TEST_F(TableViewTest, SectionsWithTitlesLayOutHeadersAndRows) {
  rows->rows = {3, 0, 2};
  rows->headers = {"First", "Empty", "Third"};
  make(ui::TableViewStyle::Plain);
  EXPECT_EQ(table->rectForHeaderInSection(0), gfx::Rect(0, 0, 320, 22));
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), gfx::Rect(0, 22 + 88, 320, 44));
  EXPECT_EQ(table->rectForHeaderInSection(2).minY(), 22 + 132 + 22);
  EXPECT_EQ(table->indexPathForRowAtPoint({10, 22 + 132 + 44 + 50}), (ui::IndexPath{2, 1}));
  EXPECT_FALSE(table->indexPathForRowAtPoint({10, 5}));  // a header, not a row
  EXPECT_EQ(table->numberOfRowsInSection(1), 0);
  EXPECT_TRUE(table->rectForRowAtIndexPath({1, 0}).isEmpty());
}

TEST_F(TableViewTest, PlainHeadersStayOnTopWhileTheirSectionScrolls) {
  rows->rows = {20, 20};
  rows->headers = {"A", "B"};
  make(ui::TableViewStyle::Plain);
  table->setContentOffset({0, 300});
  EXPECT_DOUBLE_EQ(table->headerViewForSection(0)->frame().minY(), 300);
  // Pushed up by the next section's header.
  const double nextTop = table->rectForHeaderInSection(1).minY();
  table->setContentOffset({0, nextTop - 10});
  EXPECT_DOUBLE_EQ(table->headerViewForSection(0)->frame().maxY(), nextTop);
}

TEST_F(TableViewTest, ScrollToRowPositions) {
  make(ui::TableViewStyle::Plain);
  struct Case {
    ui::TableViewScrollPosition position;
    int row;
    double offset;
  } cases[] = {
      {ui::TableViewScrollPosition::Top, 50, 50 * 44},
      {ui::TableViewScrollPosition::Middle, 50, 50 * 44 + 22 - 220},
      {ui::TableViewScrollPosition::Bottom, 50, 51 * 44 - 440},
      {ui::TableViewScrollPosition::Top, 99, 100 * 44 - 440},  // clamped at the end
      {ui::TableViewScrollPosition::Bottom, 0, 0},
  };
  for (const auto& c : cases) {
    table->scrollToRowAtIndexPath({0, c.row}, c.position, false);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, c.offset) << c.row;
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, c.row}));
  }
}

TEST_F(TableViewTest, ReloadAsksAgainAndClearsSelection) {
  make(ui::TableViewStyle::Grouped);
  host.tap({160, 30});
  ASSERT_EQ(rows->selected.size(), 1u);
  rows->rows = {2};
  table->reloadData();
  EXPECT_EQ(table->visibleCells().size(), 2u);
  EXPECT_FALSE(table->indexPathForSelectedRow());
  EXPECT_DOUBLE_EQ(table->contentSize().height, 10 + 88 + 10);
}

}  // namespace

namespace {

class FruitList : public ui::TableViewController {
 public:
  int numberOfRowsInSection(ui::TableView&, int) override { return 30; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override {
    auto cell = table.dequeueReusableCell("fruit");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "fruit");
    cell->textLabel()->setText("Fruit " + std::to_string(ip.row));
    return cell;
  }
  void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override { chosen.push_back(ip.row); }
  std::vector<int> chosen;
};

TEST(TableViewControllerTest, IsTheTablesSourceAndClearsTheSelectionOnReturn) {
  host::HeadlessHost host;
  auto window = ui_test::makeKeyWindow();
  auto list = std::make_shared<FruitList>();
  window->setRootViewController(list);
  host.advance(0.1);
  auto table = list->tableView();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->numberOfRowsInSection(0), 30);
  host.tap({100, 44 * 3 + 20});
  EXPECT_EQ(list->chosen, (std::vector<int>{3}));
  EXPECT_TRUE(table->indexPathForSelectedRow());
  list->beginAppearanceTransition(false, false);
  list->endAppearanceTransition();
  list->beginAppearanceTransition(true, false);
  list->endAppearanceTransition();
  EXPECT_FALSE(table->indexPathForSelectedRow());
}

}  // namespace

namespace {

// A background given to a new cell before anything asked for its content view stays below the content,
// so the content's controls get their touches.
TEST(TableViewCellTest, BackgroundGivenFirstStaysBelowTheContent) {
  auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
  cell->setFrame({0, 0, 320, 79});
  cell->setBackgroundView(std::make_shared<ui::View>());
  auto control = std::make_shared<ui::View>(gfx::Rect{4, 4, 75, 75});
  cell->contentView()->addSubview(control);
  cell->layoutSubviews();
  EXPECT_EQ(cell->hitTest({40, 40}, nullptr), control);
  EXPECT_EQ(cell->subviews().front(), cell->backgroundView());
}

}  // namespace
