/*
 * Tests the gfx helpers that write points, sizes, rects, transforms and colours into keyed
 * archives and read them back. Values written by an archiver and reopened must decode equal.
 * Archives built by hand with wrong shapes, wrong types, non-finite or missing values must give
 * messages naming the key. Integers are accepted as numbers, and colour components are clamped
 * into 0 to 1.
 */
#include "platform/graphics/archive_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using core::KeyedArchiver;
using core::KeyedUnarchiver;
using core::Value;

KeyedUnarchiver reopen(const KeyedArchiver& archiver) {
  // The archiver is serialised and the bytes opened again; a failure in either step is recorded as
  // non-fatal.
  auto bytes = archiver.archivedData();
  EXPECT_TRUE(bytes.has_value());
  auto u = KeyedUnarchiver::open(bytes.value_or(core::Data{}));
  EXPECT_TRUE(u.has_value());
  return std::move(*u);
}

KeyedUnarchiver topLevel(core::Dictionary values) {
  // Builds the binary property list by hand, with $format, $version and the values under $top, so
  // decoders meet data no encoder writes.
  auto bytes = core::serializePropertyList(
      Value(core::Dictionary{
          {"$format", "quiltorama.keyed-archive"}, {"$version", 1}, {"$top", std::move(values)}}),
      core::PropertyListFormat::Binary);
  EXPECT_TRUE(bytes.has_value());
  auto u = KeyedUnarchiver::open(bytes.value_or(core::Data{}));
  EXPECT_TRUE(u.has_value());
  return std::move(*u);
}

TEST(ArchiveValues, GeometryAndColoursRoundTrip) {
  const gfx::Point point{-3.5, 1e-9};
  const gfx::Size size{320, 481};
  const gfx::Rect rect(10, 20, -30, 40);  // not standardised: kept as written
  // Rotation then translation gives all six coefficients non-trivial values.
  const gfx::AffineTransform transform = gfx::AffineTransform::rotation(0.3).translated(5, -7);
  const gfx::Color color = gfx::Color::fromRGB255(218, 218, 218, 0.4);

  KeyedArchiver a;
  gfx::encodePoint(a, "point", point);
  gfx::encodeSize(a, "size", size);
  gfx::encodeRect(a, "rect", rect);
  gfx::encodeTransform(a, "transform", transform);
  gfx::encodeColor(a, "color", color);
  const KeyedUnarchiver u = reopen(a);

  EXPECT_EQ(gfx::decodePoint(u, "point"), point);
  EXPECT_EQ(gfx::decodeSize(u, "size"), size);
  EXPECT_EQ(gfx::decodeRect(u, "rect"), rect);
  EXPECT_EQ(gfx::decodeTransform(u, "transform"), transform);
  EXPECT_EQ(gfx::decodeColor(u, "color"), color);
}

TEST(ArchiveValues, DecodingChecksShapeAndNumbers) {
  const double inf = std::numeric_limits<double>::infinity();
  const KeyedUnarchiver u = topLevel({
      {"short", core::Array{1.0}},
      {"long", core::Array{1.0, 2.0, 3.0}},
      {"text", "1,2"},
      {"mixed", core::Array{1.0, "2"}},
      {"infinite", core::Array{1.0, inf}},
      {"integers", core::Array{3, 4}},
      {"brightColor", core::Array{1.0000001, -0.0000001, 0.5, 2.0}},
  });
  // A decoder that wrongly accepts bad data yields "(succeeded)", so the comparison below fails
  // with readable text.
  auto errorOf = [](const auto& r) { return r.has_value() ? std::string("(succeeded)") : r.error(); };
  // Messages give the key, an index for a bad element, and the count needed and found. In
  // "mixed[1]", index 1 is the string "2".
  const std::pair<std::string, std::string> cases[] = {
      {errorOf(gfx::decodePoint(u, "short")), "short: a point needs 2 numbers, found 1"},
      {errorOf(gfx::decodeSize(u, "long")), "long: a size needs 2 numbers, found 3"},
      {errorOf(gfx::decodeRect(u, "short")), "short: a rect needs 4 numbers, found 1"},
      {errorOf(gfx::decodeTransform(u, "long")), "long: a transform needs 6 numbers, found 3"},
      {errorOf(gfx::decodeColor(u, "long")), "long: a colour needs 4 numbers, found 3"},
      {errorOf(gfx::decodePoint(u, "text")), "text: expected an array, found a string"},
      {errorOf(gfx::decodePoint(u, "mixed")), "mixed[1]: expected a number, found a string"},
      {errorOf(gfx::decodePoint(u, "infinite")), "infinite: a point holds a number that is not finite"},
      {errorOf(gfx::decodeSize(u, "missing")), "missing: missing"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);

  EXPECT_EQ(gfx::decodePoint(u, "integers"), (gfx::Point{3, 4}));
  // 1.0000001 clamps to 1, -0.0000001 to 0, and alpha 2.0 to 1.
  EXPECT_EQ(gfx::decodeColor(u, "brightColor"), (gfx::Color{1, 0, 0.5, 1}));
}

}  // namespace
