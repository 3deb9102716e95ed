// Scrolling a rect of a scroll view's content into view, and content coordinates.
#include "foundation/ui/scroll_visibility.h"

#include <gtest/gtest.h>

#include "tests/foundation/ui/ui_kit_test_support.h"

namespace {

using gfx::Point;
using gfx::Rect;

// Each case gives a target rect and the currently visible rect, both in content coordinates, and
// the offset that should result. For "right of the view", the rect ends at 270 and the view is 100
// wide, so the new x is 270 - 100 = 170. For "below", it is 350 - 100 = 250. A rect that is too
// big is aligned to its far edge: 310 - 100 = 210 and 150 - 100 = 50. The rect at x -5 still gives
// 0.
TEST(ScrollVisibility, TheOffsetMovesOnlyAsFarAsNeeded) {
  struct Case {
    const char* name;
    Rect rect, visible;
    Point expected;
  };
  const Case cases[] = {
      {"visible", Rect(10, 10, 20, 20), Rect(0, 0, 100, 100), {0, 0}},
      {"left of the view", Rect(50, 10, 20, 20), Rect(100, 0, 100, 100), {50, 0}},
      {"partly left of the content", Rect(-5, 10, 20, 20), Rect(100, 0, 100, 100), {0, 0}},
      {"right of the view", Rect(250, 10, 20, 20), Rect(100, 0, 100, 100), {170, 0}},
      {"below", Rect(10, 300, 20, 50), Rect(0, 0, 100, 100), {0, 250}},
      {"above", Rect(10, 30, 20, 50), Rect(0, 100, 100, 100), {0, 30}},
      {"wider than the view ends on its right edge", Rect(10, 10, 300, 20), Rect(100, 0, 100, 100), {210, 0}},
      {"taller ends on its bottom edge", Rect(0, 0, 10, 150), Rect(0, 0, 100, 100), {0, 50}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(quilt::adjustOffsetToShowRect(c.rect, c.visible), c.expected) << c.name;
}

// A 100x100 view at (10, 20) over 400x400 content, so each offset axis can range from 0 to 300.
struct ScrollIntoView : quilt_test::HeadlessScreen {
  std::shared_ptr<ui::ScrollView> scroll = std::make_shared<ui::ScrollView>(Rect(10, 20, 100, 100));
  std::vector<std::string> log;
  void SetUp() override {
    scroll->setContentSize({400, 400});
    window->addSubview(scroll);
  }
  // Each completion appends one entry to log, "finished" or "stopped" according to the flag it is
  // called with, so the order and count of completions can be checked.
  ui::AnimationCompletion record() {
    return [this](bool finished) { log.push_back(finished ? "finished" : "stopped"); };
  }
};

TEST_F(ScrollIntoView, AVisibleRectDoesNotScrollButCompletes) {
  // A rect that matches the bounds exactly still counts as visible, but one half a point wider
  // does not.
  EXPECT_TRUE(quilt::isRectVisible(*scroll, Rect(0, 0, 100, 100)));
  EXPECT_FALSE(quilt::isRectVisible(*scroll, Rect(0, 0, 100.5, 100)));
  EXPECT_FALSE(quilt::scrollRectToVisibleAnimatedWithCompletion(*scroll, Rect(5, 5, 10, 10), true, record()));
  EXPECT_EQ(log, std::vector<std::string>{"finished"});
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
  EXPECT_FALSE(quilt::scrollRectToVisibleAnimatedWithCompletion(*scroll, Rect(5, 5, 10, 10), true, nullptr));
}

TEST_F(ScrollIntoView, AnimatedOverThreeTenthsOrAtOnce) {
  // The rect ends at (250, 300) and the view is 100x100, so the target offset is (150, 200).
  EXPECT_TRUE(
      quilt::scrollRectToVisibleAnimatedWithCompletion(*scroll, Rect(200, 250, 50, 50), true, record()));
  // The offset takes its final value at once; only the completion waits for the animation.
  EXPECT_EQ(scroll->contentOffset(), (Point{150, 200}));
  EXPECT_TRUE(log.empty());
  // The animation takes about 0.3 s, so there is no completion at 0.29 s and there is one by 0.31
  // s.
  host.advance(0.29);
  EXPECT_TRUE(log.empty());
  host.advance(0.02);
  EXPECT_EQ(log, std::vector<std::string>{"finished"});

  // Without animation the call still returns true, and the completion runs before it returns.
  EXPECT_TRUE(quilt::scrollRectToVisibleAnimatedWithCompletion(*scroll, Rect(0, 0, 10, 10), false, record()));
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ScrollIntoView, ContentCoordinatesGoThroughFrameAndOffset) {
  scroll->setContentOffset({30, 40});
  // With the frame at (10, 20) and offset (30, 40), the content point (50, 60) becomes 50 - 30 +
  // 10 = 30 and 60 - 40 + 20 = 40. The reverse conversion undoes this, and rect sizes pass through
  // unchanged.
  EXPECT_EQ(quilt::pointConvertFromContentArea(*scroll, {50, 60}), (Point{30, 40}));
  EXPECT_EQ(quilt::pointConvertToContentArea(*scroll, {30, 40}), (Point{50, 60}));
  EXPECT_EQ(quilt::rectConvertFromContentArea(*scroll, Rect(50, 60, 7, 8)), Rect(30, 40, 7, 8));
  EXPECT_EQ(quilt::rectConvertToContentArea(*scroll, Rect(30, 40, 7, 8)), Rect(50, 60, 7, 8));
}

}  // namespace
