#include "foundation/svg_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/foundation/path_text.h"

namespace {

using gfx::AffineTransform;
using gfx::Path;
using gfx::Point;
using Op = gfx::Path::Op;
using namespace quilt;

std::string describe(const Path& path) {
  return quilt_test::pathText(path);
}

struct ReadCase {
  const char* data;
  const char* expected;
};

class SvgRead : public testing::TestWithParam<ReadCase> {};

TEST_P(SvgRead, BuildsTheDocumentedPath) {
  EXPECT_EQ(describe(createPathFromSvg(nullptr, GetParam().data)), GetParam().expected) << GetParam().data;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, SvgRead,
    testing::Values(
        ReadCase{"M10,10L20,20z", "M10,10 L20,20 Z"}, ReadCase{"M10,10L20,20Z", "M10,10 L20,20 Z"},
        // Relative commands continue from the previous point.
        ReadCase{"m5,5l10,0h-5v5z", "M5,5 L15,5 L10,5 L10,10 Z"},
        // S reflects the previous cubic's second control point through the current point.
        ReadCase{"M0,0C10,0,20,10,20,20S30,40,40,40", "M0,0 C10,0 20,10 20,20 C20,30 30,40 40,40"},
        // S without a cubic before uses the current point as its first control point.
        ReadCase{"M0,0S10,10,20,20", "M0,0 C0,0 10,10 20,20"},
        // A C with two points is read as S.
        ReadCase{"M0,0C10,10,20,20", "M0,0 C0,0 10,10 20,20"},
        // T uses the current point as its control point, also after a quadratic.
        ReadCase{"M0,0T10,10", "M0,0 Q0,0 10,10"},
        ReadCase{"M0,0Q5,0,10,10T20,0", "M0,0 Q5,0 10,10 Q10,10 20,0"},
        ReadCase{"M0,0q5,0,10,10t10,-10", "M0,0 Q5,0 10,10 Q10,10 20,0"},
        ReadCase{"M0,0Q7,7", "M0,0 Q0,0 7,7"},
        // Relative cubic: every point is relative to the point before the command.
        ReadCase{"M10,10c1,1,2,2,3,3s4,4,5,5", "M10,10 C11,11 12,12 13,13 C14,14 17,17 18,18"},
        // Z keeps the current point: the relative line is measured from the last point drawn (the path
        // itself restarts the next segment at the closed subpath's start).
        ReadCase{"M0,0L10,0L10,10zl5,5", "M0,0 L10,0 L10,10 Z M0,0 L15,15"},
        // The stored forms: a body outline and two frame edge tiles.
        ReadCase{"M152.668,114.582H4.168V29.277l148.5-27.945V114.582z",
                 "M152.668,114.582 L4.168,114.582 L4.168,29.277 L152.668,1.332 L152.668,114.582 Z"},
        ReadCase{"M15,20v-5h5", "M15,20 L15,15 L20,15"}, ReadCase{"M0,6.428h20", "M0,6.428 L20,6.428"},
        // A minus ends the number before it; spaces and commas separate.
        ReadCase{"M3-4L-1-2", "M3,-4 L-1,-2"}, ReadCase{"M1 , 2 L3 4", "M1,2 L3,4"},
        // A separator at the very front of the arguments stands for an empty number, read as 0.
        ReadCase{"M 1 , 2", "M0,1"}, ReadCase{"M,,,,5", "M0,5"}, ReadCase{"M1e-5,2", "M1,-5"},
        // Numbers beyond those a command needs are ignored (no implicit repetition).
        ReadCase{"M1,2,3,4L5,6,7,8", "M1,2 L5,6"},
        // A missing number leaves the value read there before; one number is an x.
        ReadCase{"M1,2L5", "M1,2 L5,2"}, ReadCase{"M1,2L", "M1,2 L1,2"}, ReadCase{"H7", "M0,0 L7,0"},
        ReadCase{"M1,2V", "M1,2 L1,1"}));

INSTANTIATE_TEST_SUITE_P(
    Malformed, SvgRead,
    testing::Values(ReadCase{"", ""}, ReadCase{" M1,1L2,2", ""}, ReadCase{"x", ""}, ReadCase{"12,13", ""},
                    // Reading stops at text that does not start with a command letter.
                    ReadCase{"M1,1L2,2 foo", "M1,1 L2,2"},
                    // Letters that are not commands (arcs among them) belong to the numbers before them.
                    ReadCase{"M1,1A5,5,0,0,1,10,10", "M1,1"}, ReadCase{"MLZ", "M0,0 L0,0 Z"},
                    ReadCase{"Mxyk,wuj", "M0,0"},
                    // "c" is a command letter even inside a word.
                    ReadCase{"Mabc,def", "M0,0 C0,0 0,0 0,0"}, ReadCase{"Mnan,inf", "M0,0"},
                    ReadCase{"M-nan,-inf", "M0,0"}, ReadCase{"M1e999,2", "M0,2"},
                    ReadCase{"M1.5.5,2", "M1.5,2"}, ReadCase{"M--5,3", "M0,-5"}, ReadCase{"M-,-", "M0,0"},
                    ReadCase{"M+3,4", "M3,4"}, ReadCase{"M12345678901234567890,1", "M1.23457e+19,1"},
                    ReadCase{"M1", "M1,0"}, ReadCase{"M1\xC3\xA9,2", "M1,2"}));

TEST(SvgRead, AppliesTheTransformToEveryPoint) {
  const AffineTransform unit = AffineTransform::scaling(1 / 157.0, 1 / 117.0);
  const Path shape = createPathFromSvg(&unit, "M157,117L0,0z");
  ASSERT_EQ(shape.elements().size(), 3u);
  EXPECT_DOUBLE_EQ(shape.elements()[0].pts[0].x, 1);
  EXPECT_DOUBLE_EQ(shape.elements()[0].pts[0].y, 1);
  EXPECT_EQ(shape.elements()[1].pts[0], (Point{0, 0}));
}

TEST(SvgAppend, ConnectContinuesTheOpenSubpath) {
  Path outline;
  outline.moveTo({0, 0});
  outline.lineTo({5, 5});
  appendSvgToPath(outline, nullptr, "M5,5L10,10", true);
  EXPECT_EQ(describe(outline), "M0,0 L5,5 L10,10");
  // Later moves are added; Z adds nothing here.
  appendSvgToPath(outline, nullptr, "M0,0L1,1zM2,2L3,3z", true);
  EXPECT_EQ(describe(outline), "M0,0 L5,5 L10,10 L1,1 M2,2 L3,3");
}

TEST(SvgAppend, WithoutConnectAndUnderATransform) {
  Path outline;
  const AffineTransform shift = AffineTransform::translation(100, 0);
  appendSvgToPath(outline, &shift, "M15,20v-5h5", false);
  appendSvgToPath(outline, &shift, "M0,6.428h20", false);
  EXPECT_EQ(describe(outline), "M115,20 L115,15 L120,15 M100,6.428 L120,6.428");
}

TEST(SvgContext, MapsTheViewBoxOntoTheRect) {
  gfx::ImageContext image({200, 200}, 1);
  gfx::Context& ctx = image.context();
  ctx.beginPath();
  drawSvgPathInContext(ctx, gfx::Rect(100, 100, 50, 50), "M100,100L0,0z", {100, 100});
  double x = 0, y = 0;
  cairo_get_current_point(ctx.cairo(), &x, &y);
  // After the close the current point is the subpath's start: the mapped M100,100.
  EXPECT_DOUBLE_EQ(x, 150);
  EXPECT_DOUBLE_EQ(y, 150);
  double x0, y0, x1, y1;
  cairo_path_extents(ctx.cairo(), &x0, &y0, &x1, &y1);
  EXPECT_DOUBLE_EQ(x0, 100);
  EXPECT_DOUBLE_EQ(y0, 100);
  EXPECT_DOUBLE_EQ(x1, 150);
  EXPECT_DOUBLE_EQ(y1, 150);
}

TEST(SvgContext, EmptyViewBoxAddsNothing) {
  gfx::ImageContext image({10, 10}, 1);
  gfx::Context& ctx = image.context();
  ctx.beginPath();
  drawSvgPathInContext(ctx, gfx::Rect(0, 0, 10, 10), "M1,1L2,2", {0, 100});
  EXPECT_FALSE(cairo_has_current_point(ctx.cairo()));
  EXPECT_EQ(cairo_status(ctx.cairo()), CAIRO_STATUS_SUCCESS);
}

TEST(SvgContext, ShapesBeyondAnyDrawableAreaAreDropped) {
  gfx::ImageContext image({10, 10}, 1);
  gfx::Context& ctx = image.context();
  ctx.beginPath();
  testing::internal::CaptureStderr();
  drawSvgPathInContext(ctx, gfx::Rect(0, 0, 10, 10), "M0,0L1e30,1e30L0,1z", {100, 100});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("outside the drawable range"), std::string::npos);
  EXPECT_FALSE(cairo_has_current_point(ctx.cairo()));
  drawSvgPathInContext(ctx, gfx::Rect(0, 0, 10, 10), "M0,0L1e6,1e6L0,1z", {100, 100});
  EXPECT_TRUE(cairo_has_current_point(ctx.cairo()));
}

