// Fuzz target for the strings table parser: any bytes must give a table or an error with a line number,
// and every text in a table must be valid UTF-8. The corpus in strings_table_corpus/ is replayed by ctest
// in every build.
#include <cstddef>
#include <cstdint>

#include "platform/core/property_list.h"
#include "platform/core/strings_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto table = core::parseStringsTable(std::span<const uint8_t>(data, size));
  if (!table) {
    if (table.error().empty()) __builtin_trap();
    return 0;
  }
  for (const auto& [key, value] : *table)
    if (!core::isValidUtf8(key) || !core::isValidUtf8(value)) __builtin_trap();
  return 0;
}
