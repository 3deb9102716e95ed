// Strings tables: the localized texts of one language, read from a ".strings" file.
//
// The file is a list of entries  "key" = "value";  with /* block */ and // line comments between them.
// Inside the quotes \" \\ \n \t \r and \Uxxxx (four hex digits; a surrogate pair for characters beyond
// U+FFFF) are understood; a string may run over several lines. The file is UTF-8 (a byte order mark is
// allowed) or UTF-16 with a byte order mark. A later entry for the same key replaces an earlier one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

#include <tl/expected.hpp>

namespace core {

using StringsTable = std::unordered_map<std::string, std::string>;

// Fails with "line N: <what is wrong>" for any text that is not a well-formed table.
[[nodiscard]] tl::expected<StringsTable, std::string> parseStringsTable(std::span<const uint8_t> bytes);

}  // namespace core
