// The JSON parser of the services' replies: strict JSON text to values. A document must be an object or
// an array; every failure answers nothing and leaves its reasons in the error trace (innermost first),
// with the codes and texts the services were written against:
//   2 numbers, 3 values and structure, 4 a lone fragment, 5 raw control characters in strings, 6 broken
//   \u escapes, 7 nesting deeper than maxDepth (512), 8 unknown escapes, 9 trailing commas, 10 text after
//   the document, 11 the end of the input, 12 no text (or text that is not UTF-8).
// A parser is reusable; each call starts afresh. Nothing is logged here.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "share/kit/json_base.h"
#include "share/kit/json_value.h"

namespace quilt {

class SBJsonParser : public SBJsonBase {
 public:
  // The text ends at its first zero byte, as a C string would.
  std::optional<JsonValue> objectWithString(std::string_view text);
  // The same, storing the last error of the trace when given a place for it.
  std::optional<JsonValue> objectWithStringError(std::string_view text, JsonError* error);

 private:
  bool scanValue(JsonValue& value);
  bool scanRestOfTrue(JsonValue& value);
  bool scanRestOfFalse(JsonValue& value);
  bool scanRestOfNull(JsonValue& value);
  bool scanRestOfArray(JsonValue& value);
  bool scanRestOfDictionary(JsonValue& value);
  bool scanRestOfString(std::string& value);
  bool scanNumber(JsonValue& value);
  bool scanUnicodeChar(std::string& out);
  bool scanHexQuad(unsigned& value);
  bool scanIsAtEnd();
  // After an element or member: a comma not followed by the closing character, or the closing character.
  bool scanSeparator(char close, const char* trailingComma, const char* missingComma);
  bool scanLiteral(std::string_view rest, const char* failure);
  void skipWhitespace();
  bool atEnd() const { return c_ >= end_; }

  // Drops what a container pushed onto a shared stack when the container is done (or failed).
  template <typename T>
  struct StackMark {
    explicit StackMark(std::vector<T>& s) : stack(s), base(s.size()) {}
    ~StackMark() { stack.resize(base); }
    std::vector<T>& stack;
    const size_t base;
  };

  const char* c_ = nullptr;
  const char* end_ = nullptr;
  std::vector<JsonValue> valueStack_;
  std::vector<JsonObject::Member> memberStack_;
};

// One call: the parsed value, or nothing with "-JSONValue failed. Error trace is: ..." logged.
std::optional<JsonValue> JSONValue(std::string_view text);

}  // namespace quilt
