// Fuzz target for the reader of Nominatim's JSON replies: any bytes give a real place or nothing, and a
// place read is read the same again. The corpus in nominatim_reply_corpus/ is replayed by ctest in every
// build.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "share/kit/nominatim_reply.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto place = quilt::readNominatimPlace(text);
  if (!place) return 0;
  fuzzCheck(media::isValidCoordinate(place->coordinate), "a place read lies on the earth");
  const auto again = quilt::readNominatimPlace(text);
  fuzzCheck(again && again->coordinate == place->coordinate && again->address == place->address,
            "reading is repeatable");
  return 0;
}
