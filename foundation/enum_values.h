// The machinery behind the application's enumeration types (foundation/enum_names.h): their count, every
// value in order, tables indexed by value, and the conversions to and from the stored forms.
//
// An enumeration type opts in with an EnumTraits specialisation that names its archive name table
// (kNames), its count (kCount), or both. Its values run from 0 to the count less one, in table order.
// Code passes the enumeration type around; only the archive and settings edges turn a value into its
// stored integer or name and back, through the functions here.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/name_lookup.h"

namespace quilt {

template <typename E>
struct EnumTraits;

template <typename E>
concept CountedEnum = std::is_enum_v<E> &&(
    requires { EnumTraits<E>::kCount; } || requires { EnumTraits<E>::kNames; });

template <typename E>
concept NamedEnum = CountedEnum<E> && requires {
  { EnumTraits<E>::kNames } -> std::convertible_to<NameTable>;
};

// Number of values of the enumeration.
template <CountedEnum E>
constexpr int enumCount() {
  if constexpr (requires { EnumTraits<E>::kCount; })
    return EnumTraits<E>::kCount;
  else
    return static_cast<int>(EnumTraits<E>::kNames.size());
}

// The integer a value stands for: its stored number and its position in the enumeration's tables.
template <CountedEnum E>
constexpr int enumIndex(E value) {
  return static_cast<int>(static_cast<std::underlying_type_t<E>>(value));
}

// Whether the value is one of the enumeration's values (a value cast from an arbitrary number may not be).
template <CountedEnum E>
constexpr bool isEnumValue(E value) {
  return enumIndex(value) >= 0 && enumIndex(value) < enumCount<E>();
}

// The value a stored integer stands for; nothing for an integer outside the enumeration.
template <CountedEnum E>
constexpr std::optional<E> enumFromIndex(long long index) {
  if (index < 0 || index >= enumCount<E>()) return std::nullopt;
  return static_cast<E>(index);
}

// Every value in order, for pickers, tests and tables.
template <CountedEnum E>
constexpr std::array<E, enumCount<E>()> allEnumValues() {
  std::array<E, enumCount<E>()> values{};
  for (int i = 0; i < enumCount<E>(); ++i) values[static_cast<size_t>(i)] = static_cast<E>(i);
  return values;
}

// A table with one entry per value of E, indexed by the value. Built from exactly one entry per value
// (or default-constructed); indexing with a value outside the enumeration is a programming error
// (std::out_of_range).
template <CountedEnum E, typename T>
class EnumArray {
 public:
  static constexpr size_t kSize = static_cast<size_t>(enumCount<E>());

  constexpr EnumArray() = default;
  template <typename... Entries>
  requires(sizeof...(Entries) == kSize &&
           (std::convertible_to<Entries, T> && ...)) constexpr EnumArray(Entries... entries)
      : entries_{static_cast<T>(entries)...} {}

  constexpr const T& operator[](E value) const { return entries_.at(position(value)); }
  constexpr T& operator[](E value) { return entries_.at(position(value)); }

  constexpr size_t size() const { return kSize; }
  constexpr auto begin() const { return entries_.begin(); }
  constexpr auto end() const { return entries_.end(); }
  // The entries in value order, for code that works on plain tables (name lookups).
  constexpr operator std::span<const T>() const { return entries_; }

 private:
  static constexpr size_t position(E value) {
    if (!isEnumValue(value)) throw std::out_of_range("EnumArray: a value outside the enumeration");
    return static_cast<size_t>(enumIndex(value));
  }

  std::array<T, kSize> entries_{};
};

// ---- Names (the archive and settings edges) ----

// The name a value is stored under; nullptr for a value outside the enumeration, which has none.
template <NamedEnum E>
const char* enumName(E value) {
  return nameAtIndex(EnumTraits<E>::kNames, enumIndex(value));
}

// The value stored under `name` (the first entry of that name); nothing for a missing or unknown name,
// after the lookup's log line ("nameToIndex <name> of <count> failed").
template <NamedEnum E>
std::optional<E> enumFromName(std::optional<std::string_view> name) {
  return enumFromIndex<E>(indexOfName(name, EnumTraits<E>::kNames));
}
// The same without the log line.
template <NamedEnum E>
std::optional<E> enumFromNameQuiet(std::optional<std::string_view> name) {
  return enumFromIndex<E>(indexOfNameQuiet(name, EnumTraits<E>::kNames));
}

}  // namespace quilt
