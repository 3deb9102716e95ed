// Every item outline must read with the path interpreter into a shape that fills its view box, and every
// balloon's text area must lie inside its body.
#include <gtest/gtest.h>

#include <string>

#include "foundation/enum_names.h"
#include "foundation/svg_path.h"
#include "model/balloon/item_outlines.h"
#include "model/balloon/item_types.h"
#include "tests/foundation/enum_test_support.h"

namespace quilt {
namespace {

constexpr double kSlack = 0.5;  // view-box units an outline may touch beyond its box (curve rounding)

TEST(ItemOutlines, TextBoxHasNoShapeAndSpeechAndShoutShareOne) {
  EXPECT_STREQ(itemOutline(BalloonBodyType::Text), "");
  EXPECT_STREQ(itemOutline(BalloonBodyType::Speech), itemOutline(BalloonBodyType::Shout));
  for (BalloonBodyType t : allEnumValues<BalloonBodyType>()) {
    if (t >= BalloonBodyType::Thought) {
      EXPECT_STRNE(itemOutline(t), itemOutline(BalloonBodyType::Speech)) << t;
    }
  }
  EXPECT_STREQ(itemOutline(static_cast<BalloonBodyType>(-1)), "");
  EXPECT_STREQ(itemOutline(static_cast<BalloonBodyType>(kItemTypeCount)), "");
}

TEST(ItemOutlines, NoTwoTypesShareAnOutlineExceptSpeechAndShout) {
  for (BalloonBodyType a : allEnumValues<BalloonBodyType>()) {
    for (BalloonBodyType b : allEnumValues<BalloonBodyType>()) {
      if (a >= BalloonBodyType::Thought && b > a) {
        EXPECT_STRNE(itemOutline(a), itemOutline(b)) << a << " and " << b;
      }
    }
  }
}

// The stored strings keep to the commands and separators whose reading is the same in every reader:
// no arcs, exponents, smooth quadratics or implicit repeats, and a new subpath after each close.
TEST(ItemOutlines, UseOnlyTheStoredDialect) {
  for (BalloonBodyType t : allEnumValues<BalloonBodyType>()) {
    if (t == BalloonBodyType::Text) continue;
    const std::string s = itemOutline(t);
    SCOPED_TRACE(enumName(t));
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.front(), 'M');
    EXPECT_EQ(s.find_first_not_of("0123456789.,- MLHVClhvcz"), std::string::npos);
    for (size_t z = s.find('z'); z != std::string::npos; z = s.find('z', z + 1)) {
      if (z + 1 < s.size()) {
        EXPECT_EQ(s.compare(z + 1, 2, " M"), 0) << "at " << z;
      }
    }
    EXPECT_EQ(s.back(), 'z');
  }
}

TEST(ItemOutlines, FillTheirViewBoxes) {
  for (BalloonBodyType t : allEnumValues<BalloonBodyType>()) {
    if (t == BalloonBodyType::Text) continue;
    SCOPED_TRACE(enumName(t));
    const gfx::Path path = createPathFromSvg(nullptr, itemOutline(t));
    ASSERT_FALSE(path.isEmpty());
    const gfx::Rect box = path.boundingBox();
    const gfx::Size view = itemViewBox(t);
    EXPECT_GE(box.minX(), -kSlack);
    EXPECT_GE(box.minY(), -kSlack);
    EXPECT_LE(box.maxX(), view.width + kSlack);
    EXPECT_LE(box.maxY(), view.height + kSlack);
    // Fills its box: reaches (nearly) both edges in one direction, and is no hairline in the other.
    const double across = box.width() / view.width, down = box.height() / view.height;
    EXPECT_GE(std::max(across, down), 0.9) << across << " x " << down;
    EXPECT_GE(std::min(across, down), 0.2) << across << " x " << down;
  }
}

TEST(ItemOutlines, BalloonTextAreasLieInsideTheirBodies) {
  for (BalloonBodyType t : allEnumValues<BalloonBodyType>()) {
    if (t == BalloonBodyType::Text || t >= BalloonBodyType::Question) continue;
    SCOPED_TRACE(enumName(t));
    const gfx::Path body = createPathFromSvg(nullptr, itemOutline(t));
    const gfx::Rect area = itemTextArea(t);
    for (int i = 0; i <= 8; ++i) {
      for (int j = 0; j <= 8; ++j) {
        const gfx::Point p{area.minX() + area.width() * i / 8, area.minY() + area.height() * j / 8};
        EXPECT_TRUE(body.contains(p)) << p.x << "," << p.y;
      }
    }
  }
}

// Several-part stickers are one path: the centre of each part must be filled under the non-zero rule
// (a part wound the wrong way round would cancel what lies under it).
TEST(ItemOutlines, StickersFillUnderTheNonZeroRule) {
  for (BalloonBodyType t : allEnumValues<BalloonBodyType>()) {
    if (t < BalloonBodyType::Question) continue;
    SCOPED_TRACE(enumName(t));
    const gfx::Path path = createPathFromSvg(nullptr, itemOutline(t));
    const gfx::Size view = itemViewBox(t);
    int filled = 0, samples = 0;
    for (int i = 0; i < 40; ++i) {
      for (int j = 0; j < 40; ++j) {
        const gfx::Point p{view.width * (i + 0.5) / 40, view.height * (j + 0.5) / 40};
        ++samples;
        if (path.contains(p, gfx::FillRule::NonZero)) ++filled;
        // Holes are wound against their outline, so even-odd never fills where non-zero leaves empty.
        if (path.contains(p, gfx::FillRule::EvenOdd)) {
          EXPECT_TRUE(path.contains(p, gfx::FillRule::NonZero));
        }
      }
    }
    EXPECT_GT(filled, samples / 40);  // a solid shape, not a hairline
  }
}

}  // namespace
}  // namespace quilt
