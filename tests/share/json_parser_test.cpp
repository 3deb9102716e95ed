// The JSON parser: documents, numbers and strings as the services read them, and every failure with its
// codes and texts, innermost first.
#include "share/kit/json_parser.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using quilt::JsonDecimal;
using quilt::JsonValue;
using quilt::SBJsonParser;

using Trace = std::vector<std::pair<unsigned, std::string>>;

// Turns the parser's error trace into (code, description) pairs in the order it keeps them,
// innermost error first, which is the order the failure table lists.
Trace traceOf(const SBJsonParser& parser) {
  Trace trace;
  for (const auto& error : parser.errorTrace()) trace.emplace_back(error.code, error.description);
  return trace;
}

// Parses text that is expected to succeed; on failure it reports the last, outermost description
// and returns a default JsonValue so the calling test can carry on.
JsonValue parse(const std::string& text) {
  SBJsonParser parser;
  auto value = parser.objectWithString(text);
  EXPECT_TRUE(value) << text << " "
                     << (parser.errorTrace().empty() ? "" : parser.errorTrace().back().description);
  if (!value) return JsonValue();
  return std::move(*value);
}

TEST(JsonParser, ReadsAServiceReply) {
  // One document covers whitespace around it, escaped slashes, a negative integer, a fraction,
  // null, and an empty array and object.
  const JsonValue reply = parse(
      " \r\n{\"meta\":{\"status\":200,\"msg\":\"OK\"},\"response\":{\"blogs\":[{\"name\":\"first\","
      "\"primary\":true,"
      "\"url\":\"http:\\/\\/first.example.com\\/\",\"followers\":-12,\"ratio\":0.25,\"avatar\":null}],"
      "\"empty\":[],\"none\":{}}}\t ");
  EXPECT_EQ(reply.find("meta")->find("status")->asInteger(), 200);
  const auto* blogs = reply.find("response")->find("blogs")->asArray();
  ASSERT_TRUE(blogs);
  ASSERT_EQ(blogs->size(), 1u);
  const JsonValue& blog = (*blogs)[0];
  EXPECT_EQ(*blog.find("name")->asString(), "first");
  EXPECT_EQ(blog.find("primary")->asBool(), true);
  // The "\/" escape reads back as a plain slash.
  EXPECT_EQ(*blog.find("url")->asString(), "http://first.example.com/");
  EXPECT_EQ(blog.find("followers")->asInteger(), -12);
  // A fraction is kept as an exact decimal and read back through its text, not as a double.
  EXPECT_EQ(blog.find("ratio")->asDecimal()->text(), "0.25");
  EXPECT_TRUE(blog.find("avatar")->isNull());
  EXPECT_TRUE(reply.find("response")->find("empty")->asArray()->empty());
  EXPECT_TRUE(reply.find("response")->find("none")->asObject()->empty());
  // A key given twice keeps its last value, in its first place.
  const JsonValue twice = parse("{\"a\":1,\"b\":2,\"a\":3}");
  // A size of two shows that the repeated key did not add a third member.
  ASSERT_EQ(twice.asObject()->size(), 2u);
  EXPECT_EQ(twice.asObject()->begin()->first, "a");
  EXPECT_EQ(twice.find("a")->asInteger(), 3);
  // The text ends at a zero byte.
  EXPECT_EQ(parse(std::string("[1]\0garbage", 11)), JsonValue(quilt::JsonArray{JsonValue(1)}));
}

