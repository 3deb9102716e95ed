#include <gtest/gtest.h>

#include "foundation/enum_names.h"
#include "model/page.h"
#include "tests/foundation/enum_test_support.h"
#include "tests/model/drawing/drawing_test_support.h"

namespace quilt {
namespace {

using testing::halvesTemplate;
using testing::insetTemplate;
using testing::pageOf;

constexpr gfx::Size kPageSize{300, 300};

TEST(PageGeometry, WithoutPinkingTheCellAreaIsThePageLessTheFrames) {
  auto page = pageOf(halvesTemplate());
  page->setOutFrameThickness(4);
  page->setBottomFrameThickness(20);
  const gfx::Rect pageRect(10, 20, 300, 400);
  EXPECT_EQ(page->calcFrameRect(pageRect), pageRect);
  EXPECT_EQ(page->calcImageRect(pageRect), gfx::Rect(14, 24, 292, 372));
  EXPECT_EQ(page->calcImageSize(pageRect.size), (gfx::Size{292, 372}));

  gfx::Path expected;
  expected.addRect(gfx::Rect({0, 0}, kPageSize));
  EXPECT_EQ(page->makePinkingPathByScalePageSize(1, kPageSize), expected);
}

TEST(PageGeometry, PinkingTakesItsMarginPlusTheBorder) {
  auto page = pageOf(halvesTemplate());
  page->setFramePinking(FramePinking::Salloon);  // "Salloon": margin 18
  page->setOutFrameThickness(4);
  EXPECT_EQ(page->calcFrameRect({0, 0, 300, 400}), gfx::Rect(21, 21, 258, 358));
  EXPECT_EQ(page->calcFrameSize({300, 400}), (gfx::Size{258, 358}));
  EXPECT_EQ(page->calcImageRect({0, 0, 300, 400}), gfx::Rect(25, 25, 250, 350));
  // The outline lies between the page inset by 3 and the frame rectangle.
  const gfx::Rect bounds = page->makePinkingPathByScalePageSize(1, {300, 400}).boundingBox();
  EXPECT_GE(bounds.origin.x, 3);
  EXPECT_LT(bounds.origin.x, 21);
  EXPECT_LE(bounds.origin.x + bounds.size.width, 297);
  EXPECT_GT(bounds.origin.x + bounds.size.width, 279);
}

TEST(PageGeometry, NeighbouringCellsAreTwiceTheInnerFrameApartAndBorderEdgesKeepNoGap) {
  auto page = pageOf(halvesTemplate());
  page->setOutFrameThickness(4);
  page->setInFrameThickness(1);
  page->makeFramePathForPageSize(kPageSize);
  const gfx::Rect left = page->sections()[0]->clipRect(), right = page->sections()[1]->clipRect();
  EXPECT_DOUBLE_EQ(right.origin.x - (left.origin.x + left.size.width), 2);
  EXPECT_DOUBLE_EQ(left.origin.x, 4);
  EXPECT_DOUBLE_EQ(left.origin.y, 4);
  EXPECT_DOUBLE_EQ(right.origin.x + right.size.width, 296);
  EXPECT_DOUBLE_EQ(left.size.height, 292);
  // The clip path is the whole cell, gap included.
  EXPECT_TRUE(page->sections()[0]->clipRef().contains({149.5, 150}));
  EXPECT_FALSE(page->sections()[0]->pathRef().contains({149.5, 150}));
}

TEST(PageGeometry, HolesFollowTheHideModeAndThePhotoType) {
  struct Case {
    PhotoType photoType;
    HideType hideType;  // of the second cell
    bool secondIsHole;
  } cases[] = {{PhotoType::Multi, HideType::Shown, true},
               {PhotoType::Multi, HideType::Hidden, true},
               {PhotoType::Multi, HideType::HiddenFromFrame, false},
               {PhotoType::PIP, HideType::Shown, false}};
  for (const Case& c : cases) {
    auto page = pageOf(halvesTemplate(), c.photoType);
    page->sections()[1]->setHideType(c.hideType);
    const gfx::Path holes = page->makeFramePathForPageSize(kPageSize);
    EXPECT_TRUE(holes.contains({75, 150})) << c.photoType << "/" << c.hideType;
    EXPECT_EQ(holes.contains({225, 150}), c.secondIsHole) << c.photoType << "/" << c.hideType;
    // Every cell is laid out, hole or not.
    EXPECT_FALSE(page->sections()[1]->pathRef().isEmpty());
  }
}

TEST(PageGeometry, CornerStylesShapeTaggedOrAllCorners) {
  // Near the page's top-left corner (tagged) and near the split's top end (not tagged).
  const gfx::Point pageCorner{4.6, 4.6}, innerCorner{149.4, 4.6};
  struct Case {
    FrameCorner corner;
    bool pageCornerKept, innerCornerKept;
  } cases[] = {{FrameCorner::None, true, true},
               {FrameCorner::Round, false, true},
               {FrameCorner::RoundCell, false, false},
               {FrameCorner::Cutted, false, true},
               {FrameCorner::CuttedCell, false, false}};
  for (const Case& c : cases) {
    auto page = pageOf(halvesTemplate());
    page->setOutFrameThickness(4);
    page->setInFrameThickness(0);
    page->setFrameCorner(c.corner);
    const gfx::Path outline = page->makePathOfSectionPageSize(0, kPageSize);
    EXPECT_EQ(outline.contains(pageCorner), c.pageCornerKept) << "corner style " << c.corner;
    EXPECT_EQ(outline.contains(innerCorner), c.innerCornerKept) << "corner style " << c.corner;
    EXPECT_TRUE(outline.contains({75, 150}));
  }
}

TEST(PageGeometry, CellsThatDoNotExistHaveNoPaths) {
  auto page = pageOf(halvesTemplate());
  for (int index : {-1, 2, 100}) {
    EXPECT_TRUE(page->makePathOfSectionPageSize(index, kPageSize).isEmpty());
    EXPECT_TRUE(page->makeClipPathOfSectionPageSize(index, kPageSize).isEmpty());
  }
}

TEST(PageGeometry, CachesAreBuiltOnceAndDroppedByStyleChanges) {
  auto page = pageOf(halvesTemplate());
  page->updateFramePathForPageSize(kPageSize);
  page->updatePinkingPathByScalePageSize(1, kPageSize);
  ASSERT_TRUE(page->frameRef() && page->pinkingRef());
  const gfx::Path frame = *page->frameRef();
  page->updateFramePathForPageSize({100, 100});  // kept: already built
  EXPECT_EQ(*page->frameRef(), frame);
  page->setFrameCorner(FrameCorner::RoundCell);
  EXPECT_FALSE(page->frameRef());
  EXPECT_TRUE(page->pinkingRef());
  page->setFramePinking(FramePinking::Cheese);
  EXPECT_FALSE(page->pinkingRef());
}

TEST(PageGeometry, InstantTextAreaRunsFromVertexFiveToVertexTwo) {
  auto tmpl = halvesTemplate();  // vertex 5 is (0.5, 1), vertex 2 is (1, 1)
  tmpl->vertexs()[5].setPosition({0.1, 0.7});
  auto page = pageOf(tmpl);
  page->setOutFrameThickness(0);
  EXPECT_EQ(page->getInstantTextRect({200, 300}), gfx::Rect(20, 218, 180, 82));

  auto bare = pageOf(std::make_shared<QMTemplate>());
  EXPECT_EQ(bare->getInstantTextRect({200, 300}), gfx::Rect());
}

TEST(PageGeometry, InsetCellsLieInsideTheBackgroundCell) {
  auto page = pageOf(insetTemplate(), PhotoType::PIP);
  const gfx::Path holes = page->makeFramePathForPageSize(kPageSize);
  EXPECT_TRUE(holes.contains({75, 75}));
  const gfx::Rect inset = page->sections()[1]->clipRect();
  EXPECT_GT(inset.origin.x, 4);
  EXPECT_LT(inset.origin.x + inset.size.width, 150);
}

}  // namespace
}  // namespace quilt
