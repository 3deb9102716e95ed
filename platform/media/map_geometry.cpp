/*
 * Parses and checks coordinates in degrees, and projects them onto spherical Mercator world points
 * and back. worldPoint and coordinateAtWorldPoint are inverses at the same zoom (within the
 * clamped latitudes), and both are scaled by worldSize. zoomForRegion uses worldPoint to search
 * the zoom levels for one at which a region fits a view.
 */
#include "platform/media/map_geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace media {

namespace {

double worldSize(int zoom) {
  return kTileSize * std::ldexp(1.0, zoom);
}

}  // namespace

bool isValidCoordinate(const GeoCoordinate& c) {
  return std::isfinite(c.latitude) && std::isfinite(c.longitude) && std::abs(c.latitude) <= 90 &&
         std::abs(c.longitude) <= 180;
}

std::optional<double> parseDegrees(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  // from_chars accepts a minus sign but not a plus, so one leading plus is removed here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // The fixed format refuses exponents such as "1e3", and the end test refuses trailing text such
  // as "12abc"; whitespace-only input ends up empty and is refused too.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<GeoCoordinate> parseCoordinate(std::string_view text) {
  // The text is split at the first comma, so "1,2,3" leaves "2,3" for the longitude, which
  // parseDegrees refuses.
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto latitude = parseDegrees(text.substr(0, comma)), longitude = parseDegrees(text.substr(comma + 1));
  if (!latitude || !longitude) return std::nullopt;
  const GeoCoordinate coordinate{*latitude, *longitude};
  if (!isValidCoordinate(coordinate)) return std::nullopt;
  return coordinate;
}

gfx::Point worldPoint(const GeoCoordinate& coordinate, int zoom) {
  const double size = worldSize(zoom);
  // Clamping keeps tan finite at the poles; a latitude beyond the limit lands on the top or bottom
  // edge of the world.
  const double latitude =
      std::clamp(coordinate.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
  const double x = (coordinate.longitude + 180) / 360 * size;
  const double y = (1 - std::asinh(std::tan(latitude)) / std::numbers::pi) / 2 * size;
  return {x, y};
}

GeoCoordinate coordinateAtWorldPoint(gfx::Point point, int zoom) {
  const double size = worldSize(zoom);
  const double longitude = point.x / size * 360 - 180;
  const double latitude =
      std::atan(std::sinh(std::numbers::pi * (1 - 2 * point.y / size))) * 180 / std::numbers::pi;
  return {latitude, longitude};
}

int zoomForRegion(const CoordinateRegion& region, gfx::Size viewSize) {
  // Counts down from kMaxZoom and returns the first level at which both spans fit; zoom 0 is never
  // tested and is the fallback. Example: a 360° longitude span in a 400-point-wide view is 1024
  // points wide at zoom 2 and 512 at zoom 1, so neither fits and 0 is returned.
  for (int zoom = kMaxZoom; zoom > kMinZoom; --zoom) {
    const GeoCoordinate& c = region.center;
    const gfx::Point low = worldPoint({c.latitude - region.span.latitudeDelta / 2, c.longitude}, zoom);
    const gfx::Point high = worldPoint({c.latitude + region.span.latitudeDelta / 2, c.longitude}, zoom);
    const double width = region.span.longitudeDelta / 360 * worldSize(zoom);
    if (width <= viewSize.width && std::abs(low.y - high.y) <= viewSize.height) return zoom;
  }
  return kMinZoom;
}

}  // namespace media