TEST(JsonParser, NumbersAreIntegersOrExactDecimals) {
  // Each number is wrapped in an array, because a bare number at the top level is refused as a
  // fragment with code 4.
  auto number = [](const std::string& text) { return parse("[" + text + "]").asArray()->front(); };
  // INT64_MAX still fits and stays an integer; one more, 9223372036854775808, goes to the decimals
  // below.
  EXPECT_EQ(number("9223372036854775807").asInteger(), INT64_MAX);
  EXPECT_EQ(number("-9223372036854775807").asInteger(), -INT64_MAX);
  EXPECT_EQ(number("0").asInteger(), 0);
  // "-0" reads as plain integer zero.
  EXPECT_EQ(number("-0").asInteger(), 0);
  // Pairs of input text and exact decimal text: trailing zeros are dropped ("-1.50" gives "-1.5"),
  // exponents are expanded ("2.5E-3" gives "0.0025"), "0.0" becomes "0", and -9223372036854775808
  // is read as a decimal since integers stop at minus INT64_MAX.
  const std::vector<std::pair<std::string, std::string>> decimals = {
      {"9223372036854775808", "9223372036854775808"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"12345678901234567890", "12345678901234567890"},
      {"99999999999999999999999", "99999999999999999999999"},
      {"0.1", "0.1"},
      {"-1.50", "-1.5"},
      {"1e3", "1000"},
      {"2.5E-3", "0.0025"},
      {"1E+2", "100"},
      {"0.0", "0"},
  };
  for (const auto& [text, exact] : decimals) {
    const JsonValue value = number(text);
    ASSERT_TRUE(value.asDecimal()) << text;
    EXPECT_EQ(value.asDecimal()->text(), exact) << text;
  }
  // asNumber gives the double nearest to the decimal.
  EXPECT_DOUBLE_EQ(*number("0.1").asNumber(), 0.1);
  // 40 digits are rounded to 38.
  EXPECT_EQ(number("1234567890123456789012345678901234567895").asDecimal()->text(),
            "1234567890123456789012345678901234567900");
}

// Ids come out as text whether they were sent as numbers or strings, and large ones keep every
// digit because they parse as decimals, not doubles; booleans, null, arrays and objects have no
// text.
TEST(JsonParser, IdsReadAsTextWhetherNumbersOrStrings) {
  SBJsonParser parser;
  const auto reply = parser.objectWithString(
      R"({"a": 12345678901234567890, "b": "12345678901234567890", "c": 42, "d": -7, "e": 1.50,
          "f": 2e3, "g": true, "h": null, "i": [], "j": {}})");
  ASSERT_TRUE(reply);
  const struct {
    const char* key;
    std::optional<std::string> text;
  } cases[] = {{"a", "12345678901234567890"},
               {"b", "12345678901234567890"},
               {"c", "42"},
               {"d", "-7"},
               {"e", "1.5"},
               {"f", "2000"},
               {"g", std::nullopt},
               {"h", std::nullopt},
               {"i", std::nullopt},
               {"j", std::nullopt}};
  for (const auto& c : cases) {
    const JsonValue* value = reply->find(c.key);
    ASSERT_TRUE(value) << c.key;
    EXPECT_EQ(value->asText(), c.text) << c.key;
  }
  // Reals only come from the writer's side; they read back as their shortest text.
  EXPECT_EQ(JsonValue(0.25).asText(), "0.25");
  // An infinite double has no text at all.
  EXPECT_EQ(JsonValue(std::numeric_limits<double>::infinity()).asText(), std::nullopt);
}

TEST(JsonParser, StringsAndEscapes) {
  auto string = [](const std::string& text) {
    return *parse("[" + text + "]").asArray()->front().asString();
  };
  EXPECT_EQ(string(R"("")"), "");
  EXPECT_EQ(string(R"("plain \u00e9")"), "plain \xc3\xa9");
  EXPECT_EQ(string(R"("\ud83d\ude00")"), "\xf0\x9f\x98\x80");  // one character from the surrogate pair
  EXPECT_EQ(string(R"("\"\\\/\b\f\n\r\t")"), "\"\\/\b\f\n\r\t");
  // The escaped zero stays inside the string, so the result is three bytes long and not cut at the
  // zero.
  EXPECT_EQ(string(R"("a\u0000b")"), std::string("a\0b", 3));
  // Raw multi-byte UTF-8 in the input passes through byte for byte.
  EXPECT_EQ(string("\"caf\xc3\xa9 \xe6\x97\xa5\""), "caf\xc3\xa9 \xe6\x97\xa5");
}

