/*
 * Decimals are read from JSON number text into a sign, significant digits and a power of ten, and
 * written back as plain text or as a double. Objects keep their members in a vector that is
 * searched from the front. The parser adopts an object's members unchecked and then calls
 * keepLastOfEachKey. Values answer typed queries from their variant.
 */
#include "share/kit/json_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

namespace quilt {

// --- decimal ---

std::optional<JsonDecimal> JsonDecimal::fromText(std::string_view text) {
  size_t at = 0;
  JsonDecimal result;
  bool negative = false;
  if (at < text.size() && text[at] == '-') {
    negative = true;
    ++at;
  }
  // Digits before and after the point share one string, and each fraction digit lowers the
  // exponent by one, so "12.5" gives "125" with exponent -1.
  std::string digits;
  int64_t exponent = 0;
  bool anyDigit = false;
  auto isDigit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  while (isDigit(at)) {
    digits.push_back(text[at++]);
    anyDigit = true;
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (!isDigit(at)) return std::nullopt;
    while (isDigit(at)) {
      digits.push_back(text[at++]);
      --exponent;
    }
  }
  // A digit before the point is required too, so ".5" is refused even though its fraction was
  // read.
  if (!anyDigit) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool exponentNegative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) exponentNegative = text[at++] == '-';
    if (!isDigit(at)) return std::nullopt;
    int64_t written = 0;
    while (isDigit(at)) {
      // The cap keeps the sum from overflowing on a long exponent; any capped value is already far
      // outside the range checked below.
      written = std::min<int64_t>(written * 10 + (text[at++] - '0'), int64_t{1} << 40);  // far out of range
    }
    exponent += exponentNegative ? -written : written;
  }
  if (at != text.size()) return std::nullopt;

  // Leading zeros say nothing; trailing zeros move into the exponent.
  const size_t first = digits.find_first_not_of('0');
  // This comes before the range check, so "-0" and "0e999" both give the default positive zero.
  if (first == std::string::npos) return JsonDecimal();  // zero, whatever its sign
  digits.erase(0, first);
  // Too many digits: round half up to the most the type holds.
  if (digits.size() > static_cast<size_t>(kMaxDigits)) {
    const size_t dropped = digits.size() - kMaxDigits;
    const bool roundUp = digits[kMaxDigits] >= '5';
    digits.resize(kMaxDigits);
    exponent += static_cast<int64_t>(dropped);
    if (roundUp) {
      size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      // Example: 39 nines keep 38 digits, and the carry turns them all to zeros and inserts a 1.
      // That makes 39 digits again, so one zero is popped and the exponent rises once more, giving
      // 10^39 after the zeros below are stripped.
      if (i == 0)
        digits.insert(digits.begin(), '1');
      else
        ++digits[i - 1];
      if (digits.size() > static_cast<size_t>(kMaxDigits)) {
        digits.pop_back();
        ++exponent;
      }
    }
  }
  // Example: "1.50e2" reaches here as "150" with exponent 0 and leaves as "15" with exponent 1.
  const size_t last = digits.find_last_not_of('0');
  exponent += static_cast<int64_t>(digits.size() - last - 1);
  digits.resize(last + 1);
  // The range is checked on the final exponent: "1000e125" becomes 1 with exponent 128 and is
  // refused, while "0.001e130" becomes 1 with exponent 127 and is kept.
  if (exponent < kMinExponent || exponent > kMaxExponent) return std::nullopt;
  result.negative_ = negative;
  result.digits_ = std::move(digits);
  result.exponent_ = static_cast<int>(exponent);
  return result;
}

std::string JsonDecimal::text() const {
  std::string out = negative_ ? "-" : "";
  const int length = static_cast<int>(digits_.size());
  if (exponent_ >= 0) {
    out += digits_;
    if (digits_ != "0") out.append(static_cast<size_t>(exponent_), '0');
  } else if (-exponent_ < length) {
    out += digits_.substr(0, static_cast<size_t>(length + exponent_));
    out += '.';
    out += digits_.substr(static_cast<size_t>(length + exponent_));
  } else {
    out += "0.";
    out.append(static_cast<size_t>(-exponent_ - length), '0');
    out += digits_;
  }
  return out;
}

