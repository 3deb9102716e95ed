#include "platform/core/property_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using core::Value;
using Bytes = std::vector<uint8_t>;

Bytes bytesOf(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

// A binary property list assembled by hand from raw objects, so tests can say exactly what a hostile
// file holds. Offsets and references are one byte wide unless asked otherwise.
Bytes binaryList(const std::vector<Bytes>& objects, uint64_t top = 0, uint8_t refSize = 1,
                 uint64_t claimedCount = 0) {
  Bytes out = bytesOf("bplist00");
  std::vector<uint64_t> offsets;
  for (const Bytes& o : objects) {
    offsets.push_back(out.size());
    out.insert(out.end(), o.begin(), o.end());
  }
  const uint64_t table = out.size();
  const uint8_t offsetSize = out.size() > 255 ? 2 : 1;
  for (uint64_t off : offsets) {
    if (offsetSize == 2) out.push_back(static_cast<uint8_t>(off >> 8));
    out.push_back(static_cast<uint8_t>(off));
  }
  Bytes trailer(32, 0);
  trailer[6] = offsetSize;
  trailer[7] = refSize;
  const uint64_t count = claimedCount ? claimedCount : objects.size();
  for (int i = 0; i < 8; ++i) {
    trailer[8 + i] = static_cast<uint8_t>(count >> (56 - 8 * i));
    trailer[16 + i] = static_cast<uint8_t>(top >> (56 - 8 * i));
    trailer[24 + i] = static_cast<uint8_t>(table >> (56 - 8 * i));
  }
  out.insert(out.end(), trailer.begin(), trailer.end());
  return out;
}

// A binary date object: marker and the seconds as a big-endian double.
Bytes dateObject(double seconds) {
  uint64_t bits = 0;
  std::memcpy(&bits, &seconds, sizeof bits);
  Bytes out = {0x33};
  for (int i = 7; i >= 0; --i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  return out;
}

Value sample() {
  core::Dictionary inner{{"flag", true}, {"off", false}, {"empty", core::Array{}}};
  return Value(core::Dictionary{
      {"int", 42},
      {"negative", int64_t{-7}},
      {"large", int64_t{1} << 40},
      {"smallest", INT64_MIN},
      {"real", 0.1},
      {"third", 1.0 / 3},
      {"text", "h\xC3\xA9llo <&> \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80"},
      {"emptyText", ""},
      {"data", core::Data{0, 1, 2, 255}},
      {"emptyData", core::Data{}},
      {"date", core::Date{600000000}},
      {"list", core::Array{1, "two", 3.5, core::Array{Value(inner)}}},
      {"inner", inner},
  });
}

TEST(PropertyList, RoundTripsEveryValueTypeInBothFormats) {
  for (auto format : {core::PropertyListFormat::Xml, core::PropertyListFormat::Binary}) {
    auto bytes = core::serializePropertyList(sample(), format);
    ASSERT_TRUE(bytes.has_value()) << bytes.error();
    const std::string head(bytes->begin(), bytes->begin() + 8);
    EXPECT_EQ(head == "bplist00", format == core::PropertyListFormat::Binary) << head;
    auto back = core::parsePropertyList(*bytes);
    ASSERT_TRUE(back.has_value()) << back.error();
    EXPECT_EQ(*back, sample());
  }
}

TEST(PropertyList, ReadsAHandWrittenXmlList) {
  const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <!-- a comment with <dict> inside -->
  <key>title</key><string>My &amp; work</string>
  <key>rate</key><integer>3</integer>
  <key>quality</key><real>0.75</real>
  <key>tutorial</key><false/>
  <key>photos</key><array><string>a</string><dict/></array>
  <key>thumb</key><data>AAEC/w==</data>
  <key>date</key><date>2013-01-02T03:04:05Z</date>
</dict>
</plist>)";
  auto v = core::parsePropertyList(bytesOf(xml));
  ASSERT_TRUE(v.has_value()) << v.error();
  EXPECT_EQ(*v->find("title")->asString(), "My & work");
  EXPECT_EQ(v->find("rate")->asInteger(), 3);
  EXPECT_EQ(v->find("quality")->asReal(), 0.75);
  EXPECT_EQ(v->find("tutorial")->asBool(), false);
  EXPECT_EQ(*v->find("photos"), Value(core::Array{"a", core::Dictionary{}}));
  EXPECT_EQ(*v->find("thumb")->asData(), (core::Data{0, 1, 2, 255}));
  // 2013-01-02T03:04:05Z is 378788645 seconds after 2001-01-01.
  EXPECT_EQ(v->find("date")->asDate()->secondsSinceReferenceDate, 378788645);
}

TEST(PropertyList, WriterRefusesValuesAListCannotHold) {
  const Value cases[] = {
      Value(),       Value(core::Dictionary{{"k", Value()}}),           Value(std::string("a\0b", 3)),
      Value("\xC3"), Value(core::Dictionary{{std::string("\xFF"), 1}}), Value(core::Date{1e12}),
  };
  for (const Value& v : cases)
    for (auto format : {core::PropertyListFormat::Xml, core::PropertyListFormat::Binary})
      EXPECT_FALSE(core::serializePropertyList(v, format).has_value());

  Value deep = 1;
  for (int i = 0; i < 200; ++i) deep = Value(core::Array{deep});
  EXPECT_FALSE(core::serializePropertyList(deep, core::PropertyListFormat::Binary).has_value());
}

TEST(PropertyList, ReaderRejectsMalformedAndHostileBinaryLists) {
  const Bytes oneInt = {0x10, 0x05};
  // 300 arrays, each holding the next (references two bytes wide).
  std::vector<Bytes> deepObjects;
  for (int i = 0; i < 300; ++i)
    deepObjects.push_back({0xA1, static_cast<uint8_t>((i + 1) >> 8), static_cast<uint8_t>(i + 1)});
  deepObjects.push_back({0x10, 0x01});
  const Bytes deep = binaryList(deepObjects, 0, 2);
  // 40 arrays, each holding the next one twice: 2^40 values once references are expanded.
  std::vector<Bytes> explosive;
  for (int i = 0; i < 40; ++i)
    explosive.push_back({0xA2, static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i + 1)});
  explosive.push_back({0x10, 0x01});

  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"header only", bytesOf("bplist00")},
      {"unknown version",
       [&] {
         Bytes b = binaryList({oneInt});
         b[7] = '1';
         return b;
       }()},
      {"zero objects", binaryList({oneInt}, 0, 1, /*claimedCount=*/0xFFFFFFFFFFFFull)},
      {"top out of range", binaryList({oneInt}, 5)},
      {"reference out of range", binaryList({{0xA1, 0x07}, oneInt})},
      {"array contains itself", binaryList({{0xA1, 0x00}})},
      {"cycle through two arrays", binaryList({{0xA1, 0x01}, {0xA1, 0x00}})},
      {"huge count", binaryList({{0xAF, 0x13, 0x40, 0, 0, 0, 0, 0, 0, 0}, oneInt})},
      {"count width too large", binaryList({{0x4F, 0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}})},
      {"data longer than file", binaryList({{0x4F, 0x10, 0x7F, 1, 2}})},
      {"string runs into table", binaryList({{0x55, 'a', 'b'}})},
      {"dictionary key not a string", binaryList({{0xD1, 0x01, 0x01}, oneInt})},
      {"uid object", binaryList({{0x80, 0x01}})},
      {"set object", binaryList({{0xC1, 0x01}, oneInt})},
      {"null object", binaryList({{0x00}})},
      {"bad real width", binaryList({{0x21, 0, 0}})},
      {"nesting too deep", deep},
      {"shared references expand too far", binaryList(explosive)},
      {"dictionary key with NUL", binaryList({{0xD1, 0x01, 0x02}, {0x52, 'a', 0}, oneInt})},
      {"utf-16 dictionary key with NUL", binaryList({{0xD1, 0x01, 0x02}, {0x61, 0, 0}, oneInt})},
      // Strings the writer cannot write again; the parser would also cut an ASCII string at the NUL.
      {"string with NUL", binaryList({{0x53, 'a', 0, 'b'}})},
      {"utf-16 string with NUL", binaryList({{0x62, 0, 'a', 0, 0}})},
      {"string with NUL in an array", binaryList({{0xA2, 0x01, 0x02}, oneInt, {0x52, 0, 'b'}})},
      // Dates the parser cannot hold in its 32-bit seconds.
      {"date after 2069", binaryList({dateObject(3e9)})},
      {"date before 1933", binaryList({dateObject(-3e9)})},
      {"date not a number", binaryList({dateObject(std::numeric_limits<double>::quiet_NaN())})},
  };
  for (const auto& c : cases) {
    auto v = core::parsePropertyList(c.bytes);
    EXPECT_FALSE(v.has_value()) << c.name;
    if (!v) {
      EXPECT_FALSE(v.error().empty()) << c.name;
    }
  }
}

