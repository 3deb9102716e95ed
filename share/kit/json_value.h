// JSON values: what the parser gives and the writer takes. Objects keep their members in order (a key
// given twice keeps its last value); numbers are 64-bit integers or exact decimals (the parser gives
// only those); the writer also takes reals and proxies (objects that stand for a JSON value).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quilt {

// A decimal number held exactly: sign, significant digits and a power of ten. Up to 38 significant
// digits (more are rounded) and exponents from -128 to 127, as the services' numbers need.
class JsonDecimal {
 public:
  static constexpr int kMaxDigits = 38;
  static constexpr int kMinExponent = -128;
  static constexpr int kMaxExponent = 127;

  // The text of a JSON number; nothing when it is not one or the value is out of range.
  static std::optional<JsonDecimal> fromText(std::string_view text);

  // Plain notation ("-12.5", "12345678901234567890", "0.001"), as the value's text.
  std::string text() const;
  double toDouble() const;

  bool isNegative() const { return negative_; }
  const std::string& digits() const { return digits_; }  // no leading or trailing zeros; "0" for zero
  int exponent() const { return exponent_; }

  friend bool operator==(const JsonDecimal&, const JsonDecimal&) = default;

 private:
  bool negative_ = false;
  std::string digits_ = "0";
  int exponent_ = 0;
};

struct JsonNull {
  friend bool operator==(JsonNull, JsonNull) { return true; }
};

class JsonValue;
class JsonProxy;
using JsonArray = std::vector<JsonValue>;

class JsonObject {
 public:
  using Member = std::pair<std::string, JsonValue>;

  const JsonValue* find(std::string_view key) const;
  // Replaces the key's value, or adds the key at the end.
  void set(std::string key, JsonValue value);
  // These need JsonValue complete, so they are defined after it.
  size_t size() const;
  bool empty() const;
  std::vector<Member>::const_iterator begin() const;
  std::vector<Member>::const_iterator end() const;

  friend bool operator==(const JsonObject& a, const JsonObject& b);

 private:
  friend class SBJsonParser;
  // The parser hands over all members at once without looking for their keys, then settles duplicates.
  void adoptUnchecked(std::vector<Member> members);
  void keepLastOfEachKey();

  std::vector<Member> members_;
};

class JsonValue {
 public:
  enum class Type { Null, Bool, Integer, Decimal, Real, String, Array, Object, Proxy };

  JsonValue() = default;
  JsonValue(JsonNull) {}
  JsonValue(bool b) : v_(b) {}
  JsonValue(int i) : v_(static_cast<int64_t>(i)) {}
  JsonValue(int64_t i) : v_(i) {}
  JsonValue(JsonDecimal d) : v_(std::move(d)) {}
  JsonValue(double d) : v_(d) {}
  JsonValue(const char* s) : v_(std::string(s)) {}
  JsonValue(std::string s) : v_(std::move(s)) {}
  JsonValue(JsonArray a) : v_(std::move(a)) {}
  JsonValue(JsonObject o) : v_(std::move(o)) {}
  JsonValue(std::shared_ptr<const JsonProxy> p) : v_(std::move(p)) {}

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNull() const { return type() == Type::Null; }
  std::optional<bool> asBool() const;
  std::optional<int64_t> asInteger() const;
  const JsonDecimal* asDecimal() const { return std::get_if<JsonDecimal>(&v_); }
  // Any number (integer, decimal or real) as a real.
  std::optional<double> asNumber() const;
  const std::string* asString() const { return std::get_if<std::string>(&v_); }
  const JsonArray* asArray() const { return std::get_if<JsonArray>(&v_); }
  const JsonObject* asObject() const { return std::get_if<JsonObject>(&v_); }
  const std::shared_ptr<const JsonProxy>* asProxy() const {
    return std::get_if<std::shared_ptr<const JsonProxy>>(&v_);
  }
  std::optional<double> asReal() const;
  // A string, or a number written as its plain text ("12345678901234567890", "-1.5"): how the services'
  // ids read whether a reply sends them as numbers or as strings. Nothing for other values.
  std::optional<std::string> asText() const;

  // A member of an object value; null when this is not an object or has no such key.
  const JsonValue* find(std::string_view key) const;

  friend bool operator==(const JsonValue&, const JsonValue&) = default;

 private:
  std::variant<JsonNull, bool, int64_t, JsonDecimal, double, std::string, JsonArray, JsonObject,
               std::shared_ptr<const JsonProxy>>
      v_;
};

inline size_t JsonObject::size() const {
  return members_.size();
}
inline bool JsonObject::empty() const {
  return members_.empty();
}
inline std::vector<JsonObject::Member>::const_iterator JsonObject::begin() const {
  return members_.begin();
}
inline std::vector<JsonObject::Member>::const_iterator JsonObject::end() const {
  return members_.end();
}
inline bool operator==(const JsonObject& a, const JsonObject& b) {
  return a.members_ == b.members_;
}

// An object of the caller's that the writer writes as the value it stands for.
class JsonProxy {
 public:
  virtual ~JsonProxy() = default;
  virtual JsonValue proxyForJson() const = 0;
};

}  // namespace quilt
