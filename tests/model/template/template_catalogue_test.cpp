/*
 * Tests the template catalogue's lookups: how many layouts a photo type, paper and photo count
 * offer, which template number sits at each index, and the template built for that index with its
 * paper ratio and photo count. The catalogue is global state, so the fixture builds it before each
 * test and releases it after. The lifetime test runs without the fixture and drives build and
 * release itself. Grid layouts are checked on their own because they answer even with no
 * catalogue. Paper, count or index values outside the tables must give a zero count or an
 * OutOfRange error.
 */
#include "model/template/template_catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/enum_names.h"
#include "model/template/template_factory.h"
#include "tests/foundation/enum_test_support.h"

namespace quilt {
namespace {

// Brackets every test with build and release, so each test starts from a freshly built catalogue
// and leaves none behind.
class TemplateCatalogue : public ::testing::Test {
 protected:
  void SetUp() override { buildTemplateCatalogue(); }
  void TearDown() override { releaseTemplateCatalogue(); }
};

// One offered layout as seen from outside: its template number, plus the paper ratio and photo
// count of the template built for it.
struct Layout {
  int number;
  float paperRatio;
  int numPhoto;
};

// Asks for the number and the template with the same arguments. If either lookup fails it records
// a non-fatal failure and returns number -1 with zero ratio and count, so the caller's
// expectations fail visibly instead of dereferencing an empty result.
Layout layoutOf(PhotoType photoType, PaperType paperType, WallpaperSubType subType, int photoCount,
                int index) {
  auto tmpl = makeTemplateForPhotoType(photoType, paperType, subType, photoCount, index);
  auto number = templateNumberForPhotoType(photoType, paperType, photoCount, index);
  if (!tmpl || !number) {
    ADD_FAILURE() << "no layout " << index << " for photo type " << photoType << ", paper " << paperType;
    return {-1, 0, 0};
  }
  return {*number, (*tmpl)->paperRatio(), (*tmpl)->numPhoto()};
}

TEST_F(TemplateCatalogue, CountsAndChoicesOfTheDocumentedLayouts) {
  // Ten Multi layouts for three photos on square paper, so valid indexes run from 0 to 9.
  EXPECT_EQ(templateCountForPhotoType(PhotoType::Multi, PaperType::Square, 3), 10);
  // Layout 73 is written out, so the template itself is built.
  auto three = makeTemplateForPhotoType(PhotoType::Multi, PaperType::Square, WallpaperSubType::IPad, 3, 0);
  ASSERT_TRUE(three.has_value());
  EXPECT_EQ((*three)->sections().size(), 3u);
  EXPECT_EQ((*three)->numPhoto(), 3);
  EXPECT_EQ((*three)->paperRatio(), 1.0f);
  EXPECT_EQ(*templateNumberForPhotoType(PhotoType::Multi, PaperType::Square, 3, 0), 73);

  // Twelve photos on the square paper use the eight-photo list.
  EXPECT_EQ(templateCountForPhotoType(PhotoType::Multi, PaperType::Square, 12), 7);
  // Index 6 is the last of the seven layouts, since the largest index is always the count minus
  // one.
  EXPECT_EQ(*templateNumberForPhotoType(PhotoType::Multi, PaperType::Square, 12, 6), 195);

  // Single offers one layout even when four photos are asked for. The built template holds one
  // photo on a 4:3 ratio.
  EXPECT_EQ(templateCountForPhotoType(PhotoType::Single, PaperType::Portrait, 4), 1);
  Layout single = layoutOf(PhotoType::Single, PaperType::Portrait, WallpaperSubType::IPad, 4, 0);
  EXPECT_EQ(single.number, 61);
  EXPECT_EQ(single.numPhoto, 1);
  EXPECT_EQ(single.paperRatio, 4.0f / 3.0f);

  EXPECT_EQ(templateCountForPhotoType(PhotoType::Instant, PaperType::Landscape, 3), 1);
  // Indexes 1 and 5 lie past the one Instant layout, yet they must still give layout 62.
  for (int index : {0, 1, 5}) {
    Layout instant = layoutOf(PhotoType::Instant, PaperType::Landscape, WallpaperSubType::IPad, 3, index);
    EXPECT_EQ(instant.number, 62);
    EXPECT_EQ(instant.paperRatio, 0.8f);
    EXPECT_EQ(instant.numPhoto, 1);
  }

  EXPECT_EQ(templateCountForPhotoType(PhotoType::PIP, PaperType::Square, 5), 8);
  // Five photos were asked for, but layout 201 is built with two, so numPhoto follows the layout,
  // not the requested count.
  Layout pip = layoutOf(PhotoType::PIP, PaperType::Square, WallpaperSubType::IPad, 5, 1);
  EXPECT_EQ(pip.number, 201);
  EXPECT_EQ(pip.numPhoto, 2);

  EXPECT_EQ(templateCountForPhotoType(PhotoType::VozoraRadad, PaperType::Square, 9), 7);
  EXPECT_EQ(*templateNumberForPhotoType(PhotoType::VozoraRadad, PaperType::Square, 9, 0), 54);
  // Index 1 for a single photo is layout 0, which is built below on landscape paper with ratio
  // 0.75.
  EXPECT_EQ(*templateNumberForPhotoType(PhotoType::VozoraRadad, PaperType::Square, 1, 1), 0);
  auto tilted =
      makeTemplateForPhotoType(PhotoType::VozoraRadad, PaperType::Landscape, WallpaperSubType::IPad, 1, 1);
  ASSERT_TRUE(tilted.has_value());
  EXPECT_EQ((*tilted)->paperRatio(), 0.75f);
  EXPECT_EQ((*tilted)->numPhoto(), 1);
}

// The wallpaper subtype changes only the ratio, never the chosen number: IPad gives 4:3, while
// both IPhone4G and IPhone3G give 1.5.
TEST_F(TemplateCatalogue, WallpaperRatioComesFromTheDevice) {
  // The six numbers may come in any order, so each result is only checked for membership.
  const std::set<int> portraitTwos = {66, 67, 68, 63, 70, 69};
  ASSERT_EQ(templateCountForPhotoType(PhotoType::Wallpaper, PaperType::Portrait, 2), 6);
  for (int index = 0; index < 6; ++index) {
    Layout pad = layoutOf(PhotoType::Wallpaper, PaperType::Portrait, WallpaperSubType::IPad, 2, index);
    Layout phone = layoutOf(PhotoType::Wallpaper, PaperType::Portrait, WallpaperSubType::IPhone4G, 2, index);
    EXPECT_TRUE(portraitTwos.count(pad.number));
    EXPECT_EQ(pad.number, phone.number);
    EXPECT_EQ(pad.paperRatio, 4.0f / 3.0f);
    EXPECT_EQ(phone.paperRatio, 1.5f);
    EXPECT_EQ(
        layoutOf(PhotoType::Wallpaper, PaperType::Portrait, WallpaperSubType::IPhone3G, 2, index).paperRatio,
        1.5f);
  }
}

TEST_F(TemplateCatalogue, PaperRatios) {
  // Indexed by enumIndex, so the entries follow the PaperType enumeration order, one per value,
  // with Square first at 1.0.
  const float ratios[9] = {1.0f, 4.0f / 3.0f, 0.75f, 0.4f, 2.5f, 0.5f, 2.0f, 1.5f, 2.0f / 3.0f};
  for (PaperType paper : allEnumValues<PaperType>()) {
    auto tmpl = makeTemplateForPhotoType(PhotoType::Multi, paper, WallpaperSubType::IPad, 1, 0);
    ASSERT_TRUE(tmpl.has_value());
    EXPECT_EQ((*tmpl)->paperRatio(), ratios[enumIndex(paper)]) << "paper " << paper;
  }
  // Instant has its own ratios for the first three papers, indexed the same way: Square 1.05,
  // Portrait 1.25, Landscape 0.8.
  const float instant[3] = {1.05f, 1.25f, 0.8f};
  for (PaperType paper : {PaperType::Square, PaperType::Portrait, PaperType::Landscape}) {
    EXPECT_EQ(layoutOf(PhotoType::Instant, paper, WallpaperSubType::IPad, 1, 0).paperRatio,
              instant[enumIndex(paper)]);
  }
}

// Each pair shares its Multi lists: the same count and the same number at every index, for photo
// counts 1 to 8.
TEST_F(TemplateCatalogue, SetsSharedBetweenPapersOfTheSameShape) {
  const std::pair<PaperType, PaperType> twins[] = {{PaperType::HorizontalS, PaperType::Horizontal},
                                                   {PaperType::VerticalS, PaperType::Vertical},
                                                   {PaperType::Portrait23, PaperType::Portrait},
                                                   {PaperType::Landscape32, PaperType::Landscape}};
  for (auto [paper, twin] : twins) {
    for (int count = 1; count <= 8; ++count) {
      const int n = templateCountForPhotoType(PhotoType::Multi, paper, count);
      // This is an assert, so a count mismatch stops the test before indexing the two lists in
      // step.
      ASSERT_EQ(n, templateCountForPhotoType(PhotoType::Multi, twin, count));
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(*templateNumberForPhotoType(PhotoType::Multi, paper, count, i),
                  *templateNumberForPhotoType(PhotoType::Multi, twin, count, i));
      }
    }
  }
}

// Every layout the catalogue offers is built with as many cells as the photo count of its list.
TEST_F(TemplateCatalogue, EveryOfferedLayoutHasOneCellPerPhoto) {
  // A photo type, the papers it is offered on, and the largest photo count checked. Every count
  // from 1 up to that one must offer at least one layout.
  struct Offer {
    PhotoType photoType;
    std::vector<PaperType> papers;
    int largestCount;
  };
  using P = PaperType;
  const std::vector<PaperType> five = {P::Square, P::Portrait, P::Landscape, P::Portrait23, P::Landscape32};
  const std::vector<PaperType> three = {P::Square, P::Portrait, P::Landscape};
  const Offer offers[] = {
      {PhotoType::Multi, five, 8},
      {PhotoType::Wide, {P::Horizontal, P::Vertical, P::HorizontalS, P::VerticalS}, 6},
      {PhotoType::Single, five, 1},
      {PhotoType::Instant, three, 1},
      {PhotoType::PIP, five, 2},
      {PhotoType::VozoraRadad, three, 6},
  };
  int built = 0;
  for (const Offer& offer : offers) {
    for (PaperType paper : offer.papers) {
      for (int count = 1; count <= offer.largestCount; ++count) {
        const int layouts = templateCountForPhotoType(offer.photoType, paper, count);
        ASSERT_GT(layouts, 0);
        for (int index = 0; index < layouts; ++index) {
          auto number = templateNumberForPhotoType(offer.photoType, paper, count, index);
          ASSERT_TRUE(number.has_value());
          auto tmpl = makeTemplateForPhotoType(offer.photoType, paper, WallpaperSubType::IPad, count, index);
          ASSERT_TRUE(tmpl.has_value()) << "template " << *number;
          // Each built template must have exactly as many cells as the photo count of the list it
          // came from.
          EXPECT_EQ(static_cast<int>((*tmpl)->sections().size()), count)
              << "template " << *number << " offered for " << count << " photos";
          EXPECT_EQ((*tmpl)->numPhoto(), count);
          ++built;
        }
      }
    }
  }
  // The lower bound shows that the nested loops really built templates rather than passing on
  // empty lists.
  EXPECT_GT(built, 100);
}

TEST_F(TemplateCatalogue, LookupsOutsideTheTablesAreRefused) {
  // Paper values outside the enumeration (only a cast makes them) name no list.
  EXPECT_EQ(templateCountForPhotoType(PhotoType::Multi, static_cast<PaperType>(9), 2), 0);
  EXPECT_EQ(templateCountForPhotoType(PhotoType::Multi, static_cast<PaperType>(-1), 2), 0);
  // A photo count of zero names no list.
  EXPECT_EQ(templateCountForPhotoType(PhotoType::Multi, PaperType::Square, 0), 0);
  // Each entry is out of range in one way. For example, index 10 for three Multi photos on square
  // paper equals the ten-layout count, one past the last index.
  const struct {
    PhotoType photoType;
    PaperType paperType;
    int photoCount, index;
  } bad[] = {
      {PhotoType::Multi, PaperType::Square, 3, 10},        {PhotoType::Multi, PaperType::Square, 3, -1},
      {PhotoType::Multi, static_cast<PaperType>(9), 3, 0}, {PhotoType::Multi, PaperType::Square, 0, 0},
      {PhotoType::PIP, PaperType::Square, 2, 8},           {PhotoType::VozoraRadad, PaperType::Square, 6, 7},
      {PhotoType::Instant, PaperType::Vertical, 1, 0},  // Instant has no ratio for this paper
      {PhotoType::PIP, static_cast<PaperType>(12), 2, 0},
  };
  for (const auto& b : bad) {
    auto tmpl =
        makeTemplateForPhotoType(b.photoType, b.paperType, WallpaperSubType::IPad, b.photoCount, b.index);
    ASSERT_FALSE(tmpl.has_value()) << b.photoType << " " << b.paperType << " " << b.photoCount << " "
                                   << b.index;
    // The fixture has built the catalogue, so the error must be OutOfRange rather than
    // NoCatalogue.
    EXPECT_EQ(tmpl.error(), TemplateError::OutOfRange);
  }
}

TEST(TemplateCatalogueLifetime, NothingIsOfferedBeforeBuildOrAfterRelease) {
  // Starts with a release, so the test sees no catalogue whatever ran before it.
  releaseTemplateCatalogue();
  EXPECT_EQ(templateCountForPhotoType(PhotoType::Multi, PaperType::Square, 2), 0);
  auto before = makeTemplateForPhotoType(PhotoType::Multi, PaperType::Square, WallpaperSubType::IPad, 2, 0);
  ASSERT_FALSE(before.has_value());
  // NoCatalogue keeps a missing catalogue apart from a bad lookup.
  EXPECT_EQ(before.error(), TemplateError::NoCatalogue);

  buildTemplateCatalogue();
  // Two Multi photos on square paper offer eight layouts once the catalogue is built, and zero
  // again after release.
  EXPECT_EQ(templateCountForPhotoType(PhotoType::Multi, PaperType::Square, 2), 8);
  releaseTemplateCatalogue();
  EXPECT_EQ(templateCountForPhotoType(PhotoType::Multi, PaperType::Square, 2), 0);
  // The grid builder needs no catalogue.
  EXPECT_EQ(templateCountForPhotoType(PhotoType::Grid, PaperType::Square, 9), 1);
  EXPECT_TRUE(
      makeTemplateForPhotoType(PhotoType::Grid, PaperType::Square, WallpaperSubType::IPad, 9, 0).has_value());
}

struct GridCase {
  PaperType paperType;
  int photoCount;
  int columns;
  int rows;
};

// Each case pins the grid picked for a count. On square paper counts 1 to 9 give 3x3, 10 gives
// 4x4, and 17 to 25 give 5x5; 26, 30 and 99 all give 6x6, the largest square grid. Portrait grids
// have more rows (12 gives 3x4, 13 gives 4x5), and landscape grids have more columns (21 gives
// 6x5, 42 gives 7x6).
TEST(TemplateGrid, ChoosesTheFirstGridLargeEnough) {
  const GridCase cases[] = {
      {PaperType::Square, 1, 3, 3},    {PaperType::Square, 9, 3, 3},     {PaperType::Square, 10, 4, 4},
      {PaperType::Square, 17, 5, 5},   {PaperType::Square, 25, 5, 5},    {PaperType::Square, 26, 6, 6},
      {PaperType::Square, 30, 6, 6},   {PaperType::Square, 99, 6, 6},    {PaperType::Portrait, 13, 4, 5},
      {PaperType::Portrait, 12, 3, 4}, {PaperType::Landscape, 21, 6, 5}, {PaperType::Landscape, 42, 7, 6},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "paper " << c.paperType << ", " << c.photoCount << " photos");
    EXPECT_EQ(templateCountForPhotoType(PhotoType::Grid, c.paperType, c.photoCount), 1);
    auto grid =
        makeTemplateForPhotoType(PhotoType::Grid, c.paperType, WallpaperSubType::IPad, c.photoCount, 0);
    ASSERT_TRUE(grid.has_value());
    const QMTemplate& tmpl = **grid;
    // A grid has (columns + 1) x (rows + 1) vertices: 16 for 3x3, with 9 cells and 9 photos even
    // when only one photo was asked for.
    EXPECT_EQ(tmpl.vertexs().size(), static_cast<size_t>((c.columns + 1) * (c.rows + 1)));
    EXPECT_EQ(tmpl.sections().size(), static_cast<size_t>(c.columns * c.rows));
    EXPECT_EQ(tmpl.numPhoto(), c.columns * c.rows);
    EXPECT_TRUE(tmpl.lines().empty());
    EXPECT_TRUE(tmpl.handles().empty());
    // The last cell is the bottom-right one, listed clockwise from its top-left corner.
    std::vector<gfx::Point> points;
    tmpl.countAndPointsAtSection(points, c.columns * c.rows - 1);
    // The bottom-right cell starts one column and one row in from the far edges. For 4x5 that is
    // (0.75, 0.8).
    const double left = 1.0 - 1.0 / c.columns, top = 1.0 - 1.0 / c.rows;
    EXPECT_NEAR(points[0].x, left, 1e-12);
    EXPECT_NEAR(points[0].y, top, 1e-12);
    EXPECT_EQ(points[2], (gfx::Point{1, 1}));
    // Exactly four vertices report onEdge, and the one at index columns must be among them.
    int corners = 0;
    for (const QMVertex& v : tmpl.vertexs()) corners += v.onEdge() ? 1 : 0;
    EXPECT_EQ(corners, 4);
    EXPECT_TRUE(tmpl.vertexs()[c.columns].onEdge());
  }
}

// Calls the grid builder directly. Portrait gets the 4:3 ratio.
TEST(TemplateGrid, SquarePaperRatioAndRefusedPapers) {
  auto grid = makeGridTemplate(PaperType::Portrait, 4);
  ASSERT_TRUE(grid.has_value());
  EXPECT_EQ((*grid)->paperRatio(), 4.0f / 3.0f);
  // A cast value, Horizontal and Landscape32 are refused both by the builder, with OutOfRange, and
  // by the count lookup, with zero.
  for (PaperType paper : {static_cast<PaperType>(-1), PaperType::Horizontal, PaperType::Landscape32}) {
    auto refused = makeGridTemplate(paper, 4);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), TemplateError::OutOfRange);
    EXPECT_EQ(templateCountForPhotoType(PhotoType::Grid, paper, 4), 0);
  }
}

}  // namespace
}  // namespace quilt