TEST(PropertyList, DatesAreReadToTheWholeSecondAndSurviveASaveInEitherFormat) {
  const struct {
    double archived;
    double read;
  } cases[] = {{12.75, 12}, {600000000.5, 600000000}, {-11.654322, -11}, {2147483647.5, 2147483647}};
  for (const auto& c : cases) {
    auto v = core::parsePropertyList(binaryList({dateObject(c.archived)}));
    ASSERT_TRUE(v.has_value()) << c.archived << ": " << v.error();
    EXPECT_EQ(v->asDate()->secondsSinceReferenceDate, c.read) << c.archived;
    for (auto format : {core::PropertyListFormat::Xml, core::PropertyListFormat::Binary}) {
      auto written = core::serializePropertyList(*v, format);
      ASSERT_TRUE(written.has_value()) << written.error();
      EXPECT_EQ(core::parsePropertyList(*written), *v) << c.archived;
    }
  }
}

TEST(PropertyList, SharedReferencesExpandOnlyWithinBounds) {
  // 12 arrays each holding the next one twice, then a string: 2^13 values from 24 references, far beyond
  // what sharing equal strings and numbers ever produces.
  std::vector<Bytes> doubling;
  for (int i = 0; i < 12; ++i)
    doubling.push_back({0xA2, static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i + 1)});
  doubling.push_back({0x51, 'x'});
  auto v = core::parsePropertyList(binaryList(doubling));
  ASSERT_FALSE(v.has_value());
  EXPECT_NE(v.error().find("shared containers expand to 8191 values from 24 references"), std::string::npos)
      << v.error();

  // One string shared by 2000 array slots: a plain sharing pattern that stays within bounds.
  Bytes many = {0xAF, 0x11, 0x07, 0xD0};
  many.insert(many.end(), 2000, 0x01);
  auto shared = core::parsePropertyList(binaryList({many, {0x51, 'x'}}));
  ASSERT_TRUE(shared.has_value()) << shared.error();
  EXPECT_EQ(shared->asArray()->size(), 2000u);
}

