/*
 * Tests that build tone curves from control points and check the 256-entry byte tables they
 * produce. A set is initialised with a channel count, given a point count and points per channel,
 * and then `buildToneCurveTables` turns each channel's points into its lookup table, which
 * `copyToneCurveTable` reads out. Two points give a straight line and more give a spline. The
 * tests also cover values held to the byte range, flat ends outside the first and last point,
 * skipped points, out-of-range arguments, and a reset that leaves an identity table.
 */
#include "model/filters/tone_curves.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace quilt {
namespace {

using Points = std::vector<std::pair<int, int>>;

// Builds a one-channel set from `points`, with the count set before any point so that every index
// is accepted, and returns channel 0's table.
LookupTable curve(const Points& points) {
  ToneCurveSet set;
  initToneCurves(set, 1);
  setToneCurvePointCount(set, 0, static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    setToneCurvePoint(set, 0, static_cast<int>(i), points[i].first, points[i].second);
  }
  buildToneCurveTables(set);
  LookupTable table;
  copyToneCurveTable(set, 0, table);
  return table;
}

LookupTable identity() {
  LookupTable t;
  // The expected table for a straight curve from (0, 0) to (255, 255), where each input maps to
  // itself.
  for (int v = 0; v < 256; ++v) t[v] = static_cast<uint8_t>(v);
  return t;
}

TEST(ToneCurves, TwoEndPointsGiveTheIdentity) {
  EXPECT_EQ(curve({{0, 0}, {255, 255}}), identity());
}

TEST(ToneCurves, TwoPointsGiveAStraightLine) {
  const LookupTable t = curve({{0, 20}, {255, 235}});
  EXPECT_EQ(t[0], 20);
  EXPECT_EQ(t[255], 235);
  EXPECT_EQ(t[184], 175);  // 20 + 215 * 184 / 255 = 175.1
  EXPECT_EQ(t[128], 127);  // 20 + 215 * 128 / 255 = 127.9, cut toward zero
}

TEST(ToneCurves, SplineThroughThreePoints) {
  const LookupTable t = curve({{0, 0}, {192, 220}, {255, 255}});
  const std::pair<int, int> expected[] = {{0, 0}, {64, 85}, {128, 162}, {192, 220}, {224, 239}, {255, 255}};
  for (const auto& [v, out] : expected) EXPECT_EQ(t[v], out) << v;
  // Every entry is at least the one before, so this spline never dips between the rising points.
  for (int v = 1; v < 256; ++v) EXPECT_GE(t[v], t[v - 1]) << v;
}

TEST(ToneCurves, FlatOutsideTheFirstAndLastPoint) {
  const LookupTable t = curve({{32, 59}, {64, 80}, {239, 255}});
  // Inputs below the first point's x of 32 all take its output of 59, and inputs from the last x
  // of 239 up all take 255.
  for (int v = 0; v < 32; ++v) EXPECT_EQ(t[v], 59) << v;
  EXPECT_EQ(t[32], 59);
  EXPECT_EQ(t[64], 80);
  for (int v = 239; v < 256; ++v) EXPECT_EQ(t[v], 255) << v;
}

TEST(ToneCurves, OvershootIsHeldToTheByteRange) {
  // Between two points at the top the spline bulges above 255; between two at the bottom below 0.
  const LookupTable high = curve({{0, 0}, {100, 255}, {150, 255}, {255, 0}});
  // Input 125 lies halfway between the two top points at 100 and 150, which is where the bulge is
  // widest.
  EXPECT_EQ(high[125], 255);
  const LookupTable low = curve({{0, 255}, {100, 0}, {150, 0}, {255, 255}});
  EXPECT_EQ(low[125], 0);
}

TEST(ToneCurves, ResetKeepsThePointCount) {
  ToneCurveSet set;
  initToneCurves(set, 2);
  setToneCurvePointCount(set, 1, 3);
  setToneCurvePoint(set, 1, 0, 0, 50);
  setToneCurvePoint(set, 1, 1, 100, 10);
  setToneCurvePoint(set, 1, 2, 255, 200);
  buildToneCurveTables(set);
  // Checks that the build took effect before the reset, so the identity checks below show what the
  // reset did.
  ASSERT_EQ(set.tables[1][0], 50);
  resetToneCurve(set, 1);
  EXPECT_EQ(set.pointCounts[1], 3);
  EXPECT_EQ(set.points[1][0], (std::array<int32_t, 2>{0, 0}));
  EXPECT_EQ(set.points[1][1], (std::array<int32_t, 2>{-1, -1}));
  EXPECT_EQ(set.points[1][19], (std::array<int32_t, 2>{255, 255}));
  // The table reads as the identity straight after the reset, with no further call to
  // `buildToneCurveTables`.
  for (int v = 0; v < 256; ++v) ASSERT_EQ(set.tables[1][v], v);
}

TEST(ToneCurves, FewerThanTwoPoints) {
  EXPECT_EQ(curve({}), identity());
  LookupTable flat;
  flat.fill(90);
  // A single point gives a table that is flat at that point's output value, 90, for every input.
  EXPECT_EQ(curve({{40, 90}}), flat);
}

TEST(ToneCurves, PointsThatDoNotAdvanceAreLeftOut) {
  const LookupTable expected = curve({{0, 0}, {128, 200}, {255, 255}});
  // A point whose x does not pass the x of the last kept point is dropped, whether it repeats 128
  // or goes back to 90.
  EXPECT_EQ(curve({{0, 0}, {128, 200}, {128, 50}, {255, 255}}), expected);
  EXPECT_EQ(curve({{0, 0}, {128, 200}, {90, 10}, {255, 255}}), expected);
  // Points counted but never set (reset to -1, -1) are left out as well.
  ToneCurveSet set;
  initToneCurves(set, 1);
  setToneCurvePointCount(set, 0, 20);
  setToneCurvePoint(set, 0, 1, 128, 200);
  buildToneCurveTables(set);
  LookupTable t;
  copyToneCurveTable(set, 0, t);
  EXPECT_EQ(t, expected);  // points 0 (0, 0), 1 and 19 (255, 255)
}

TEST(ToneCurves, OutOfRangeArgumentsAreHeldOrIgnored) {
  ToneCurveSet set;
  initToneCurves(set, 7);
  // A channel count of 7 is held at 3.
  EXPECT_EQ(set.channelCount, 3);
  setToneCurvePoint(set, 3, 0, 10, 10);   // no such channel
  setToneCurvePoint(set, 0, 20, 10, 10);  // no such point
  setToneCurvePoint(set, -1, -1, 10, 10);
  setToneCurvePointCount(set, 0, 25);
  // A point count of 25 is held at 20, and the count of 2 below is then taken as given.
  EXPECT_EQ(set.pointCounts[0], 20);
  setToneCurvePointCount(set, 0, 2);
  setToneCurvePoint(set, 0, 0, -30, 300);
  setToneCurvePoint(set, 0, 1, 400, -5);
  // Coordinates are held to 0..255 when they are stored: (-30, 300) becomes (0, 255) and (400, -5)
  // becomes (255, 0).
  EXPECT_EQ(set.points[0][0], (std::array<int32_t, 2>{0, 255}));
  EXPECT_EQ(set.points[0][1], (std::array<int32_t, 2>{255, 0}));
  buildToneCurveTables(set);
  EXPECT_EQ(set.tables[0][0], 255);
  EXPECT_EQ(set.tables[0][255], 0);
  LookupTable t;
  copyToneCurveTable(set, 5, t);
  // Copying from channel 5, which the set does not have, writes the identity table.
  EXPECT_EQ(t, identity());
}

TEST(ToneCurves, RebuildAfterPointsChange) {
  ToneCurveSet set;
  initToneCurves(set, 1);
  setToneCurvePointCount(set, 0, 2);
  setToneCurvePoint(set, 0, 0, 0, 0);
  setToneCurvePoint(set, 0, 1, 255, 255);
  buildToneCurveTables(set);
  setToneCurvePoint(set, 0, 1, 255, 0);
  // The second build replaces the first table. The curve now runs from (0, 0) to (255, 0), so
  // every entry, including 128, is 0.
  buildToneCurveTables(set);
  EXPECT_EQ(set.tables[0][255], 0);
  EXPECT_EQ(set.tables[0][0], 0);
  EXPECT_EQ(set.tables[0][128], 0);
}

}  // namespace
}  // namespace quilt
