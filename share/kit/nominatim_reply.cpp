#include "share/kit/nominatim_reply.h"

#include "share/kit/json_parser.h"

namespace quilt {

namespace {

// Degrees as Nominatim sends them (a string of a decimal number), or as a JSON number.
std::optional<double> degreesOf(const JsonValue* value) {
  if (!value) return std::nullopt;
  if (const std::string* text = value->asString()) return media::parseDegrees(*text);
  return value->asNumber();
}

}  // namespace

std::optional<media::Placemark> readNominatimPlace(std::string_view reply) {
  SBJsonParser parser;
  const auto document = parser.objectWithString(reply);
  if (!document) return std::nullopt;
  const JsonValue* place = &*document;
  if (const JsonArray* places = document->asArray()) {
    if (places->empty()) return std::nullopt;
    place = &places->front();
  }
  if (!place->asObject() || place->find("error")) return std::nullopt;
  const auto latitude = degreesOf(place->find("lat")), longitude = degreesOf(place->find("lon"));
  if (!latitude || !longitude) return std::nullopt;
  media::Placemark placemark{{*latitude, *longitude}, {}};
  if (!media::isValidCoordinate(placemark.coordinate)) return std::nullopt;
  if (const JsonValue* name = place->find("display_name"); name && name->asString())
    placemark.address = *name->asString();
  return placemark;
}

}  // namespace quilt