TEST(SvgSteps, CommandSplitting) {
  std::string_view path = "M1,2 L3,4z", args;
  EXPECT_EQ(nextSvgPathCommand(path, args), 'M');
  EXPECT_EQ(args, "1,2 ");
  EXPECT_EQ(path, "L3,4z");
  EXPECT_EQ(nextSvgPathCommand(path, args), 'L');
  EXPECT_EQ(args, "3,4");
  EXPECT_EQ(nextSvgPathCommand(path, args), 'z');
  EXPECT_EQ(args, "");
  EXPECT_EQ(path, "");
  std::string_view junk = " M1,1";
  args = "unchanged";
  EXPECT_EQ(nextSvgPathCommand(junk, args), 0);
  EXPECT_EQ(junk, " M1,1");
  EXPECT_EQ(args, "unchanged");
}

TEST(SvgSteps, NumberReading) {
  Point pts[3] = {{-1, -1}, {-1, -1}, {-1, -1}};
  std::string_view text = "1,2 3-4,5";
  EXPECT_EQ(parseSvgNumbers(text, pts, 2), 2);
  EXPECT_EQ(pts[0], (Point{1, 2}));
  EXPECT_EQ(pts[1], (Point{3, -4}));
  EXPECT_EQ(text, "5");
  EXPECT_EQ(parseSvgNumbers(text, pts, 3), 1);
  EXPECT_EQ(pts[0], (Point{5, 2}));  // one number: x only
  EXPECT_EQ(text, "");
  text = "1,2,3";
  EXPECT_EQ(parseSvgNumbers(text, pts, 3), 1);  // complete pairs only
  EXPECT_EQ(pts[1].x, 3);
  std::string_view trimmed = ", ,x";
  trimLeadingCharacters(trimmed, ' ', ',');
  EXPECT_EQ(trimmed, "x");
}

TEST(SvgHostile, LongAndRepetitiveInputsFinish) {
  std::string many;
  for (int i = 0; i < 100000; ++i) many += "l1,1";
  const Path p = createPathFromSvg(nullptr, "M0,0" + many);
  EXPECT_EQ(p.elements().size(), 100001u);
  EXPECT_EQ(p.currentPoint(), (Point{100000, 100000}));

  const std::string separators(200000, ',');
  EXPECT_EQ(describe(createPathFromSvg(nullptr, "M" + separators + "7")), "M0,7");
  const std::string minuses(200000, '-');
  EXPECT_EQ(createPathFromSvg(nullptr, "M" + minuses).elements().size(), 1u);
  const std::string digits(100000, '9');
  const Path huge = createPathFromSvg(nullptr, "M" + digits + ",1");
  ASSERT_EQ(huge.elements().size(), 1u);
  EXPECT_TRUE(std::isfinite(huge.elements()[0].pts[0].x));
  std::string letters(100000, 'z');
  EXPECT_EQ(createPathFromSvg(nullptr, letters).elements().size(), 0u);  // close without a subpath
}

}  // namespace
