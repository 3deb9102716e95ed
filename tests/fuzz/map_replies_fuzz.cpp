// Fuzz target for what the map reads from its servers: the comma-separated geocoder's reply, and the tile
// server's caching headers (Cache-Control, Expires, Date), one "Name: value" per line of the input. Any
// bytes must give a place on the earth whose address stands on the reply's first line, a lifetime that is
// a real number of seconds not below zero, and dates only from well-formed HTTP dates. The corpus in
// map_replies_corpus/ is replayed by ctest in every build.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/media/geocoder.h"
#include "platform/media/map_geometry.h"
#include "platform/media/tile_cache.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto place = media::parseGeocoderReply(text)) {
    fuzzCheck(media::isValidCoordinate(place->coordinate), "a place lies on the earth");
    fuzzCheck(place->address.size() <= size && place->address.find('\n') == std::string::npos,
              "the address stands on the reply's line");
  }
  net::HttpHeaders headers;
  for (std::string_view rest = text; !rest.empty();) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (const auto date = media::parseHttpDate(line))
      fuzzCheck(std::isfinite(*date) && line.size() >= 29, "a date only from a whole HTTP date");
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos)
      headers.emplace_back(std::string(line.substr(0, colon)), std::string(line.substr(colon + 1)));
  }
  if (const auto lifetime = media::freshnessLifetime(headers))
    fuzzCheck(std::isfinite(*lifetime) && *lifetime >= 0, "a lifetime is real seconds, never below zero");
  return 0;
}
