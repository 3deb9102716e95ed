// Turning archived enumeration names back into numbers, and numbers into names.
//
// A name table is a fixed array of string constants (foundation/enum_names.h). Lookups test the entries in
// order from index 0 and the first equal entry wins, so a table holding a name twice maps both positions
// to the first. A missing name (std::nullopt, the absent value of an archive) equals no entry.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quilt {

using NameTable = std::span<const char* const>;

// Index of the first of the first `count` entries equal to `name`; -1 when none is, after logging
// "nameToIndex <name> of <count> failed". A count beyond the table is cut to the table's size, so an
// unknown name never reads past the table.
int indexOfName(std::optional<std::string_view> name, NameTable table, int count);
// The same over the whole table.
int indexOfName(std::optional<std::string_view> name, NameTable table);

// The same lookups without the log line.
int indexOfNameQuiet(std::optional<std::string_view> name, NameTable table, int count);
int indexOfNameQuiet(std::optional<std::string_view> name, NameTable table);

// Index of the first string equal to `string`, or -1; no log.
int indexOfString(std::string_view string, std::span<const std::string> strings);

// The name stored for `index`, or nullptr when the index lies outside the table (for instance the -1 that
// an unknown name read back as): such a value has no name and callers write none.
const char* nameAtIndex(NameTable table, int index);

}  // namespace quilt
