// A dynamically typed value: the payload of notifications, user defaults, property lists and archives.
//
// Value is null, bool, integer, real, string, data, date, array or dictionary. Accessors that ask for the
// wrong type answer an empty result rather than converting, so readers can tell a missing key from a
// mistyped one.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace core {

class Value;
using Array = std::vector<Value>;
using Dictionary = std::map<std::string, Value>;
using Data = std::vector<uint8_t>;

// A point in time as seconds since 2001-01-01 00:00:00 UTC (the reference date property lists use).
struct Date {
  double secondsSinceReferenceDate = 0;
  friend bool operator==(const Date&, const Date&) = default;
};

class Value {
 public:
  enum class Type { Null, Bool, Integer, Real, String, Data, Date, Array, Dictionary };

  Value() = default;
  Value(bool b) : v_(b) {}
  Value(int i) : v_(static_cast<int64_t>(i)) {}
  Value(int64_t i) : v_(i) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(Data d) : v_(std::move(d)) {}
  Value(Date d) : v_(d) {}
  Value(Array a) : v_(std::move(a)) {}
  Value(Dictionary d) : v_(std::move(d)) {}

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNull() const { return type() == Type::Null; }

  std::optional<bool> asBool() const { return get<bool>(); }
  std::optional<int64_t> asInteger() const { return get<int64_t>(); }
  // Integers widen to reals; nothing else converts.
  std::optional<double> asReal() const {
    if (auto i = get<int64_t>()) return static_cast<double>(*i);
    return get<double>();
  }
  const std::string* asString() const { return std::get_if<std::string>(&v_); }
  const Data* asData() const { return std::get_if<Data>(&v_); }
  std::optional<Date> asDate() const { return get<Date>(); }
  const Array* asArray() const { return std::get_if<Array>(&v_); }
  const Dictionary* asDictionary() const { return std::get_if<Dictionary>(&v_); }
  Array* asArray() { return std::get_if<Array>(&v_); }
  Dictionary* asDictionary() { return std::get_if<Dictionary>(&v_); }

  // Member of a dictionary value; nullptr when this is not a dictionary or the key is absent.
  const Value* find(const std::string& key) const {
    const Dictionary* d = asDictionary();
    if (!d) return nullptr;
    auto it = d->find(key);
    return it == d->end() ? nullptr : &it->second;
  }

  friend bool operator==(const Value&, const Value&) = default;

 private:
  template <typename T>
  std::optional<T> get() const {
    if (const T* p = std::get_if<T>(&v_)) return *p;
    return std::nullopt;
  }
  std::variant<std::monostate, bool, int64_t, double, std::string, Data, Date, Array, Dictionary> v_;
};

}  // namespace core
