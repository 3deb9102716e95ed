#include "model/balloon/balloon.h"

#include <gtest/gtest.h>

#include <limits>

namespace quilt {
namespace {

std::shared_ptr<Balloon> sampleItem() {
  auto item = Balloon::create(BalloonBodyType::Speech, false);
  item->setBodyRect({40, 60, 100, 80});
  item->setTailOffset({-40, 60});
  item->setTextRect({10, 12, 80, 50});
  item->setFontName("Sans");
  item->setFontSize(20);
  item->setFont(gfx::Font::named("Sans", 20));
  return item;
}

TEST(BalloonRescale, TailTextAndFontFollowTheBody) {
  auto item = sampleItem();
  const gfx::Path tailBefore = item->tailRef();
  ASSERT_TRUE(item->rescaleBy(0.5, 0.75));
  EXPECT_EQ(item->bodyRect(), gfx::Rect(20, 45, 50, 60));
  EXPECT_EQ(item->tailOffset(), (gfx::Point{-20, 45}));
  EXPECT_EQ(item->textRect(), gfx::Rect(5, 9, 40, 37.5));
  EXPECT_DOUBLE_EQ(item->fontSize(), 10);
  ASSERT_TRUE(item->font());
  EXPECT_DOUBLE_EQ(item->font()->size(), 10);
  EXPECT_NE(item->tailRef(), tailBefore) << "the tail is rebuilt to its new end";
}

TEST(BalloonRescale, RefusesScalesThatAreNotPositiveNumbers) {
  for (double bad :
       {0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    auto item = sampleItem();
    EXPECT_FALSE(item->rescaleBy(bad, 1)) << bad;
    EXPECT_FALSE(item->rescaleBy(1, bad)) << bad;
    EXPECT_EQ(item->bodyRect(), gfx::Rect(40, 60, 100, 80));
    EXPECT_DOUBLE_EQ(item->fontSize(), 20);
  }
}

TEST(BalloonRescale, KeepsTheFontSizeInRangeAndTheGeometryFinite) {
  // A page saved on a far smaller canvas: the font follows only up to the largest size.
  auto item = sampleItem();
  ASSERT_TRUE(item->rescaleBy(300, 300));
  EXPECT_EQ(item->fontSize(), Balloon::kMaximumFontSize);
  ASSERT_TRUE(item->rescaleBy(1e-6, 1e-6));
  EXPECT_EQ(item->fontSize(), Balloon::kMinimumFontSize);
  // Geometry that would overflow is refused as a whole: what could not be saved is not made.
  item = sampleItem();
  item->setBodyRect({1e308, 60, 100, 80});
  EXPECT_FALSE(item->rescaleBy(300, 1));
  EXPECT_EQ(item->bodyRect(), gfx::Rect(1e308, 60, 100, 80));
  EXPECT_DOUBLE_EQ(item->fontSize(), 20);
}

}  // namespace
}  // namespace quilt
