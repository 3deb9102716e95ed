/*
 * Parses one complete JSON text by recursive descent over the byte range held in c_ and end_.
 * objectWithString clears the error trace and depth, checks UTF-8 and scans one value; scanValue
 * dispatches on the first byte to the container, string, literal and number scanners, which
 * advance c_ and record an error on failure, while their callers add context errors on the way
 * out. Containers gather their children on stacks shared by the whole parse and move them out when
 * closed. Only an array or object is accepted at top level, followed by nothing but whitespace;
 * JSONValue wraps one parse and logs the trace on failure.
 */
#include "share/kit/json_parser.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/property_list.h"

namespace quilt {

namespace {

// Bytes that end a plain run inside a string: the quote, the backslash and the control characters.
constexpr std::array<bool, 256> kStringStops = [] {
  // Bytes 0x00 to 0x1F, the quote and the backslash are marked; every other byte, including each
  // byte of a multibyte UTF-8 sequence, continues a plain run.
  std::array<bool, 256> stops{};
  for (int b = 0; b < 0x20; ++b) stops[b] = true;
  stops['"'] = true;
  stops['\\'] = true;
  return stops;
}();

bool isStop(char c) {
  // The cast to unsigned char keeps bytes above 0x7F from becoming a negative index.
  return kStringStops[static_cast<unsigned char>(c)];
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string formatted(const char* format, unsigned value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Example: U+00E9 gives 0xC3 0xA9, the two-byte form.
void appendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    // Codes from 0x10000 up come only from surrogate pairs, so they never exceed 0x10FFFF and four
    // bytes always suffice.
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

std::optional<JsonValue> SBJsonParser::objectWithString(std::string_view text) {
  clearErrorTrace();
  // Everything from the first NUL byte on is dropped, so "[1]\0xyz" parses as [1].
  text = text.substr(0, text.find('\0'));
  // The services decode a reply as UTF-8 first; a reply that is not UTF-8 gives them no text at all.
  if (!core::isValidUtf8(text)) {
    addErrorWithCodeDescription(12, "Input was 'nil'");
    return std::nullopt;
  }
  // depth_ is reset because a parse that failed returned without calling leaveContainer, and its
  // count would otherwise carry into this one.
  depth_ = 0;
  c_ = text.data();
  end_ = c_ + text.size();
  JsonValue value;
  // scanValue has already recorded why it failed.
  if (!scanValue(value)) return std::nullopt;
  if (!scanIsAtEnd()) {
    addErrorWithCodeDescription(10, "Garbage after JSON");
    return std::nullopt;
  }
  // A bare string, number or literal scans fine but is refused, so "42" gives error 4.
  if (!value.asArray() && !value.asObject()) {
    addErrorWithCodeDescription(4, "Valid fragment, but not JSON");
    return std::nullopt;
  }
  return value;
}

std::optional<JsonValue> SBJsonParser::objectWithStringError(std::string_view text, JsonError* error) {
  auto value = objectWithString(text);
  // Only the newest error is copied out; the older ones stay in errorTrace().
  if (!value && error && !errorTrace().empty()) *error = errorTrace().back();
  return value;
}

void SBJsonParser::skipWhitespace() {
  while (c_ < end_ && isSpace(*c_)) ++c_;
}

bool SBJsonParser::scanIsAtEnd() {
  skipWhitespace();
  return atEnd();
}

bool SBJsonParser::scanValue(JsonValue& value) {
  skipWhitespace();
  if (atEnd()) {
    addErrorWithCodeDescription(11, "Unexpected end of string");
    return false;
  }
  switch (*c_++) {
    case '{':
      return scanRestOfDictionary(value);
    case '[':
      return scanRestOfArray(value);
    case '"': {
      std::string text;
      if (!scanRestOfString(text)) return false;
      value = std::move(text);
      return true;
    }
    case 't':
      return scanRestOfTrue(value);
    case 'f':
      return scanRestOfFalse(value);
    case 'n':
      return scanRestOfNull(value);
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      // The first byte was consumed by the switch; stepping back lets scanNumber see the sign or
      // first digit itself.
      --c_;
      return scanNumber(value);
    case '+':
      addErrorWithCodeDescription(2, "Leading + disallowed in number");
      return false;
    default:
      addErrorWithCodeDescription(3, "Unrecognised leading character");
      return false;
  }
}

bool SBJsonParser::scanLiteral(std::string_view rest, const char* failure) {
  // The length is checked first so that input cut off inside a literal, such as "tr", is never
  // read past end_.
  if (static_cast<size_t>(end_ - c_) >= rest.size() && std::string_view(c_, rest.size()) == rest) {
    c_ += rest.size();
    return true;
  }
  addErrorWithCodeDescription(3, failure);
  return false;
}

bool SBJsonParser::scanRestOfTrue(JsonValue& value) {
  if (!scanLiteral("rue", "Expected 'true'")) return false;
  value = true;
  return true;
}

bool SBJsonParser::scanRestOfFalse(JsonValue& value) {
  if (!scanLiteral("alse", "Expected 'false'")) return false;
  value = false;
  return true;
}

bool SBJsonParser::scanRestOfNull(JsonValue& value) {
  if (!scanLiteral("ull", "Expected 'null'")) return false;
  value = JsonNull{};
  return true;
}

// Accepts a comma not followed by the closing byte, or the closing byte itself, which is left for
// the container's loop to consume; at end of input it returns true so the loop exits and the
// container reports error 11. Example: "[1,]" gives error 9.
bool SBJsonParser::scanSeparator(char close, const char* trailingComma, const char* missingComma) {
  skipWhitespace();
  if (atEnd()) return true;  // the container reports the end of the input
  if (*c_ == ',') {
    ++c_;
    skipWhitespace();
    if (!atEnd() && *c_ == close) {
      addErrorWithCodeDescription(9, trailingComma);
      return false;
    }
    return true;
  }
  if (*c_ == close) return true;
  addErrorWithCodeDescription(3, missingComma);
  return false;
}

bool SBJsonParser::scanRestOfArray(JsonValue& value) {
  if (!enterContainer()) return false;
  // Elements gather on a stack the whole parse shares and move into an array of their exact size at the
  // end, so no array grows step by step.
  const StackMark<JsonValue> mark(valueStack_);
  while (!atEnd()) {
    skipWhitespace();
    if (atEnd()) break;
    // An empty array "[]" reaches this on the first pass.
    if (*c_ == ']') {
      ++c_;
      leaveContainer();
      value = JsonArray(std::make_move_iterator(valueStack_.begin() + static_cast<ptrdiff_t>(mark.base)),
                        std::make_move_iterator(valueStack_.end()));
      return true;
    }
    JsonValue element;
    if (!scanValue(element)) {
      // This adds a second error over scanValue's own, so "[x]" leaves "Unrecognised leading
      // character" followed by this one in the trace.
      addErrorWithCodeDescription(3, "Expected value while parsing array");
      return false;
    }
    valueStack_.push_back(std::move(element));
    if (!scanSeparator(']', "Trailing comma disallowed in array", "Expected ',' or ']' after array element"))
      return false;
  }
  // Reached when the input ends inside the array, as in "[1,2".
  addErrorWithCodeDescription(11, "End of input while parsing array");
  return false;
}

bool SBJsonParser::scanRestOfDictionary(JsonValue& value) {
  if (!enterContainer()) return false;
  const StackMark<JsonObject::Member> mark(memberStack_);
  while (!atEnd()) {
    skipWhitespace();
    if (atEnd()) break;
    if (*c_ == '}') {
      ++c_;
      leaveContainer();
      JsonObject object;
      object.adoptUnchecked(std::vector<JsonObject::Member>(
          std::make_move_iterator(memberStack_.begin() + static_cast<ptrdiff_t>(mark.base)),
          std::make_move_iterator(memberStack_.end())));
      object.keepLastOfEachKey();
      value = std::move(object);
      return true;
    }
    std::string key;
    // The comma operator steps past the quote only when it is there and then scans the key; a key
    // without a quote, as in {a:1}, fails here with code 3.
    if (*c_ != '"' || (++c_, !scanRestOfString(key))) {
      addErrorWithCodeDescription(3, "Object key string expected");
      return false;
    }
    skipWhitespace();
    if (atEnd() || *c_ != ':') {
      addErrorWithCodeDescription(3, "Expected ':' separating key and value");
      return false;
    }
    ++c_;
    JsonValue member;
    if (!scanValue(member)) {
      // The key is put into the message so the trace shows which member failed.
      addErrorWithCodeDescription(3, "Object value expected for key: " + key);
      return false;
    }
    memberStack_.emplace_back(std::move(key), std::move(member));
    if (!scanSeparator('}', "Trailing comma disallowed in object", "Expected ',' or '}' after object member"))
      return false;
  }
  addErrorWithCodeDescription(11, "End of input while parsing object");
  return false;
}

bool SBJsonParser::scanRestOfString(std::string& out) {
  // Most strings hold no escapes: made in one step from their bytes.
  const char* p = c_;
  while (p < end_ && !isStop(*p)) ++p;
  // Only a non-empty run ending in a quote takes this path; an empty string and any string with an
  // escape or control byte go through the loop below.
  if (p < end_ && *p == '"' && p > c_) {
    out.assign(c_, p);
    c_ = p + 1;
    return true;
  }
  out.clear();
  // At least 16 bytes, or the first plain run's length when that is larger.
  out.reserve(std::max<size_t>(16, static_cast<size_t>(p - c_)));
  for (;;) {
    p = c_;
    while (p < end_ && !isStop(*p)) ++p;
    out.append(c_, p);
    c_ = p;
    if (atEnd()) {
      addErrorWithCodeDescription(11, "Unexpected EOF while parsing string");
      return false;
    }
    const char ch = *c_++;
    if (ch == '"') return true;
    // Any other stop byte is a raw control character: a literal newline gives code 5 with
    // "Unescaped control character '0xa'".
    if (ch != '\\') {
      addErrorWithCodeDescription(
          5, formatted("Unescaped control character '0x%x'", static_cast<unsigned char>(ch)));
      return false;
    }
    if (atEnd()) {
      addErrorWithCodeDescription(11, "Unexpected EOF while parsing string");
      return false;
    }
    const char escape = *c_++;
    switch (escape) {
      case '"':
      case '\\':
      case '/':
        out.push_back(escape);
        break;
      case 'b':
        out.push_back('\b');
        break;
      case 'f':
        out.push_back('\f');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 'u':
        // scanUnicodeChar has recorded its own code 6 error; this adds a more general one on top.
        if (!scanUnicodeChar(out)) {
          addErrorWithCodeDescription(6, "Broken unicode character");
          return false;
        }
        break;
      default:
        addErrorWithCodeDescription(
            8, formatted("Illegal escape sequence '0x%x'", static_cast<unsigned char>(escape)));
        return false;
    }
  }
}

bool SBJsonParser::scanUnicodeChar(std::string& out) {
  unsigned high = 0;
  if (!scanHexQuad(high)) {
    addErrorWithCodeDescription(6, "Missing hex quad");
    return false;
  }
  uint32_t code = high;
  // A low surrogate may not stand first or alone.
  if (high >= 0xDC00 && high <= 0xDFFF) {
    addErrorWithCodeDescription(6, "Invalid high character in surrogate pair");
    return false;
  }
  if (high >= 0xD800 && high <= 0xDBFF) {
    if (end_ - c_ < 2 || c_[0] != '\\' || c_[1] != 'u') {
      addErrorWithCodeDescription(6, "Missing low character in surrogate pair");
      return false;
    }
    c_ += 2;
    unsigned low = 0;
    if (!scanHexQuad(low)) {
      addErrorWithCodeDescription(6, "Missing hex quad");
      return false;
    }
    if (low < 0xDC00 || low > 0xDFFF) {
      addErrorWithCodeDescription(6, "Invalid low surrogate char");
      return false;
    }
    code = (high - 0xD800) * 1024 + (low - 0xDC00) + 0x10000;
  }
  appendUtf8(out, code);
  return true;
}

bool SBJsonParser::scanHexQuad(unsigned& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    // At end of input a NUL byte is tested, which matches no digit, so running out reports the
    // same error as a bad digit.
    const char h = atEnd() ? '\0' : *c_;
    unsigned digit;
    if (h >= '0' && h <= '9')
      digit = static_cast<unsigned>(h - '0');
    else if (h >= 'a' && h <= 'f')
      digit = static_cast<unsigned>(h - 'a' + 10);
    else if (h >= 'A' && h <= 'F')
      digit = static_cast<unsigned>(h - 'A' + 10);
    else {
      addErrorWithCodeDescription(6, "Missing hex digit in quad");
      return false;
    }
    // Example: "00e9" gives 0xE9.
    value = value * 16 + digit;
    ++c_;
  }
  return true;
}

bool SBJsonParser::scanNumber(JsonValue& value) {
  const char* start = c_;
  const bool negative = *c_ == '-';
  if (negative) ++c_;
  uint64_t magnitude = 0;
  bool tooLong = false;
  if (!atEnd() && *c_ == '0') {
    ++c_;
    if (!atEnd() && isDigit(*c_)) {
      addErrorWithCodeDescription(2, "Leading 0 disallowed in number");
      return false;
    }
  } else if (!atEnd() && isDigit(*c_)) {
    for (; !atEnd() && isDigit(*c_); ++c_) {
      const unsigned digit = static_cast<unsigned>(*c_ - '0');
      // When magnitude * 10 + digit would pass UINT64_MAX, tooLong is set and the remaining digits
      // are consumed without being added, which sends the number to the decimal path.
      if (magnitude > (UINT64_MAX - digit) / 10)
        tooLong = true;
      else
        magnitude = magnitude * 10 + digit;
    }
  } else {
    addErrorWithCodeDescription(2, "No digits after initial minus");
    return false;
  }
  bool integer = true;
  if (!atEnd() && *c_ == '.') {
    integer = false;
    ++c_;
    if (atEnd() || !isDigit(*c_)) {
      addErrorWithCodeDescription(2, "No digits after decimal point");
      return false;
    }
    while (!atEnd() && isDigit(*c_)) ++c_;
  }
  if (!atEnd() && (*c_ == 'e' || *c_ == 'E')) {
    integer = false;
    ++c_;
    if (!atEnd() && (*c_ == '+' || *c_ == '-')) ++c_;
    if (atEnd() || !isDigit(*c_)) {
      addErrorWithCodeDescription(2, "No digits after exponent");
      return false;
    }
    while (!atEnd() && isDigit(*c_)) ++c_;
  }
  // Only integers up to INT64_MAX become int64; "-9223372036854775808" has a magnitude of
  // INT64_MAX + 1 and so becomes a decimal, and negating a value no larger than INT64_MAX cannot
  // overflow.
  if (integer && !tooLong && magnitude <= static_cast<uint64_t>(INT64_MAX)) {
    const auto signedValue = static_cast<int64_t>(magnitude);
    value = negative ? -signedValue : signedValue;
    return true;
  }
  // Fractions, exponents and integers too large for int64 are handed over as the whole scanned
  // text, sign included, such as "-1.5e3".
  auto decimal = JsonDecimal::fromText(std::string_view(start, static_cast<size_t>(c_ - start)));
  if (!decimal) {
    addErrorWithCodeDescription(2, "Failed creating decimal instance");
    return false;
  }
  value = std::move(*decimal);
  return true;
}

std::optional<JsonValue> JSONValue(std::string_view text) {
  SBJsonParser parser;
  auto value = parser.objectWithString(text);
  if (!value)
    core::log("-JSONValue failed. Error trace is: %s", describeErrorTrace(parser.errorTrace()).c_str());
  return value;
}

}  // namespace quilt
