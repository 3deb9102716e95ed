// Settings of the web services that the settings screen does not show: the account-store cipher keys,
// the host the connection test asks about, the sign-in time-out, the map's services, and every web
// service's endpoints and built-in credentials (service_endpoints.h). Each has a built-in default; a value
// stored in the user defaults under the same key wins, which is how tests point the services at loopback
// fakes.
#pragma once

#include <string>

#include "foundation/service_endpoints.h"

namespace quilt {

// The key of the account store's cipher: its first 16 UTF-8 bytes are the AES key.
inline constexpr const char* kShareDatabaseKeySetting = "ShareDatabaseKey";
// The key of StringEncryption's own text cipher (EncryptString / DecryptString).
inline constexpr const char* kShareStringKeySetting = "ShareStringKey";
// The public web host whose reachability decides whether the older services go online.
inline constexpr const char* kReachabilityHostSetting = "ShareReachabilityHost";
// Seconds a sign-in in the browser may take before the sign-in panel gives up.
inline constexpr const char* kWebSignInTimeoutSetting = "ShareWebSignInTimeout";
// The map's tile URL templates ("{z}", "{x}", "{y}") per style; empty: the map draws an offline grid. The
// standard style's tiles are OpenStreetMap's by default; it serves no satellite pictures, so the other two
// styles have no default.
inline constexpr const char* kMapTileURLSetting = "MapTileURL";
inline constexpr const char* kMapSatelliteTileURLSetting = "MapSatelliteTileURL";
inline constexpr const char* kMapHybridTileURLSetting = "MapHybridTileURL";
// The attribution each style's tile provider asks for, shown on the map and kept in its snapshots.
inline constexpr const char* kMapTileAttributionSetting = "MapTileAttribution";
inline constexpr const char* kMapSatelliteTileAttributionSetting = "MapSatelliteTileAttribution";
inline constexpr const char* kMapHybridTileAttributionSetting = "MapHybridTileAttribution";
// The User-Agent the map's tile and geocoder requests carry: the public services ask applications to
// name themselves.
inline constexpr const char* kMapUserAgentSetting = "MapUserAgent";
// The geocoding service's endpoint (scheme, host and any path before the look-ups' own) that address
// look-ups go to, and how it is asked: "jsonv2" (Nominatim's /search and /reverse) or "csv" (/maps/geo).
inline constexpr const char* kMapGeocoderURLSetting = "MapGeocoderURL";
inline constexpr const char* kMapGeocoderFormatSetting = "MapGeocoderFormat";
// Seconds a geocoder look-up may take to connect or stand still.
inline constexpr const char* kMapLookupTimeoutSetting = "MapLookupTimeout";
// Where the user is, as "latitude,longitude" in degrees; empty: the location is unknown.
inline constexpr const char* kMapLocationSetting = "MapLocation";

// The stored text of the setting, or its default; an empty string for a key that has neither.
std::string serviceSetting(const std::string& key);
// The stored number of the setting, or its default; 0 for a key that has neither.
double serviceNumberSetting(const std::string& key);

}  // namespace quilt
