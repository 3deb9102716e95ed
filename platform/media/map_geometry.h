// Places on the earth and the square tiles of a web map: coordinates in degrees, regions (a centre and a
// span), and the spherical Mercator projection onto "world points" at a zoom level, where the whole world
// is 256 x 2^zoom points wide and tile (x, y) covers 256 x 256 of them.
#pragma once

#include <optional>
#include <string_view>

#include "platform/graphics/geometry.h"

namespace media {

struct GeoCoordinate {
  double latitude = 0;
  double longitude = 0;
  bool operator==(const GeoCoordinate&) const = default;
};

struct CoordinateSpan {
  double latitudeDelta = 0;
  double longitudeDelta = 0;
};

struct CoordinateRegion {
  GeoCoordinate center;
  CoordinateSpan span;
};

inline constexpr double kTileSize = 256;
inline constexpr int kMinZoom = 0;
inline constexpr int kMaxZoom = 19;
// The projection stops short of the poles.
inline constexpr double kMaxLatitude = 85.05112878;

// Whether the coordinate is a real place (finite, latitude within ±90, longitude within ±180).
bool isValidCoordinate(const GeoCoordinate& coordinate);

// A decimal number of degrees ("48.5", "-0.25", "+2"; spaces around it allowed), or nothing.
std::optional<double> parseDegrees(std::string_view text);
// "latitude,longitude" in decimal degrees, or nothing when it is not a real place.
std::optional<GeoCoordinate> parseCoordinate(std::string_view text);

gfx::Point worldPoint(const GeoCoordinate& coordinate, int zoom);
GeoCoordinate coordinateAtWorldPoint(gfx::Point point, int zoom);

// The largest zoom level at which the region's spans fit into a view of the size.
int zoomForRegion(const CoordinateRegion& region, gfx::Size viewSize);

}  // namespace media
