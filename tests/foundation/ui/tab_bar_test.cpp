// Tab bars: the three layouts, factories, centring the pressed button, reporting presses with their
// tools, and how a bar looks.
#include "foundation/ui/tab_bar.h"

#include <gtest/gtest.h>

#include "foundation/ui/colors.h"
#include "foundation/ui/image_helpers.h"
#include "foundation/ui/tab_bar_factories.h"
#include "tests/foundation/ui/ui_kit_test_support.h"
#include "tests/graphics/pixel_compare.h"

namespace {

using gfx::Rect;
using quilt::ButtonPtr;
using quilt::UTTabBar;

// All buttons are the same size and sit at the origin; only the bar's layout places them.
std::vector<ButtonPtr> buttonsOfWidth(int n, double width, double height = 40) {
  std::vector<ButtonPtr> buttons;
  for (int i = 0; i < n; ++i)
    buttons.push_back(ui::Button::create(ui::ButtonType::Custom, {0, 0, width, height}));
  return buttons;
}

std::vector<double> xs(const UTTabBar& bar) {
  std::vector<double> result;
  for (const auto& b : bar.tabArray()->buttons()) result.push_back(b->frame().origin.x);
  return result;
}

std::vector<double> widths(const UTTabBar& bar) {
  std::vector<double> result;
  for (const auto& b : bar.tabArray()->buttons()) result.push_back(b->frame().size.width);
  return result;
}

// Keeps every press with the bar, button and tool it was reported with, in arrival order.
class RecordingDelegate : public quilt::UTTabBarDelegate {
 public:
  void tabBarClickedButtonWithTool(const std::shared_ptr<UTTabBar>& bar, const ButtonPtr& button,
                                   const quilt::Tool& tool) override {
    presses.push_back({bar, button, tool});
  }
  struct Press {
    std::shared_ptr<UTTabBar> bar;
    ButtonPtr button;
    quilt::Tool tool;
  };
  std::vector<Press> presses;
};

TEST(TabBarLayout, StretchedLayouts) {
  struct Case {
    const char* name;
    int buttons, displayCount;
    std::vector<double> widths, xs;
    double contentWidth;
  };
  // The 320-point width is split over displayCount buttons, or over all the buttons when the count
  // is 0 or larger than the button count. 320/3 = 106.67, so the first two get 106 and the last
  // takes the remaining 108. Showing 4 of 6 gives 80 each, with 480 points of content to scroll.
  const Case cases[] = {
      {"three fill the bar", 3, 0, {106, 106, 108}, {0, 106, 212}, 320},
      {"four of six show", 6, 4, {80, 80, 80, 80, 80, 80}, {0, 80, 160, 240, 320, 400}, 480},
      {"count above the buttons", 3, 4, {106, 106, 108}, {0, 106, 212}, 320},
      {"count equal to the buttons", 4, 4, {80, 80, 80, 80}, {0, 80, 160, 240}, 320},
      {"one", 1, 0, {320}, {0}, 320},
      {"none", 0, 0, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bar = quilt::makeStretchTabBar(nullptr, 1, Rect(0, 0, 320, 44), buttonsOfWidth(c.buttons, 10),
                                        c.displayCount, false, false, true, std::nullopt);
    EXPECT_EQ(widths(*bar), c.widths);
    EXPECT_EQ(xs(*bar), c.xs);
    EXPECT_EQ(bar->scrollView()->contentSize().width, c.contentWidth);
    // Every button is stretched to the bar's height of 44.
    for (const auto& b : bar->tabArray()->buttons()) EXPECT_EQ(b->frame().size.height, 44);
  }
}

TEST(TabBarLayout, MarginLayouts) {
  struct Case {
    const char* name;
    int buttons;
    double buttonWidth;
    int margin, gap;
    bool center;
    double barWidth;
    std::vector<double> xs;
    double contentWidth, finalBarWidth;
  };
  // Centred: the 110-point row (50 + 10 + 50) starts at (320 - 110)/2 = 105. Spread: the 220 free
  // points form three gaps of about 73, giving 73 and 73 + 50 + 73 = 196. Three narrow buttons
  // need 10 + 50 + 5 + 50 + 5 + 50 + 10 = 180 points.
  const Case cases[] = {
      {"centred", 2, 50, 10, 10, true, 320, {105, 165}, 320, 320},
      {"spread", 2, 50, 10, 10, false, 320, {73, 196}, 320, 320},
      // Wider than the bar: the bar grows to fit, margin and gap stay.
      {"three over a narrow bar", 3, 50, 10, 5, true, 100, {10, 65, 120}, 180, 180},
      {"exactly fitting", 2, 150, 10, 0, false, 320, {10, 160}, 320, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bar =
        quilt::makeMarginTabBar(nullptr, 2, 0, 400, c.barWidth, 44, buttonsOfWidth(c.buttons, c.buttonWidth),
                                c.margin, c.gap, c.center, false, false, true, std::nullopt);
    EXPECT_EQ(xs(*bar), c.xs);
    EXPECT_EQ(bar->scrollView()->contentSize().width, c.contentWidth);
    // The frame keeps its origin (0, 400) and height 44; only the width grows when the row needs
    // more room.
    EXPECT_EQ(bar->frame(), Rect(0, 400, c.finalBarWidth, 44));
    EXPECT_EQ(bar->tag(), 2);
  }
  // Given directly a row wider than the bar, the margin and gap stay as given.
  auto bar = quilt::makeTabBarWithButtons(nullptr, 0, Rect(0, 0, 100, 44), buttonsOfWidth(3, 50), false,
                                          false, true, std::nullopt);
  // On an existing 100-point bar the same arithmetic gives 10, 65 and 120, with 180 points of
  // content.
  bar->layoutByMarginGapAlignCenter(10, 5, true);
  EXPECT_EQ(xs(*bar), (std::vector<double>{10, 65, 120}));
  EXPECT_EQ(bar->scrollView()->contentSize().width, 180);
}

TEST(TabBarFactories, EmptyBarsAndWiring) {
  // A bar made from a tag alone reports isNull and still keeps the tag.
  auto empty = quilt::makeTabBar(7);
  EXPECT_TRUE(empty->isNull());
  EXPECT_EQ(empty->tag(), 7);

  auto delegate = std::make_shared<RecordingDelegate>();
  auto tool = std::make_shared<ui::View>();
  auto bar = quilt::makeTabBarWithButtons(delegate, 3, Rect(0, 0, 320, 44), buttonsOfWidth(2, 60), true,
                                          false, false, std::vector<quilt::Tool>{tool});
  EXPECT_FALSE(bar->isNull());
  EXPECT_TRUE(bar->tabArray()->tabAsButton());
  EXPECT_FALSE(bar->scrollView()->alwaysBounceHorizontal());
  EXPECT_FALSE(bar->clipsToBounds());
  EXPECT_TRUE(bar->scrollView()->clipsToBounds());
  // The buttons go into the inner scroll view. That view clips, while the bar itself does not.
  for (const auto& b : bar->tabArray()->buttons()) EXPECT_EQ(b->superview(), bar->scrollView());
  EXPECT_EQ(bar->delegate(), delegate);
}

struct TabBarPresses : quilt_test::HeadlessScreen {};

TEST_F(TabBarPresses, APressIsReportedWithItsToolAndScrollsTheButtonToTheMiddle) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto tools = std::vector<quilt::Tool>{std::make_shared<ui::View>(), std::make_shared<ui::View>()};
  // Ten 64-point buttons on a 320-point bar: content 640, offsets 0 to 320.
  auto bar = quilt::makeTabBarWithButtons(delegate, 1, Rect(0, 100, 320, 44), buttonsOfWidth(10, 64, 44),
                                          false, false, true, tools);
  bar->layoutByMarginGapAlignCenter(0, 0, true);
  window->addSubview(bar);
  std::vector<ButtonPtr> second;
  // A second listener next to the delegate. It is called once for each press.
  bar->setClickTargetAction([&](const ButtonPtr& b) { second.push_back(b); });
  const auto& buttons = bar->tabArray()->buttons();

  struct Case {
    int button;
    double offset;
  };
  // A press centres its button where it can: button 5 is centred at 352, giving 352 - 160 = 192.
  // Button 1 would need -64 and is held at 0. Button 9 would need 448 and is held at 320.
  for (const Case& c : {Case{1, 0}, Case{5, 192}, Case{9, 320}, Case{0, 0}}) {
    SCOPED_TRACE(c.button);
    bar->tabClicked(buttons[c.button]);
    // One second lets the scroll animation finish. EXPECT_NEAR allows half a point of drift.
    host.advance(1);
    EXPECT_NEAR(bar->scrollView()->contentOffset().x, c.offset, 0.5);
  }
  ASSERT_EQ(delegate->presses.size(), 4u);
  EXPECT_EQ(delegate->presses[0].bar, bar);
  EXPECT_EQ(delegate->presses[0].button, buttons[1]);
  EXPECT_EQ(delegate->presses[0].tool, tools[1]);
  // The second press was button 5, past the two tools given, so it carries a null tool.
  EXPECT_EQ(delegate->presses[1].tool, nullptr);  // beyond the tools given
  EXPECT_EQ(second.size(), 4u);

  // A real touch-down on the screen reaches the group, the bar and the delegate.
  host.touchDown({32, 122});
  host.touchUp({32, 122});
  EXPECT_EQ(delegate->presses.size(), 5u);
  EXPECT_EQ(bar->tabArray()->currentButtonIndex(), 0);
}

TEST_F(TabBarPresses, ABarNoWiderThanItsContentNeverScrolls) {
  // Three stretched buttons fill exactly 320 points, so there is nothing to scroll and the offset
  // stays at zero.
  auto bar = quilt::makeStretchTabBar(nullptr, 1, Rect(0, 0, 320, 44), buttonsOfWidth(3, 10), 0, false, false,
                                      true, std::nullopt);
  window->addSubview(bar);
  bar->tabClicked(bar->tabArray()->buttons()[2]);
  host.advance(1);
  EXPECT_EQ(bar->scrollView()->contentOffset(), (gfx::Point{0, 0}));
}

TEST_F(TabBarPresses, ShadowStripsLieOutsideTheBar) {
  auto bar = quilt::makeTabBar(1);
  bar->setFrame(Rect(0, 100, 320, 44));
  auto strip = quilt::roundedRectImage(8, 6, false, gfx::Color::black(0.3), 0);
  // Side 1 puts the strip under the bar, at y 44, the bar's height. Side 0 puts it above, at y -6,
  // minus the strip height. Either way the 8-point image is stretched to the bar's 320-point
  // width.
  bar->setShadowSide(strip, 1);
  bar->setShadowSide(strip, 0);
  // The strips are appended in call order after the one existing subview.
  ASSERT_EQ(bar->subviews().size(), 3u);
  EXPECT_EQ(bar->subviews()[1]->frame(), Rect(0, 44, 320, 6));
  EXPECT_EQ(bar->subviews()[2]->frame(), Rect(0, -6, 320, 6));
}

TEST_F(TabBarPresses, LooksOfATabBar) {
  const gfx::Color coral = quilt::colorRGB255(0xF2, 0x66, 0x5A), teal = quilt::colorRGB255(0x2F, 0xA7, 0xA0);
  std::vector<ButtonPtr> buttons;
  for (int i = 0; i < 4; ++i) {
    auto b = ui::Button::create(ui::ButtonType::Custom);
    b->setBackgroundImage(quilt::roundedRectImage(60, 36, true, gfx::Color::fromRGB255(250, 247, 240), 8));
    b->setBackgroundImage(quilt::roundedRectImage(60, 36, true, coral, 8), ui::ControlStateSelected);
    b->setImage(quilt::ellipseImage(20, 20, true, teal));
    b->setImage(quilt::ellipseImage(20, 20, true, gfx::Color::white()), ui::ControlStateSelected);
    buttons.push_back(b);
  }
  auto bar = quilt::makeStretchTabBar(nullptr, 1, Rect(0, 200, 320, 44), buttons, 0, false, false, true,
                                      std::nullopt);
  bar->setBackgroundColor(gfx::Color::fromRGB255(0x1C, 0x1C, 0x1C, 0.9));
  bar->setShadowSide(quilt::roundedRectImage(320, 4, true, gfx::Color::black(0.3), 0), 1);
  window->setBackgroundColor(gfx::Color::fromRGB255(0xB8, 0x8A, 0x5A));
  window->addSubview(bar);
  // Selected from code, so the third button shows its selected background and white icon.
  bar->tabArray()->selectByIndex(2);
  // Runs the pending host work so the capture includes the selection just made.
  host.runPending();
  EXPECT_TRUE(matchesFixture(host.captureScreen(), "foundation/tab_bar", 24, 0.01));
}

}  // namespace
