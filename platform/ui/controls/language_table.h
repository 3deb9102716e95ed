#pragma once

#include <iterator>
#include <string_view>

namespace ui {

// The entry of a per-language table (entries with a `language` member, the strings folder's name) for
// `language`; a language the table does not hold gets its first entry, the English one.
template <class Table>
const auto& entryForLanguage(const Table& table, std::string_view language) {
  for (const auto& entry : table)
    if (entry.language == language) return entry;
  return *std::begin(table);
}

}  // namespace ui
