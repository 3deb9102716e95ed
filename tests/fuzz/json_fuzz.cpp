// Fuzz target for the JSON parser: any bytes must give a document or a trace whose last error has a
// known code, and a document must write back to text that reads back as the same document and writes the
// same again. The corpus in json_corpus/ is replayed by ctest in every build.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "share/kit/json_parser.h"
#include "share/kit/json_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quilt::SBJsonParser parser;
  const auto value = parser.objectWithString(text);
  if (!value) {
    if (parser.errorTrace().empty()) __builtin_trap();
    const unsigned code = parser.errorTrace().back().code;
    if (code < 2 || code > 12) __builtin_trap();
    return 0;
  }
  if (!parser.errorTrace().empty()) __builtin_trap();
  quilt::SBJsonWriter writer;
  writer.setHumanReadable(size % 2 == 0);
  const auto written = writer.stringWithObject(*value);
  if (!written) __builtin_trap();
  // The written text reads back to the same value (numbers of the same kind too) and the same text.
  const auto again = parser.objectWithString(*written);
  if (!again || !(*again == *value) || writer.stringWithObject(*again) != written) __builtin_trap();
  return 0;
}