TEST(JsonParser, NestingLimit) {
  // nested(n) gives n opening and n closing brackets; for example nested(3) is "[[[]]]".
  auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  SBJsonParser parser;
  // 512 levels is the most the default limit takes, and 513 is refused.
  EXPECT_TRUE(parser.objectWithString(nested(512)));
  EXPECT_FALSE(parser.objectWithString(nested(513)));
  // front() is the innermost error, and here the depth error comes first.
  EXPECT_EQ(traceOf(parser).front(), (std::pair<unsigned, std::string>{7, "Nested too deep"}));
  // The limit holds for every call: a failed call does not leave the depth behind.
  EXPECT_TRUE(parser.objectWithString(nested(512)));
  // A limit of 0 lifts the configured limit, so kDeepestNesting levels parse.
  parser.setMaxDepth(0);
  EXPECT_TRUE(parser.objectWithString(nested(quilt::SBJsonBase::kDeepestNesting)));
  // Even without a limit, a hostile depth fails rather than overflow the stack.
  EXPECT_FALSE(parser.objectWithString(nested(1000000)));
  // The depth that is always refused fails with the same code and text as the configured limit.
  EXPECT_EQ(traceOf(parser).front(), (std::pair<unsigned, std::string>{7, "Nested too deep"}));
}

// Each case lists its whole trace innermost first: an error inside a value is followed by the
// array's "Expected value" wrapper, while errors the array or object finds itself (trailing comma,
// end of input, missing separator) stand alone; for example "[01]" gives code 2, then code 3.
TEST(JsonParser, FailuresLeaveTheirCodesAndTexts) {
  struct Case {
    std::string text;
    Trace trace;
  };
  // The last two cases have code 12 alone with no array wrapper after it: bytes that are not valid
  // UTF-8 fail before the structure is read.
  const std::vector<Case> cases = {
      {"", {{11, "Unexpected end of string"}}},
      {"  ", {{11, "Unexpected end of string"}}},
      {"\"text\"", {{4, "Valid fragment, but not JSON"}}},
      {"12", {{4, "Valid fragment, but not JSON"}}},
      {"true", {{4, "Valid fragment, but not JSON"}}},
      {"null", {{4, "Valid fragment, but not JSON"}}},
      {"[] x", {{10, "Garbage after JSON"}}},
      {"{}}", {{10, "Garbage after JSON"}}},
      {"[tru]", {{3, "Expected 'true'"}, {3, "Expected value while parsing array"}}},
      {"[fals]", {{3, "Expected 'false'"}, {3, "Expected value while parsing array"}}},
      {"[nul", {{3, "Expected 'null'"}, {3, "Expected value while parsing array"}}},
      {"[01]", {{2, "Leading 0 disallowed in number"}, {3, "Expected value while parsing array"}}},
      {"[-]", {{2, "No digits after initial minus"}, {3, "Expected value while parsing array"}}},
      {"[1.]", {{2, "No digits after decimal point"}, {3, "Expected value while parsing array"}}},
      {"[1e]", {{2, "No digits after exponent"}, {3, "Expected value while parsing array"}}},
      {"[1e+]", {{2, "No digits after exponent"}, {3, "Expected value while parsing array"}}},
      {"[+1]", {{2, "Leading + disallowed in number"}, {3, "Expected value while parsing array"}}},
      {"[1e999]", {{2, "Failed creating decimal instance"}, {3, "Expected value while parsing array"}}},
      {"[1,]", {{9, "Trailing comma disallowed in array"}}},
      {"{\"a\":1,}", {{9, "Trailing comma disallowed in object"}}},
      {"[1", {{11, "End of input while parsing array"}}},
      {"[1,", {{11, "End of input while parsing array"}}},
      {"{\"a\":1", {{11, "End of input while parsing object"}}},
      {"[\"abc", {{11, "Unexpected EOF while parsing string"}, {3, "Expected value while parsing array"}}},
      {"[\"abc\\", {{11, "Unexpected EOF while parsing string"}, {3, "Expected value while parsing array"}}},
      {"[@]", {{3, "Unrecognised leading character"}, {3, "Expected value while parsing array"}}},
      {"{1:2}", {{3, "Object key string expected"}}},
      {"{\"a\" 1}", {{3, "Expected ':' separating key and value"}}},
      {"{\"a\":}", {{3, "Unrecognised leading character"}, {3, "Object value expected for key: a"}}},
      {"[\"a\tb\"]", {{5, "Unescaped control character '0x9'"}, {3, "Expected value while parsing array"}}},
      {"[\"\\x\"]", {{8, "Illegal escape sequence '0x78'"}, {3, "Expected value while parsing array"}}},
      {"[\"\\udc00\"]",
       {{6, "Invalid high character in surrogate pair"},
        {6, "Broken unicode character"},
        {3, "Expected value while parsing array"}}},
      {"[\"\\ud800x\"]",
       {{6, "Missing low character in surrogate pair"},
        {6, "Broken unicode character"},
        {3, "Expected value while parsing array"}}},
      {"[\"\\ud800\\u0041\"]",
       {{6, "Invalid low surrogate char"},
        {6, "Broken unicode character"},
        {3, "Expected value while parsing array"}}},
      {"[\"\\u12g4\"]",
       {{6, "Missing hex digit in quad"},
        {6, "Missing hex quad"},
        {6, "Broken unicode character"},
        {3, "Expected value while parsing array"}}},
      {"[1 2]", {{3, "Expected ',' or ']' after array element"}}},
      {"{\"a\":1 \"b\":2}", {{3, "Expected ',' or '}' after object member"}}},
      {"[\xff]", {{12, "Input was 'nil'"}}},
      {"[\"\xc3\"]", {{12, "Input was 'nil'"}}},
  };
  // One parser runs every case, so each matching trace also shows that the errors of the case
  // before it were cleared.
  SBJsonParser parser;
  for (const Case& c : cases) {
    EXPECT_FALSE(parser.objectWithString(c.text)) << c.text;
    EXPECT_EQ(traceOf(parser), c.trace) << c.text;
  }
}

