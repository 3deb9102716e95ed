// The replies of a Nominatim geocoder in its "jsonv2" format: a search answers an array of places, best
// first ("[]" when nothing is found); a reverse look-up answers one place, or an object whose "error"
// says that nothing is there. A place has "lat" and "lon" (decimal degrees, sent as strings) and
// "display_name". Anything else (malformed JSON, other shapes, numbers that are no degrees or lie off the
// earth) names no place.
#pragma once

#include <optional>
#include <string_view>

#include "platform/media/geocoder.h"

namespace quilt {

std::optional<media::Placemark> readNominatimPlace(std::string_view reply);

}  // namespace quilt
