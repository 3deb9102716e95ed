// Picker wheels: coming to rest on a whole row, reporting it, tapping rows into the band, selecting by
// code, reusing row views.
#include <gtest/gtest.h>

#include "platform/ui/controls/label.h"
#include "platform/ui/controls/picker_view.h"
#include "tests/ui/ui_test_support.h"

namespace {

class Fonts : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
 public:
  std::vector<int> rows{50, 3};
  std::vector<std::string> chosen;
  int viewsMade = 0;
  bool customViews = false;

  int numberOfComponentsInPickerView(ui::PickerView&) override { return static_cast<int>(rows.size()); }
  int numberOfRowsInComponent(ui::PickerView&, int c) override { return rows[c]; }
  double widthForComponent(ui::PickerView&, int c) override { return c == 0 ? 200 : -1; }
  std::optional<std::string> titleForRow(ui::PickerView&, int row, int c) override {
    // Appended piece by piece: GCC 12 at -O3 warns wrongly (-Wrestrict) about "c" + std::string.
    std::string title = "c";
    title += std::to_string(c);
    title += 'r';
    title += std::to_string(row);
    return title;
  }
  std::shared_ptr<ui::View> viewForRow(ui::PickerView&, int row, int,
                                       const std::shared_ptr<ui::View>& reusing) override {
    if (!customViews) return nullptr;
    auto label = std::dynamic_pointer_cast<ui::Label>(reusing);
    if (!label) {
      ++viewsMade;
      label = std::make_shared<ui::Label>(gfx::Rect(0, 0, 100, 30));
    }
    label->setText(std::to_string(row));
    return label;
  }
  void didSelectRow(ui::PickerView&, int row, int c) override {
    chosen.push_back(std::to_string(c) + ":" + std::to_string(row));
  }
};

class PickerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = ui_test::makeKeyWindow();
    picker = std::make_shared<ui::PickerView>(gfx::Rect(0, 264, 0, 0));
    picker->setDataSource(fonts);
    picker->setDelegate(fonts);
    picker->setShowsSelectionIndicator(true);
    window->addSubview(picker);
    picker->layoutIfNeeded();
  }
  // The band's middle in window coordinates, over the first wheel.
  gfx::Point band() const { return {100, 264 + 108}; }

  host::HeadlessHost host;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::PickerView> picker;
  std::shared_ptr<Fonts> fonts = std::make_shared<Fonts>();
};

TEST_F(PickerViewTest, NaturalSizeAndComponents) {
  EXPECT_EQ(picker->frame(), gfx::Rect(0, 264, 320, 216));
  EXPECT_EQ(picker->numberOfComponents(), 2);
  EXPECT_EQ(picker->numberOfRowsInComponent(0), 50);
  EXPECT_DOUBLE_EQ(picker->rowSizeForComponent(0).width, 200);
  EXPECT_DOUBLE_EQ(picker->rowSizeForComponent(1).width, 320 - 18 - 5 - 200);
  EXPECT_EQ(picker->selectedRowInComponent(0), 0);
}

TEST_F(PickerViewTest, FlickComesToRestOnAWholeRowAndReportsIt) {
  host.drag(band(), {100, 264 + 30}, 4, 0.06);
  host.advance(3);
  ASSERT_EQ(fonts->chosen.size(), 1u);
  const int row = picker->selectedRowInComponent(0);
  EXPECT_GT(row, 1);
  EXPECT_EQ(fonts->chosen[0], "0:" + std::to_string(row));
  // The row sits exactly in the band.
  auto view = picker->viewForRow(row, 0);
  ASSERT_TRUE(view);
  EXPECT_NEAR(view->convertRectToView(view->bounds(), nullptr).midY(), 264 + 108, 0.5);
}

TEST_F(PickerViewTest, SlowDragSettlesOnTheNearestRow) {
  host.touchDown(band());
  for (int i = 1; i <= 10; ++i) {
    host.advance(0.05);
    host.touchMove({100, band().y - 10 - i * 10});  // 110 points up: 2.5 rows
  }
  host.advance(0.3);
  host.touchUp({100, band().y - 110});
  host.advance(1);
  EXPECT_EQ(picker->selectedRowInComponent(0), 2);  // 100 points past the threshold: 2.27 rows
  EXPECT_EQ(fonts->chosen, (std::vector<std::string>{"0:2"}));
}

TEST_F(PickerViewTest, TappingARowBelowTheBandTurnsItIn) {
  host.tap({100, band().y + 44});
  host.advance(1);
  EXPECT_EQ(picker->selectedRowInComponent(0), 1);
  EXPECT_EQ(fonts->chosen, (std::vector<std::string>{"0:1"}));
  host.tap({280, band().y + 88});  // second component, two rows down
  host.advance(1);
  EXPECT_EQ(picker->selectedRowInComponent(1), 2);
  EXPECT_EQ(fonts->chosen.back(), "1:2");
}

TEST_F(PickerViewTest, SelectingByCodeDoesNotReport) {
  picker->selectRow(30, 0, false);
  EXPECT_EQ(picker->selectedRowInComponent(0), 30);
  picker->selectRow(10, 0, true);
  host.advance(1);
  EXPECT_EQ(picker->selectedRowInComponent(0), 10);
  picker->selectRow(99, 0, false);  // no such row
  EXPECT_EQ(picker->selectedRowInComponent(0), 10);
  EXPECT_TRUE(fonts->chosen.empty());
  // A reload keeps the selection where it still exists.
  fonts->rows = {5, 3};
  picker->reloadAllComponents();
  EXPECT_EQ(picker->selectedRowInComponent(0), 4);
}

TEST_F(PickerViewTest, CustomRowViewsAreReused) {
  fonts->customViews = true;
  picker->reloadAllComponents();
  const int initial = fonts->viewsMade;
  for (int row = 0; row < 50; ++row) picker->selectRow(row, 0, false);
  EXPECT_LE(fonts->viewsMade, initial + 2);
  auto view = std::dynamic_pointer_cast<ui::Label>(picker->viewForRow(49, 0));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->text(), "49");
  EXPECT_EQ(view->bounds().size, (gfx::Size{100, 30}));
}

}  // namespace
