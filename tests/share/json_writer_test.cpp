// The JSON writer: compact and human-readable layout, sorted keys, escapes, proxies and failures.
#include "share/kit/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "share/kit/json_parser.h"

namespace {

using quilt::JsonArray;
using quilt::JsonObject;
using quilt::JsonValue;
using quilt::SBJsonWriter;

// Sets each pair in the order given; the unsorted writer output depends on that insertion order
// being kept.
JsonObject object(std::initializer_list<std::pair<const char*, JsonValue>> members) {
  JsonObject o;
  for (const auto& [key, value] : members) o.set(key, value);
  return o;
}

// Without sorting, keys come out in insertion order (b, a, c, d); setSortKeys reorders them;
// human-readable output indents two spaces per level and puts " : " after each key, while empty
// containers stay "{}" and "[]".
TEST(JsonWriter, CompactSortedAndReadableLayouts) {
  const JsonValue value(object({{"b", JsonValue(JsonArray{JsonValue(1), JsonValue(true), JsonValue()})},
                                {"a", JsonValue("x/y")},
                                {"c", JsonValue(JsonObject())},
                                {"d", JsonValue(JsonArray())}}));
  SBJsonWriter writer;
  // The slash in "x/y" is written without an escape.
  EXPECT_EQ(writer.stringWithObject(value), R"({"b":[1,true,null],"a":"x/y","c":{},"d":[]})");
  writer.setSortKeys(true);
  EXPECT_EQ(writer.stringWithObject(value), R"({"a":"x/y","b":[1,true,null],"c":{},"d":[]})");
  writer.setHumanReadable(true);
  EXPECT_EQ(writer.stringWithObject(value),
            "{\n"
            "  \"a\" : \"x/y\",\n"
            "  \"b\" : [\n"
            "    1,\n"
            "    true,\n"
            "    null\n"
            "  ],\n"
            "  \"c\" : {},\n"
            "  \"d\" : []\n"
            "}");
}

TEST(JsonWriter, EscapesOnlyWhatJsonNeeds) {
  SBJsonWriter writer;
  EXPECT_EQ(writer.stringWithObject(
                JsonValue(JsonArray{JsonValue(std::string("q\"b\\s/\b\t\n\f\r\x01\x1f\xc3\xa9"))})),
            "[\"q\\\"b\\\\s/\\b\\t\\n\\f\\r\\u0001\\u001f\xc3\xa9\"]");
  EXPECT_EQ(writer.stringWithObject(JsonValue(JsonArray{JsonValue(std::string("a\0b", 3))})),
            "[\"a\\u0000b\"]");
}

// Parsed decimals keep all their digits; the parsed 1e3 is written as "1000.0" so it stays a
// decimal, while a double 2.0 made in code is written as "2".
TEST(JsonWriter, NumbersRoundTripThroughTheParser) {
  quilt::SBJsonParser parser;
  const auto parsed = parser.objectWithString("[12345678901234567890,-0.5,9223372036854775807,1e3]");
  ASSERT_TRUE(parsed);
  SBJsonWriter writer;
  EXPECT_EQ(writer.stringWithObject(*parsed), "[12345678901234567890,-0.5,9223372036854775807,1000.0]");
  EXPECT_EQ(writer.stringWithObject(JsonValue(JsonArray{JsonValue(0.1), JsonValue(2.0)})), "[0.1,2]");
}

// Each written form must parse back to an equal value: exponents are expanded, and whole decimals
// get ".0" so they do not come back as integers. "9.223372036854775808E18" needs no ".0" because
// it is past 64 bits and the parser reads it as a decimal anyway; "-0.0" loses its sign.
TEST(JsonWriter, ParsedNumbersReadBackAsTheSameKindAndValue) {
  struct Case {
    const char* text;
    std::string written;
  };
  const Case cases[] = {
      {"1E+2", "100.0"},
      {"-2.5e3", "-2500.0"},
      {"0e0", "0.0"},
      {"-0.0", "0.0"},
      {"1.50", "1.5"},
      {"1e-5", "0.00001"},
      {"9.223372036854775807E18", "9223372036854775807.0"},
      {"9.223372036854775808E18", "9223372036854775808"},  // beyond 64 bits: a decimal as it stands
      {"-9223372036854775808", "-9223372036854775808"},
      {"9223372036854775807", "9223372036854775807"},  // an integer stays one
      {"12e0", "12.0"},
      {"1E+40", "1" + std::string(40, '0')},
  };
  quilt::SBJsonParser parser;
  SBJsonWriter writer;
  for (const Case& c : cases) {
    // Wrapped in an array because a bare number is refused at the top level.
    const auto parsed = parser.objectWithString(std::string("[") + c.text + "]");
    ASSERT_TRUE(parsed) << c.text;
    const auto written = writer.stringWithObject(*parsed);
    ASSERT_TRUE(written) << c.text;
    EXPECT_EQ(*written, std::string("[") + c.written + "]") << c.text;
    const auto reread = parser.objectWithString(*written);
    ASSERT_TRUE(reread) << *written;
    // Equality with the first parse shows that both the kind and the value survive the round trip.
    EXPECT_EQ(*reread, *parsed) << c.text << " -> " << *written;
  }
}

// A proxy that is written as the one-member object its proxyForJson returns.
class Photo : public quilt::JsonProxy {
 public:
  JsonValue proxyForJson() const override { return JsonValue(object({{"id", JsonValue(7)}})); }
};

// Each call returns a new Loop, so expanding it never reaches a plain value.
class Loop : public quilt::JsonProxy {
 public:
  JsonValue proxyForJson() const override {
    return JsonValue(std::shared_ptr<const quilt::JsonProxy>(std::make_shared<Loop>()));
  }
};

TEST(JsonWriter, ProxiesStandForTheirValues) {
  SBJsonWriter writer;
  const auto photo = std::make_shared<const Photo>();
  EXPECT_EQ(writer.stringWithObject(JsonValue(photo)), R"({"id":7})");
  EXPECT_EQ(writer.stringWithObject(JsonValue(JsonArray{JsonValue(photo)})), R"([{"id":7}])");
  // A proxy that only ever stands for another proxy ends at the depth limit.
  EXPECT_FALSE(
      writer.stringWithObject(JsonValue(std::shared_ptr<const quilt::JsonProxy>(std::make_shared<Loop>()))));
}

// Each failure's trace runs innermost first and ends in code 4 at the top level; a failing member
// adds a line that names its key.
TEST(JsonWriter, FailuresLeaveTheirCodesAndTexts) {
  SBJsonWriter writer;
  auto trace = [&] {
    std::vector<std::pair<unsigned, std::string>> t;
    for (const auto& e : writer.errorTrace()) t.emplace_back(e.code, e.description);
    return t;
  };
  // A string at the top level is refused with code 4, just as the parser refuses fragments.
  EXPECT_FALSE(writer.stringWithObject(JsonValue("top-level string")));
  EXPECT_EQ(trace(), (std::vector<std::pair<unsigned, std::string>>{{4, "Not valid type for JSON"}}));
  EXPECT_FALSE(writer.stringWithObject(JsonValue(JsonArray{JsonValue(std::nan(""))})));
  EXPECT_EQ(trace(), (std::vector<std::pair<unsigned, std::string>>{{1, "NaN is not a valid number in JSON"},
                                                                    {4, "Not valid type for JSON"}}));
  EXPECT_FALSE(writer.stringWithObject(
      JsonValue(object({{"size", JsonValue(-std::numeric_limits<double>::infinity())}}))));
  EXPECT_EQ(trace(),
            (std::vector<std::pair<unsigned, std::string>>{{1, "Infinity is not a valid number in JSON"},
                                                           {1, "Unsupported value for key size in object"},
                                                           {4, "Not valid type for JSON"}}));
  JsonValue deep(JsonArray{});
  // 512 wrappings around an empty array make 513 levels, which the default limit refuses.
  for (int i = 0; i < 512; ++i) deep = JsonValue(JsonArray{deep});
  EXPECT_FALSE(writer.stringWithObject(deep));
  EXPECT_EQ(trace().front(), (std::pair<unsigned, std::string>{7, "Nested too deep"}));
  // A limit of 0 lifts it, so the same value is written.
  writer.setMaxDepth(0);
  EXPECT_TRUE(writer.stringWithObject(deep));
}

TEST(JsonConveniences, OneCallEachWay) {
  // JSONValue parses into an optional and JSONRepresentation writes one out; both give nothing on
  // failure, as the unclosed brace and the top-level number show.
  EXPECT_EQ(quilt::JSONRepresentation(quilt::JSONValue("{\"k\":[1,\"v\"]}").value()), R"({"k":[1,"v"]})");
  EXPECT_FALSE(quilt::JSONValue("{"));
  EXPECT_FALSE(quilt::JSONRepresentation(JsonValue(3)));
}

}  // namespace
