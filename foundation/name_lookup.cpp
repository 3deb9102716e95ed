/*
 * Linear lookups over name tables and string lists. The logging variants wrap the quiet ones, and
 * the whole-table overloads pass the table size as the count.
 */
#include "foundation/name_lookup.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace quilt {

int indexOfNameQuiet(std::optional<std::string_view> name, NameTable table, int count) {
  if (!name) return -1;
  // Clamping keeps a negative count at 0, so nothing matches, and cuts a count past the end to the
  // table size: count 9 on a 5-entry table tests 5 entries.
  const int limit = std::clamp(count, 0, static_cast<int>(table.size()));
  for (int i = 0; i < limit; ++i) {
    // Null entries are skipped, so a gap in a table never matches.
    if (table[i] != nullptr && *name == table[i]) return i;
  }
  return -1;
}

int indexOfNameQuiet(std::optional<std::string_view> name, NameTable table) {
  return indexOfNameQuiet(name, table, static_cast<int>(table.size()));
}

int indexOfName(std::optional<std::string_view> name, NameTable table, int count) {
  const int index = indexOfNameQuiet(name, table, count);
  if (index < 0) {
    // An absent name is logged as "(null)".
    const std::string shown = name ? std::string(*name) : std::string("(null)");
    core::log("nameToIndex %s of %d failed", shown.c_str(), count);
  }
  return index;
}

int indexOfName(std::optional<std::string_view> name, NameTable table) {
  return indexOfName(name, table, static_cast<int>(table.size()));
}

int indexOfString(std::string_view string, std::span<const std::string> strings) {
  for (size_t i = 0; i < strings.size(); ++i) {
    if (strings[i] == string) return static_cast<int>(i);
  }
  return -1;
}

const char* nameAtIndex(NameTable table, int index) {
  // Negative indexes are rejected first, so the unsigned cast is applied only to values that are
  // not negative.
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return nullptr;
  return table[index];
}

}  // namespace quilt