double JsonDecimal::toDouble() const {
  // strtod converts the scientific form, such as "-15e1" for -150.
  const std::string scientific = (negative_ ? "-" : "") + digits_ + "e" + std::to_string(exponent_);
  return std::strtod(scientific.c_str(), nullptr);
}

// --- object ---

const JsonValue* JsonObject::find(std::string_view key) const {
  for (const Member& member : members_)
    if (member.first == key) return &member.second;
  return nullptr;
}

void JsonObject::set(std::string key, JsonValue value) {
  for (Member& member : members_) {
    if (member.first == key) {
      member.second = std::move(value);
      return;
    }
  }
  members_.emplace_back(std::move(key), std::move(value));
}

void JsonObject::adoptUnchecked(std::vector<Member> members) {
  members_ = std::move(members);
}

void JsonObject::keepLastOfEachKey() {
  const size_t count = members_.size();
  if (count < 2) return;
  // The first place of each key takes the key's last value; the later places go. Small objects (nearly
  // all of them) are checked pair by pair, which is cheaper than hashing their keys.
  std::vector<bool> drop;
  // drop is allocated only at the first duplicate, so an object without repeated keys never
  // allocates it.
  auto dropLater = [&](size_t first, size_t later) {
    members_[first].second = std::move(members_[later].second);
    if (drop.empty()) drop.assign(count, false);
    drop[later] = true;
  };
  if (count <= 16) {
    for (size_t later = 1; later < count; ++later) {
      for (size_t first = 0; first < later; ++first) {
        // The lowest matching index is the key's first place, so every later copy moves its value
        // there and the last copy's value is what stays.
        if ((drop.empty() || !drop[first]) && members_[first].first == members_[later].first) {
          dropLater(first, later);
          break;
        }
      }
    }
  } else {
    std::unordered_map<std::string_view, size_t> firstPlace;
    firstPlace.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      const auto [it, added] = firstPlace.emplace(members_[i].first, i);
      if (!added) dropLater(it->second, i);
    }
  }
  if (drop.empty()) return;
  // Survivors keep their order: keys a, b, a with values 1, 2, 3 become a:3, b:2.
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    if (drop[i]) continue;
    if (kept != i) members_[kept] = std::move(members_[i]);
    ++kept;
  }
  members_.resize(kept);
}

// --- value ---

std::optional<bool> JsonValue::asBool() const {
  if (const bool* b = std::get_if<bool>(&v_)) return *b;
  return std::nullopt;
}

std::optional<int64_t> JsonValue::asInteger() const {
  if (const int64_t* i = std::get_if<int64_t>(&v_)) return *i;
  return std::nullopt;
}

std::optional<double> JsonValue::asReal() const {
  if (const double* d = std::get_if<double>(&v_)) return *d;
  return std::nullopt;
}

std::optional<double> JsonValue::asNumber() const {
  // Integers and decimals are converted; a real comes back as is, and any other type gives
  // nothing.
  if (const int64_t* i = std::get_if<int64_t>(&v_)) return static_cast<double>(*i);
  if (const JsonDecimal* d = std::get_if<JsonDecimal>(&v_)) return d->toDouble();
  return asReal();
}

std::optional<std::string> JsonValue::asText() const {
  if (const std::string* s = asString()) return *s;
  if (const int64_t* i = std::get_if<int64_t>(&v_)) return std::to_string(*i);
  if (const JsonDecimal* d = asDecimal()) return d->text();
  // This gives the shortest text that reads back as the same double; NaN and the infinities give
  // nothing.
  if (const double* r = std::get_if<double>(&v_)) {
    if (!std::isfinite(*r)) return std::nullopt;
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, *r);
    return std::string(buffer, written.ptr);
  }
  return std::nullopt;
}

const JsonValue* JsonValue::find(std::string_view key) const {
  const JsonObject* object = asObject();
  return object ? object->find(key) : nullptr;
}

}  // namespace quilt