// objectWithStringError reports the outermost error, with the earlier ones chained through
// underlying; for "[tru]" the chain is two errors long and ends in null.
TEST(JsonParser, LastErrorWrapsTheOnesBefore) {
  SBJsonParser parser;
  quilt::JsonError error;
  EXPECT_FALSE(parser.objectWithStringError("[tru]", &error));
  EXPECT_EQ(error.code, 3u);
  EXPECT_EQ(error.description, "Expected value while parsing array");
  ASSERT_TRUE(error.underlying);
  EXPECT_EQ(error.underlying->description, "Expected 'true'");
  EXPECT_FALSE(error.underlying->underlying);
  // The next call starts with an empty trace.
  EXPECT_TRUE(parser.objectWithString("[true]"));
  EXPECT_TRUE(parser.errorTrace().empty());
}

// fromText normalises the number: "-0.000" becomes "0", and "12.3400e-2" moves 12.34 two places
// left to give "0.1234"; exponents are accepted up to 127 and down to somewhere above -129.
TEST(JsonDecimal, ReadsOnlyNumbersInRange) {
  EXPECT_EQ(JsonDecimal::fromText("-0.000")->text(), "0");
  EXPECT_EQ(JsonDecimal::fromText("12.3400e-2")->text(), "0.1234");
  // 127 is the largest exponent accepted; 1e128 on the next line is refused.
  EXPECT_EQ(JsonDecimal::fromText("1e127")->exponent(), 127);
  EXPECT_FALSE(JsonDecimal::fromText("1e128"));
  EXPECT_FALSE(JsonDecimal::fromText("1e-129"));
  EXPECT_FALSE(JsonDecimal::fromText("1e99999999999999999999"));
  // An empty string, a bare sign, no digit before the point, no digits after the point or the
  // exponent, trailing junk, a doubled sign and a leading plus all fail.
  for (const char* bad : {"", "-", ".5", "1.", "1e", "1x", "--1", "+1"})
    EXPECT_FALSE(JsonDecimal::fromText(bad)) << bad;
}

}  // namespace
