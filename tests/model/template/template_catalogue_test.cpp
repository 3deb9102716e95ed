#include "model/template/template_catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/enum_names.h"
#include "model/template/template_factory.h"

namespace quilt {
namespace {

class TemplateCatalogue : public ::testing::Test {
 protected:
  void SetUp() override { buildTemplateCatalogue(); }
  void TearDown() override { releaseTemplateCatalogue(); }
};

struct Layout {
  int number;
  float paperRatio;
  int numPhoto;
};

Layout layoutOf(int photoType, int paperType, int subType, int photoCount, int index) {
  auto tmpl = makeTemplateForPhotoType(photoType, paperType, subType, photoCount, index);
  auto number = templateNumberForPhotoType(photoType, paperType, photoCount, index);
  if (!tmpl || !number) {
    ADD_FAILURE() << "no layout " << index << " for photo type " << photoType << ", paper " << paperType;
    return {-1, 0, 0};
  }
  return {*number, (*tmpl)->paperRatio(), (*tmpl)->numPhoto()};
}

TEST_F(TemplateCatalogue, CountsAndChoicesOfTheDocumentedLayouts) {
  EXPECT_EQ(templateCountForPhotoType(kPhotoTypeMulti, kPaperSquare, 3), 10);
  // Layout 73 is written out, so the template itself is built.
  auto three = makeTemplateForPhotoType(kPhotoTypeMulti, kPaperSquare, 0, 3, 0);
  ASSERT_TRUE(three.has_value());
  EXPECT_EQ((*three)->sections().size(), 3u);
  EXPECT_EQ((*three)->numPhoto(), 3);
  EXPECT_EQ((*three)->paperRatio(), 1.0f);
  EXPECT_EQ(*templateNumberForPhotoType(kPhotoTypeMulti, kPaperSquare, 3, 0), 73);

  // Twelve photos on the square paper use the eight-photo list.
  EXPECT_EQ(templateCountForPhotoType(kPhotoTypeMulti, kPaperSquare, 12), 7);
  EXPECT_EQ(*templateNumberForPhotoType(kPhotoTypeMulti, kPaperSquare, 12, 6), 195);

  EXPECT_EQ(templateCountForPhotoType(kPhotoTypeSingle, kPaperPortrait, 4), 1);
  Layout single = layoutOf(kPhotoTypeSingle, kPaperPortrait, 0, 4, 0);
  EXPECT_EQ(single.number, 61);
  EXPECT_EQ(single.numPhoto, 1);
  EXPECT_EQ(single.paperRatio, 4.0f / 3.0f);

  EXPECT_EQ(templateCountForPhotoType(kPhotoTypeInstant, kPaperLandscape, 3), 1);
  for (int index : {0, 1, 5}) {
    Layout instant = layoutOf(kPhotoTypeInstant, kPaperLandscape, 0, 3, index);
    EXPECT_EQ(instant.number, 62);
    EXPECT_EQ(instant.paperRatio, 0.8f);
    EXPECT_EQ(instant.numPhoto, 1);
  }

  EXPECT_EQ(templateCountForPhotoType(kPhotoTypePIP, kPaperSquare, 5), 8);
  Layout pip = layoutOf(kPhotoTypePIP, kPaperSquare, 0, 5, 1);
  EXPECT_EQ(pip.number, 201);
  EXPECT_EQ(pip.numPhoto, 2);

  EXPECT_EQ(templateCountForPhotoType(kPhotoTypeVozoraRadad, kPaperSquare, 9), 7);
  EXPECT_EQ(*templateNumberForPhotoType(kPhotoTypeVozoraRadad, kPaperSquare, 9, 0), 54);
  EXPECT_EQ(*templateNumberForPhotoType(kPhotoTypeVozoraRadad, kPaperSquare, 1, 1), 0);
  auto tilted = makeTemplateForPhotoType(kPhotoTypeVozoraRadad, kPaperLandscape, 0, 1, 1);
  ASSERT_TRUE(tilted.has_value());
  EXPECT_EQ((*tilted)->paperRatio(), 0.75f);
  EXPECT_EQ((*tilted)->numPhoto(), 1);
}

TEST_F(TemplateCatalogue, WallpaperRatioComesFromTheDevice) {
  const std::set<int> portraitTwos = {66, 67, 68, 63, 70, 69};
  ASSERT_EQ(templateCountForPhotoType(kPhotoTypeWallpaper, kPaperPortrait, 2), 6);
  for (int index = 0; index < 6; ++index) {
    Layout pad = layoutOf(kPhotoTypeWallpaper, kPaperPortrait, kWallpaperIPad, 2, index);
    Layout phone = layoutOf(kPhotoTypeWallpaper, kPaperPortrait, kWallpaperIPhone4G, 2, index);
    EXPECT_TRUE(portraitTwos.count(pad.number));
    EXPECT_EQ(pad.number, phone.number);
    EXPECT_EQ(pad.paperRatio, 4.0f / 3.0f);
    EXPECT_EQ(phone.paperRatio, 1.5f);
    EXPECT_EQ(layoutOf(kPhotoTypeWallpaper, kPaperPortrait, kWallpaperIPhone3G, 2, index).paperRatio, 1.5f);
  }
}

TEST_F(TemplateCatalogue, PaperRatios) {
  const float ratios[9] = {1.0f, 4.0f / 3.0f, 0.75f, 0.4f, 2.5f, 0.5f, 2.0f, 1.5f, 2.0f / 3.0f};
  for (int paper = 0; paper < 9; ++paper) {
    auto tmpl = makeTemplateForPhotoType(kPhotoTypeMulti, paper, 0, 1, 0);
    ASSERT_TRUE(tmpl.has_value());
    EXPECT_EQ((*tmpl)->paperRatio(), ratios[paper]) << "paper " << paper;
  }
  const float instant[3] = {1.05f, 1.25f, 0.8f};
  for (int paper = 0; paper < 3; ++paper) {
    EXPECT_EQ(layoutOf(kPhotoTypeInstant, paper, 0, 1, 0).paperRatio, instant[paper]);
  }
}

TEST_F(TemplateCatalogue, SetsSharedBetweenPapersOfTheSameShape) {
  const std::pair<int, int> twins[] = {{kPaperHorizontalS, kPaperHorizontal},
                                       {kPaperVerticalS, kPaperVertical},
                                       {kPaperPortrait23, kPaperPortrait},
                                       {kPaperLandscape32, kPaperLandscape}};
  for (auto [paper, twin] : twins) {
    for (int count = 1; count <= 8; ++count) {
      const int n = templateCountForPhotoType(kPhotoTypeMulti, paper, count);
      ASSERT_EQ(n, templateCountForPhotoType(kPhotoTypeMulti, twin, count));
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(*templateNumberForPhotoType(kPhotoTypeMulti, paper, count, i),
                  *templateNumberForPhotoType(kPhotoTypeMulti, twin, count, i));
      }
    }
  }
}

// Every layout the catalogue offers is built with as many cells as the photo count of its list.
TEST_F(TemplateCatalogue, EveryOfferedLayoutHasOneCellPerPhoto) {
  struct Offer {
    int photoType;
    std::vector<int> papers;
    int largestCount;
  };
  const Offer offers[] = {
      {kPhotoTypeMulti, {0, 1, 2, 7, 8}, 8},  {kPhotoTypeWide, {3, 4, 5, 6}, 6},
      {kPhotoTypeSingle, {0, 1, 2, 7, 8}, 1}, {kPhotoTypeInstant, {0, 1, 2}, 1},
      {kPhotoTypePIP, {0, 1, 2, 7, 8}, 2},    {kPhotoTypeVozoraRadad, {0, 1, 2}, 6},
  };
  int built = 0;
  for (const Offer& offer : offers) {
    for (int paper : offer.papers) {
      for (int count = 1; count <= offer.largestCount; ++count) {
        const int layouts = templateCountForPhotoType(offer.photoType, paper, count);
        ASSERT_GT(layouts, 0);
        for (int index = 0; index < layouts; ++index) {
          auto number = templateNumberForPhotoType(offer.photoType, paper, count, index);
          ASSERT_TRUE(number.has_value());
          auto tmpl = makeTemplateForPhotoType(offer.photoType, paper, 0, count, index);
          ASSERT_TRUE(tmpl.has_value()) << "template " << *number;
          EXPECT_EQ(static_cast<int>((*tmpl)->sections().size()), count)
              << "template " << *number << " offered for " << count << " photos";
          EXPECT_EQ((*tmpl)->numPhoto(), count);
          ++built;
        }
      }
    }
  }
  EXPECT_GT(built, 100);
}

TEST_F(TemplateCatalogue, LookupsOutsideTheTablesAreRefused) {
  EXPECT_EQ(templateCountForPhotoType(kPhotoTypeMulti, 9, 2), 0);
  EXPECT_EQ(templateCountForPhotoType(kPhotoTypeMulti, -1, 2), 0);
  EXPECT_EQ(templateCountForPhotoType(kPhotoTypeMulti, kPaperSquare, 0), 0);
  const struct {
    int photoType, paperType, photoCount, index;
  } bad[] = {
      {kPhotoTypeMulti, kPaperSquare, 3, 10},
      {kPhotoTypeMulti, kPaperSquare, 3, -1},
      {kPhotoTypeMulti, 9, 3, 0},
      {kPhotoTypeMulti, kPaperSquare, 0, 0},
      {kPhotoTypePIP, kPaperSquare, 2, 8},
      {kPhotoTypeVozoraRadad, kPaperSquare, 6, 7},
      {kPhotoTypeInstant, kPaperVertical, 1, 0},  // Instant has no ratio for this paper
      {kPhotoTypePIP, 12, 2, 0},
  };
  for (const auto& b : bad) {
    auto tmpl = makeTemplateForPhotoType(b.photoType, b.paperType, 0, b.photoCount, b.index);
    ASSERT_FALSE(tmpl.has_value()) << b.photoType << " " << b.paperType << " " << b.photoCount << " "
                                   << b.index;
    EXPECT_EQ(tmpl.error(), TemplateError::OutOfRange);
  }
}

TEST(TemplateCatalogueLifetime, NothingIsOfferedBeforeBuildOrAfterRelease) {
  releaseTemplateCatalogue();
  EXPECT_EQ(templateCountForPhotoType(kPhotoTypeMulti, kPaperSquare, 2), 0);
  auto before = makeTemplateForPhotoType(kPhotoTypeMulti, kPaperSquare, 0, 2, 0);
  ASSERT_FALSE(before.has_value());
  EXPECT_EQ(before.error(), TemplateError::NoCatalogue);

  buildTemplateCatalogue();
  EXPECT_EQ(templateCountForPhotoType(kPhotoTypeMulti, kPaperSquare, 2), 8);
  releaseTemplateCatalogue();
  EXPECT_EQ(templateCountForPhotoType(kPhotoTypeMulti, kPaperSquare, 2), 0);
  // The grid builder needs no catalogue.
  EXPECT_EQ(templateCountForPhotoType(kPhotoTypeGrid, kPaperSquare, 9), 1);
  EXPECT_TRUE(makeTemplateForPhotoType(kPhotoTypeGrid, kPaperSquare, 0, 9, 0).has_value());
}

struct GridCase {
  int paperType;
  int photoCount;
  int columns;
  int rows;
};

TEST(TemplateGrid, ChoosesTheFirstGridLargeEnough) {
  const GridCase cases[] = {
      {kPaperSquare, 1, 3, 3},    {kPaperSquare, 9, 3, 3},     {kPaperSquare, 10, 4, 4},
      {kPaperSquare, 17, 5, 5},   {kPaperSquare, 25, 5, 5},    {kPaperSquare, 26, 6, 6},
      {kPaperSquare, 30, 6, 6},   {kPaperSquare, 99, 6, 6},    {kPaperPortrait, 13, 4, 5},
      {kPaperPortrait, 12, 3, 4}, {kPaperLandscape, 21, 6, 5}, {kPaperLandscape, 42, 7, 6},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "paper " << c.paperType << ", " << c.photoCount << " photos");
    EXPECT_EQ(templateCountForPhotoType(kPhotoTypeGrid, c.paperType, c.photoCount), 1);
    auto grid = makeTemplateForPhotoType(kPhotoTypeGrid, c.paperType, 0, c.photoCount, 0);
    ASSERT_TRUE(grid.has_value());
    const QMTemplate& tmpl = **grid;
    EXPECT_EQ(tmpl.vertexs().size(), static_cast<size_t>((c.columns + 1) * (c.rows + 1)));
    EXPECT_EQ(tmpl.sections().size(), static_cast<size_t>(c.columns * c.rows));
    EXPECT_EQ(tmpl.numPhoto(), c.columns * c.rows);
    EXPECT_TRUE(tmpl.lines().empty());
    EXPECT_TRUE(tmpl.handles().empty());
    // The last cell is the bottom-right one, listed clockwise from its top-left corner.
    std::vector<gfx::Point> points;
    tmpl.countAndPointsAtSection(points, c.columns * c.rows - 1);
    const double left = 1.0 - 1.0 / c.columns, top = 1.0 - 1.0 / c.rows;
    EXPECT_NEAR(points[0].x, left, 1e-12);
    EXPECT_NEAR(points[0].y, top, 1e-12);
    EXPECT_EQ(points[2], (gfx::Point{1, 1}));
    int corners = 0;
    for (const QMVertex& v : tmpl.vertexs()) corners += v.onEdge() ? 1 : 0;
    EXPECT_EQ(corners, 4);
    EXPECT_TRUE(tmpl.vertexs()[c.columns].onEdge());
  }
}

TEST(TemplateGrid, SquarePaperRatioAndRefusedPapers) {
  auto grid = makeGridTemplate(kPaperPortrait, 4);
  ASSERT_TRUE(grid.has_value());
  EXPECT_EQ((*grid)->paperRatio(), 4.0f / 3.0f);
  for (int paper : {-1, 3, 8}) {
    auto refused = makeGridTemplate(paper, 4);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), TemplateError::OutOfRange);
    EXPECT_EQ(templateCountForPhotoType(kPhotoTypeGrid, paper, 4), 0);
  }
}

}  // namespace
}  // namespace quilt
