// The direction indicator: a white arrow pointing the way it was made for, on a clear ground.
#include "foundation/ui/ut_direction_indicator.h"

#include <gtest/gtest.h>

#include "tests/foundation/ui/ui_kit_test_support.h"
#include "tests/ui/ui_test_support.h"

namespace {

using Direction = quilt::UTDirectionIndicator::Direction;

struct DirectionIndicatorTest : quilt_test::HeadlessScreen {
  // The green channel of the capture at a point of an indicator at (100, 100).
  int greenAt(gfx::Point point) {
    return static_cast<int>((ui_test::pixel(host.captureScreen(), {100 + point.x, 100 + point.y}) >> 8) &
                            0xFF);
  }
};

TEST_F(DirectionIndicatorTest, TheArrowPointsTheWayItWasMadeFor) {
  struct Case {
    Direction direction;
    gfx::Point tip;    // a point near the arrow's tip, inside it
    gfx::Point blank;  // a point on the tip's side, in a corner the arrow leaves clear
  };
  const Case cases[] = {
      {Direction::Left, {1.5, 5.5}, {1.5, 1.5}},
      {Direction::Right, {4.5, 5.5}, {4.5, 1.5}},
  };
  window->setBackgroundColor(gfx::Color::black());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction == Direction::Left ? "left" : "right");
    auto indicator = std::make_shared<quilt::UTDirectionIndicator>(gfx::Rect(100, 100, 6, 11), c.direction);
    EXPECT_EQ(indicator->direction(), c.direction);
    window->addSubview(indicator);
    EXPECT_EQ(greenAt(c.tip), 255);
    EXPECT_EQ(greenAt(c.blank), 0);
    indicator->removeFromSuperview();
  }
}

}  // namespace
