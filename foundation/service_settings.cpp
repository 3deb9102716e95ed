#include "foundation/service_settings.h"

#include <map>

#include "foundation/service_endpoints.h"
#include "platform/core/user_defaults.h"

namespace quilt {

namespace {

std::map<std::string, std::string> generalTextDefaults() {
  return {
      {kShareDatabaseKeySetting, "4826C93TWINEBELL"},
      {kShareStringKeySetting, "7305518240963187"},
      {kReachabilityHostSetting, "www.example.com"},
      {kMapGeocoderURLSetting, "https://nominatim.openstreetmap.org"},
      {kMapGeocoderFormatSetting, "jsonv2"},
      {kMapTileURLSetting, "https://tile.openstreetmap.org/{z}/{x}/{y}.png"},
      {kMapTileAttributionSetting, "\u00A9 OpenStreetMap contributors"},
      {kMapUserAgentSetting, "Quiltorama/1.0 (photo-collage application for the Linux desktop)"},
  };
}

// The general settings, then every service's endpoints and credentials.
const std::map<std::string, std::string>& textDefaults() {
  static const std::map<std::string, std::string> defaults = [] {
    std::map<std::string, std::string> all = generalTextDefaults();
    for (const ServiceSettingEntry& entry : serviceEndpointSettings())
      all.emplace(entry.key, entry.defaultValue);
    return all;
  }();
  return defaults;
}

const std::map<std::string, double>& numberDefaults() {
  static const std::map<std::string, double> defaults = {
      {kWebSignInTimeoutSetting, 300},
      {kMapLookupTimeoutSetting, 15},
  };
  return defaults;
}

}  // namespace

std::string serviceSetting(const std::string& key) {
  if (auto stored = core::UserDefaults::standard().getString(key)) return *stored;
  const auto& defaults = textDefaults();
  const auto it = defaults.find(key);
  return it == defaults.end() ? std::string() : it->second;
}

double serviceNumberSetting(const std::string& key) {
  if (auto stored = core::UserDefaults::standard().getDouble(key)) return *stored;
  const auto& defaults = numberDefaults();
  const auto it = defaults.find(key);
  return it == defaults.end() ? 0 : it->second;
}

}  // namespace quilt