TEST(PropertyList, SharedReferencesWithinLimitsAreRead) {
  // Both slots of the array name the same string object.
  auto v = core::parsePropertyList(binaryList({{0xA2, 0x01, 0x01}, {0x52, 'h', 'i'}}));
  ASSERT_TRUE(v.has_value()) << v.error();
  EXPECT_EQ(*v, Value(core::Array{"hi", "hi"}));
}

TEST(PropertyList, ReaderRejectsMalformedAndHostileXml) {
  std::string deep = "<plist><array>";
  for (int i = 0; i < 500; ++i) deep += "<array>";
  for (int i = 0; i < 500; ++i) deep += "</array>";
  deep += "</array></plist>";
  const std::string cases[] = {
      "",
      "not a property list",
      std::string("<plist><dict><key>a\0b</key><true/></dict></plist>", 49),
      "<plist><string>a&#0;b</string></plist>",
      "<plist><dict><key>a</key><string>unterminated</dict></plist>",
      "<plist><integer>12</plist>",
      "<plist><string>\xC3\x28</string></plist>",
      "<plist><array><data>not base64 !</data>",
      deep,
  };
  for (const auto& c : cases)
    EXPECT_FALSE(core::parsePropertyList(bytesOf(c)).has_value()) << c.substr(0, 60);
}

TEST(PropertyList, LimitsAreEnforced) {
  auto bytes = core::serializePropertyList(sample(), core::PropertyListFormat::Binary);
  ASSERT_TRUE(bytes.has_value());
  auto xml = core::serializePropertyList(sample(), core::PropertyListFormat::Xml);
  ASSERT_TRUE(xml.has_value());
  for (const Bytes* b : {&*bytes, &*xml}) {
    EXPECT_TRUE(core::parsePropertyList(*b).has_value());
    EXPECT_FALSE(core::parsePropertyList(*b, {.maxBytes = b->size() - 1}).has_value());
    EXPECT_FALSE(core::parsePropertyList(*b, {.maxDepth = 2}).has_value());
    EXPECT_FALSE(core::parsePropertyList(*b, {.maxNodes = 10}).has_value());
    // "list" is the longest array, of four entries.
    EXPECT_TRUE(core::parsePropertyList(*b, {.maxArrayEntries = 4}).has_value());
    auto longArray = core::parsePropertyList(*b, {.maxArrayEntries = 3});
    ASSERT_FALSE(longArray.has_value());
    EXPECT_NE(longArray.error().find("an array of 4 entries, more than the 3"), std::string::npos)
        << longArray.error();
  }
}

TEST(PropertyList, DamagedListsNeverCrashTheReader) {
  auto binary = core::serializePropertyList(sample(), core::PropertyListFormat::Binary);
  auto xml = core::serializePropertyList(sample(), core::PropertyListFormat::Xml);
  ASSERT_TRUE(binary.has_value() && xml.has_value());
  // Every truncation of a binary list must fail; any damage must either fail or give some value, with
  // the sanitizers watching for anything worse.
  for (size_t n = 0; n < binary->size(); ++n)
    EXPECT_FALSE(core::parsePropertyList(std::span<const uint8_t>(binary->data(), n)).has_value()) << n;
  for (const Bytes* good : {&*binary, &*xml}) {
    for (size_t n = 0; n < good->size(); n += 7)
      (void)core::parsePropertyList(std::span<const uint8_t>(good->data(), n));
    for (size_t i = 0; i < good->size(); ++i) {
      for (uint8_t x : {0x01, 0x10, 0x80, 0xFF}) {
        Bytes damaged = *good;
        damaged[i] ^= x;
        (void)core::parsePropertyList(damaged);
      }
    }
  }
}

TEST(PropertyList, Utf8Validation) {
  struct Case {
    std::string text;
    bool valid;
  } cases[] = {
      {"plain", true},     {"\xC3\xA9", true},      {"\xF0\x9F\x98\x80", true},  {"\xC3", false},
      {"\xC0\xAF", false}, {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false}, {"\xE0\x80\xAF", false},
      {"\x80", false},     {"a\xE4\xB8", false},
  };
  for (const auto& c : cases) EXPECT_EQ(core::isValidUtf8(c.text), c.valid) << c.text;
}

}  // namespace
