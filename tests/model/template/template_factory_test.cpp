/*
 * Tests the numbered recipes of makeTemplateWithNumber: which numbers build cells, where chosen
 * recipes put their corners and dividers, how the inset layouts 197 to 218 scale with the paper,
 * and whether every recipe passes the validator's checks. Numbers with no layout still succeed and
 * give a plain four-vertex page with no cells. Coordinates are on a unit page and are compared
 * within a small tolerance.
 */
#include "model/template/template_factory.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/enum_names.h"
#include "template_validator.h"
#include "tests/foundation/enum_test_support.h"

namespace quilt {
namespace {

// Numbers from 0 to 218 whose recipe builds no cells. They are expected to have empty sections and
// are skipped by the validation test.
const std::set<int> kEmptyNumbers = {83, 84, 103, 104, 133, 134, 161, 162, 196};

// On failure it records an error but returns an empty template, so the test goes on and later size
// checks report the gap.
std::shared_ptr<QMTemplate> make(int number, PaperType paperType = PaperType::Square) {
  auto result = makeTemplateWithNumber(number, paperType);
  EXPECT_TRUE(result.has_value()) << "template " << number;
  return result ? *result : std::make_shared<QMTemplate>();
}

void expectNear(gfx::Point actual, gfx::Point expected, double tolerance = 1e-5) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The plain page has four vertices and four lines, but no cells and no strips.
bool isPlainPage(const QMTemplate& tmpl) {
  return tmpl.vertexs().size() == 4 && tmpl.lines().size() == 4 && tmpl.sections().empty() && !tmpl.strips();
}

TEST(TemplateFactory, NumbersWithoutLayoutGiveThePlainPage) {
  // Empty recipes, numbers past 218 and a negative number all succeed with ratio 0 and no photos,
  // so an unknown number is not an error.
  for (int number : {83, 84, 103, 104, 133, 134, 161, 162, 196, 219, 500, -1}) {
    auto result = makeTemplateWithNumber(number, PaperType::Square);
    ASSERT_TRUE(result.has_value()) << number;
    EXPECT_TRUE(isPlainPage(**result)) << number;
    EXPECT_EQ((*result)->paperRatio(), 0.0f);
    EXPECT_EQ((*result)->numPhoto(), 0);
  }
}

TEST(TemplateFactory, EveryNumberUpToTheLastHasARecipe) {
  for (int number = 0; number <= 218; ++number) {
    auto result = makeTemplateWithNumber(number, PaperType::Square);
    ASSERT_TRUE(result.has_value()) << "template " << number;
    // Cells must be empty for exactly the numbers in kEmptyNumbers.
    EXPECT_EQ((*result)->sections().empty(), kEmptyNumbers.count(number) > 0) << "template " << number;
  }
}

TEST(TemplateFactory, InstantLeavesTheStripBelowForText) {
  // Layout 62's only cell ends at y = 0.85, leaving the bottom 0.15 of the page outside it.
  auto tmpl = make(62);
  ASSERT_EQ(tmpl->sections().size(), 1u);
  std::vector<gfx::Point> points;
  // Returns the point count of the cell and fills points with its corners.
  ASSERT_EQ(tmpl->countAndPointsAtSection(points, 0), 4);
  expectNear(points[2], {1, 0.85});
  expectNear(points[3], {0, 0.85});
}

TEST(TemplateFactory, TiltedSingleCells) {
  // Layout 0 moves each corner 0.2 along its edge, clockwise from the top-left, which tilts the
  // cell. Layout 2 puts the corners at the edge midpoints.
  auto tilted = make(0);
  std::vector<gfx::Point> points;
  tilted->countAndPointsAtSection(points, 0);
  const gfx::Point expected[4] = {{0.2, 0}, {1, 0.2}, {0.8, 1}, {0, 0.8}};
  for (int i = 0; i < 4; ++i) expectNear(points[i], expected[i]);

  auto diamond = make(2);
  diamond->countAndPointsAtSection(points, 0);
  const gfx::Point corners[4] = {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
  for (int i = 0; i < 4; ++i) expectNear(points[i], corners[i]);
}

TEST(TemplateFactory, QuartersFollowTheCrossingOfTheirDividers) {
  // Vertex 8 is where the dividers cross. Dragging handle 4 by 0.2 moves its top end from x 0.5 to
  // 0.7, and the crossing at half height follows by 0.1.
  auto tmpl = make(105);
  expectNear(tmpl->vertexs()[8].position(), {0.5, 0.5});
  ASSERT_TRUE(tmpl->moveHandleAtIndexWithDelta(4, {0.2, 0}));
  expectNear(tmpl->vertexs()[4].position(), {0.7, 0});
  expectNear(tmpl->vertexs()[8].position(), {0.6, 0.5});
}

TEST(TemplateFactory, PinwheelAroundACentralSquare) {
  // The fifth cell is the central square on vertices 8 to 11, listed from 11. Its corners differ
  // from thirds by up to 0.0005, which is why template 147 gets a looser area tolerance.
  auto tmpl = make(147);
  ASSERT_EQ(tmpl->sections().size(), 5u);
  EXPECT_EQ(tmpl->sections()[4].indexs(), (std::vector<int>{11, 8, 9, 10}));
  const gfx::Point expected[4] = {{0.666, 0.333}, {0.6665, 0.666}, {0.3335, 0.6665}, {0.333, 0.3335}};
  for (int i = 0; i < 4; ++i) expectNear(tmpl->vertexs()[8 + i].position(), expected[i]);
}

TEST(TemplateFactory, InterlockingCellsCarryTheirStrips) {
  // Layout 24 has one strip per cell, with six indexes each. Cell 1 is drawn as a triangle strip
  // whose first point is (0.5, 0.8).
  auto tmpl = make(24);
  ASSERT_TRUE(tmpl->strips().has_value());
  ASSERT_EQ(tmpl->strips()->size(), 2u);
  EXPECT_EQ((*tmpl->strips())[0].indexs(), (std::vector<int>{8, 0, 7, 9, 11, 4}));
  EXPECT_EQ((*tmpl->strips())[1].indexs(), (std::vector<int>{11, 4, 6, 10, 5, 1}));
  std::vector<gfx::Point> points;
  EXPECT_EQ(tmpl->triangleTypeAndPointsAtSection(points, 1), QMTemplate::kTriangleStrip);
  expectNear(points[0], {0.5, 0.8});
}

TEST(TemplateFactory, TwoAndThreeCellRecipesPlaceTheirDividers) {
  struct Case {
    int number;
    std::vector<gfx::Point> handles;  // vertices 4 onwards
  };
  const Case cases[] = {
      {63, {{0.5, 0}, {0.5, 1}}},
      {64, {{0.4, 0}, {0.4, 1}}},
      {69, {{0.66, 0}, {0.34, 1}}},
      {66, {{1, 0.5}, {0, 0.5}}},
      {70, {{1, 0.34}, {0, 0.66}}},
      {74, {{0.25, 0}, {0.6, 0}, {0.25, 1}, {0.6, 1}}},
      {81, {{1, 0.21}, {1, 0.59}, {0, 0.41}, {0, 0.79}}},
      {87, {{0.5, 0}, {1, 0.333}, {0, 0.334}, {0.5, 0.3335}}},
      {91, {{0.333, 0}, {0.334, 1}, {0, 0.5}, {0.3335, 0.5}}},
  };
  // The looser 1e-4 tolerance admits recipes that write thirds as 0.333, 0.334 or 0.3335.
  for (const Case& c : cases) {
    auto tmpl = make(c.number);
    for (size_t i = 0; i < c.handles.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "template " << c.number << " vertex " << i + 4);
      expectNear(tmpl->vertexs()[i + 4].position(), c.handles[i], 1e-4);
    }
  }
}

// Each inset is a rectangle (top-left, size) on the page.
struct InsetCase {
  int number;
  PaperType paperType;
  std::vector<gfx::Rect> insets;
};

// Section 0 is always the whole page and the insets follow in order. Template 201 is 0.3 by 0.3 on
// square paper, but on portrait its height shrinks to 0.225, which is 0.3 divided by 4/3.
TEST(TemplateFactory, PictureInPictureInsetsPerPaper) {
  const InsetCase cases[] = {
      {201, PaperType::Portrait, {{0.65, 0.725, 0.3, 0.225}}},
      {201, PaperType::Square, {{0.65, 0.65, 0.3, 0.3}}},
      {201, PaperType::Landscape, {{0.725, 0.65, 0.225, 0.3}}},
      {198, PaperType::Horizontal, {{0.05, 0.05, 0.3, 0.3}}},
      {200, PaperType::Square, {{0.05, 0.65, 0.3, 0.3}}},
      {202, PaperType::Square, {{0, 0.65, 0.35, 0.35}}},
      {203, PaperType::Portrait, {{0.65, 0.737, 0.35, 0.263}}},
      {204, PaperType::Landscape, {{0.737, 0, 0.263, 0.35}}},
      {205, PaperType::Square, {{0, 0, 0.35, 0.35}}},
      {208, PaperType::Square, {{0.05, 0.05, 0.35, 0.35}, {0.6, 0.05, 0.35, 0.35}}},
      {210, PaperType::Portrait, {{0.05, 0.687, 0.35, 0.263}, {0.6, 0.687, 0.35, 0.263}}},
      {214, PaperType::Square, {{0.05, 0.05, 0.35, 0.35}, {0.4, 0.05, 0.35, 0.35}, {0.75, 0.05, 0.35, 0.35}}},
      {217,
       PaperType::Landscape,
       {{0.687, -0.1, 0.263, 0.35}, {0.687, 0.25, 0.263, 0.35}, {0.687, 0.6, 0.263, 0.35}}},
      {218, PaperType::Square, {{0, 0, 0.35, 0.35}, {0, 0, 0.35, 0.35}, {0, 0, 0.35, 0.35}}},
  };
  for (const InsetCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "template " << c.number << " on paper " << c.paperType);
    auto tmpl = make(c.number, c.paperType);
    ASSERT_EQ(tmpl->sections().size(), c.insets.size() + 1);
    std::vector<gfx::Point> points;
    tmpl->countAndPointsAtSection(points, 0);
    EXPECT_EQ(points, (std::vector<gfx::Point>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    for (size_t i = 0; i < c.insets.size(); ++i) {
      const gfx::Rect r = c.insets[i];
      ASSERT_EQ(tmpl->countAndPointsAtSection(points, static_cast<int>(i + 1)), 4);
      expectNear(points[0], {r.minX(), r.minY()});
      expectNear(points[1], {r.maxX(), r.minY()});
      expectNear(points[2], {r.maxX(), r.maxY()});
      expectNear(points[3], {r.minX(), r.maxY()});
    }
    // Each inset has four handles.
    EXPECT_EQ(tmpl->handles().size(), 4 * c.insets.size());
  }
}

TEST(TemplateFactory, InsetsComeOutSquareOnTheThreeMainPapers) {
  const std::pair<PaperType, float> papers[] = {
      {PaperType::Square, 1.0f}, {PaperType::Portrait, 4.0f / 3.0f}, {PaperType::Landscape, 0.75f}};
  for (int number = 197; number <= 218; ++number) {
    for (auto [paper, ratio] : papers) {
      auto tmpl = make(number, paper);
      std::vector<gfx::Point> points;
      for (int s = 1; s < static_cast<int>(tmpl->sections().size()); ++s) {
        tmpl->countAndPointsAtSection(points, s);
        // The height is scaled by the paper ratio before comparing. On portrait, 0.225 x 4/3 =
        // 0.3, which matches the width.
        const double width = points[1].x - points[0].x, height = (points[3].y - points[0].y) * ratio;
        EXPECT_NEAR(width, height, 0.001) << "template " << number << " paper " << paper;
      }
    }
  }
}

// Which family a number belongs to decides what its cells must do.
template_checks::TemplateChecks checksFor(int number) {
  template_checks::TemplateChecks checks;
  // Only the numbers from 61 to 195, other than 62, 71 and 72, must cover the page exactly once.
  checks.tiles = number >= 61 && number <= 195 && number != 62 && number != 71 && number != 72;
  // The pinwheel's four inner corners rest on each other in a ring and are placed in one pass.
  if (number == 147) checks.areaTolerance = 2e-3;
  // Three insets of the larger size do not fit on most papers; these layouts are never offered.
  if (number >= 214 && number <= 217) checks.withinPage = false;
  return checks;
}

TEST(TemplateFactory, EveryExistingRecipeIsWellFormed) {
  int checked = 0;
  for (int number = 0; number <= 218; ++number) {
    if (kEmptyNumbers.count(number)) continue;
    for (PaperType paper : allEnumValues<PaperType>()) {
      // Square is the first paper allEnumValues yields, so numbers below 197 get exactly one
      // check.
      if (number < 197 && paper != PaperType::Square) break;  // only the inset family depends on the paper
      auto tmpl = make(number, paper);
      const auto problems = template_checks::checkTemplate(*tmpl, checksFor(number));
      EXPECT_TRUE(problems.empty()) << "template " << number << " on paper " << paper
                                    << template_checks::describeProblems(problems);
      ++checked;
    }
  }
  // Shows that the loops actually ran.
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace quilt
