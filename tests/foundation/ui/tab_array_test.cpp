// The selection logic of button groups, table-driven: tabs, plain buttons and toggles.
#include "foundation/ui/tab_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ui/image_helpers.h"
#include "tests/foundation/ui/ui_kit_test_support.h"

namespace {

using quilt::ButtonPtr;
using quilt::UTTabArray;

// A 'p' step calls buttonDown; any other kind calls selectByIndex.
struct Step {
  char kind;  // 'p' press at touch-down, 's' selectByIndex
  int index;
};

// tabAsButton and toggle set the group's mode. selected holds one flag per button. current and
// last are the expected indexes, and reported lists the indexes passed to the click action.
struct Case {
  const char* name;
  bool tabAsButton, toggle;
  std::vector<Step> steps;
  std::string selected;  // '1' for a selected button
  int current, last;
  std::vector<int> reported;
};

// The buttons are 50 wide and placed side by side at x 0, 50 and 100. The touch test relies on
// this: x 75 falls on button 1.
std::vector<ButtonPtr> makeButtons(int n) {
  std::vector<ButtonPtr> buttons;
  for (int i = 0; i < n; ++i)
    buttons.push_back(ui::Button::create(ui::ButtonType::Custom, {i * 50.0, 0, 50, 40}));
  return buttons;
}

std::string selectedFlags(const std::vector<ButtonPtr>& buttons) {
  std::string flags;
  for (const auto& b : buttons) flags += b->isSelected() ? '1' : '0';
  return flags;
}

TEST(TabArray, SelectionFollowsTheGroupsBehaviour) {
  // In tab mode a press selects its button and reports only when the button is not already
  // current. In button mode nothing is ever selected and every press is reported. In toggle mode a
  // press flips its button and leaves current alone, unless it deselects. In every mode, last
  // starts at 0 while current starts at -1.
  const Case cases[] = {
      {"nothing pressed", false, false, {}, "000", -1, 0, {}},
      {"tab press selects", false, false, {{'p', 1}}, "010", 1, 1, {1}},
      {"another tab moves the selection", false, false, {{'p', 1}, {'p', 2}}, "001", 2, 2, {1, 2}},
      {"the selected tab again tells nobody", false, false, {{'p', 1}, {'p', 1}}, "010", 1, 1, {1}},
      {"again after another", false, false, {{'p', 2}, {'s', 0}, {'p', 0}}, "100", 0, 0, {2}},
      {"select from code tells nobody", false, false, {{'s', 2}}, "001", 2, 2, {}},
      {"select -1 clears", false, false, {{'p', 0}, {'s', -1}}, "000", -1, -1, {0}},
      {"buttons never select", true, false, {{'p', 1}, {'p', 1}, {'p', 0}}, "000", -1, 0, {1, 1, 0}},
      {"buttons: select only moves last", true, false, {{'s', 2}}, "000", -1, 2, {}},
      {"toggle selects", false, true, {{'p', 1}}, "010", -1, 1, {1}},
      {"toggle deselects", false, true, {{'p', 1}, {'p', 1}}, "000", -1, 1, {1, 1}},
      {"toggle moves", false, true, {{'p', 1}, {'p', 2}}, "001", -1, 2, {1, 2}},
      // A toggle press leaves the current index as it was, unless it deselects.
      {"toggle keeps current", false, true, {{'s', 0}, {'p', 2}}, "001", 0, 2, {2}},
      {"toggle off clears current", false, true, {{'s', 2}, {'p', 2}}, "000", -1, 2, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto buttons = makeButtons(3);
    auto group = UTTabArray::createWithArray(buttons);
    group->setTabAsButton(c.tabAsButton);
    group->setToggle(c.toggle);
    std::vector<int> reported;
    group->setClickTargetAction([&](const ButtonPtr& b) {
      // Maps the reported button back to its index by position in the list the group was built
      // from.
      reported.push_back(static_cast<int>(std::find(buttons.begin(), buttons.end(), b) - buttons.begin()));
    });
    for (const Step& s : c.steps) {
      if (s.kind == 'p')
        group->buttonDown(buttons[s.index]);
      else
        group->selectByIndex(s.index);
    }
    EXPECT_EQ(selectedFlags(buttons), c.selected);
    EXPECT_EQ(group->currentButtonIndex(), c.current);
    EXPECT_EQ(group->lastButtonIndex(), c.last);
    EXPECT_EQ(reported, c.reported);
    // currentButton has to agree with the index, and gives null when the index is -1.
    EXPECT_EQ(group->currentButton(), c.current >= 0 ? buttons[c.current] : nullptr);
  }
}

TEST(TabArray, ToolsMatchButtonsByPosition) {
  auto buttons = makeButtons(3);
  auto group = UTTabArray::createWithArray(buttons);
  // Before any tools are set, each button has no tool.
  EXPECT_EQ(group->toolOfButton(buttons[0].get()), nullptr);
  auto bar = std::make_shared<ui::View>();
  auto palette = std::make_shared<ui::View>();
  group->setToolArray({bar, palette});
  // Tools are matched to buttons by index, so the third button, past the two tools, gets null.
  EXPECT_EQ(group->toolOfButton(buttons[0].get()), bar);
  EXPECT_EQ(group->toolOfButton(buttons[1].get()), palette);
  EXPECT_EQ(group->toolOfButton(buttons[2].get()), nullptr);  // beyond the tools
  auto stranger = ui::Button::create(ui::ButtonType::Custom);
  EXPECT_EQ(group->toolOfButton(stranger.get()), nullptr);
  // A button from outside the group gets no tool, and pressing it changes nothing, so last stays
  // 0.
  group->buttonDown(stranger);  // not in the group: ignored
  EXPECT_EQ(group->lastButtonIndex(), 0);
  // Indexes outside the group have no button.
  group->selectByIndex(7);
  EXPECT_EQ(group->currentButton(), nullptr);
  EXPECT_EQ(group->lastButton(), nullptr);
}

TEST(TabArray, TheSelectedLookBorrowsTheOtherStatesImages) {
  auto button = ui::Button::create(ui::ButtonType::Custom);
  auto normal = quilt::ellipseImage(4, 4, false, gfx::Color::black());
  auto selected = quilt::ellipseImage(4, 4, false, gfx::Color::white());
  button->setImage(normal);
  button->setImage(selected, ui::ControlStateSelected);
  button->setBackgroundImage(selected, ui::ControlStateNormal);
  UTTabArray::innerButtonAtIndexSelect(*button, 0, true);
  EXPECT_TRUE(button->isSelected());
  EXPECT_EQ(button->imageForState(ui::ControlStateHighlighted), normal);
  UTTabArray::innerButtonAtIndexSelect(*button, 0, false);
  EXPECT_FALSE(button->isSelected());
  EXPECT_EQ(button->imageForState(ui::ControlStateHighlighted), selected);
}

struct TabArrayTouches : quilt_test::HeadlessScreen {};

TEST_F(TabArrayTouches, PressesCountAtTouchDownAndTheGroupIsNotKeptByItsButtons) {
  auto buttons = makeButtons(2);
  for (const auto& b : buttons) window->addSubview(b);
  auto group = UTTabArray::createWithArray(buttons);
  int reported = 0;
  group->setClickTargetAction([&](const ButtonPtr&) { ++reported; });
  // x 75 lies on the second button (50 to 100). The group reacts at touch-down, and the touch-up
  // adds no second report.
  host.touchDown({75, 20});
  EXPECT_EQ(group->currentButtonIndex(), 1);
  EXPECT_EQ(reported, 1);
  host.touchUp({75, 20});
  EXPECT_EQ(reported, 1);

  std::weak_ptr<UTTabArray> weak = group;
  // The weak pointer expires as soon as this last shared pointer is dropped, so the buttons do not
  // keep their group alive.
  group.reset();
  EXPECT_TRUE(weak.expired());
  host.tap({25, 20});  // the buttons outlive their group harmlessly
  EXPECT_EQ(reported, 1);
}

}  // namespace
