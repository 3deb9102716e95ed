/*
 * Each getter reads its user-default key and falls back to a fixed value when the key is absent or
 * its value is unusable.
 */
#include "wifi/wifi_settings.h"

#include "platform/core/user_defaults.h"

namespace quilt {

uint16_t wifiServerPort() {
  const auto stored = core::UserDefaults::standard().getInteger(kWiFiServerPortSetting);
  // Values below 0 or above 65535 fall back to 8080; 0 is accepted as stored.
  return stored && *stored >= 0 && *stored <= 65535 ? static_cast<uint16_t>(*stored) : 8080;
}

uint64_t wifiUploadLimitBytes() {
  const auto stored = core::UserDefaults::standard().getInteger(kWiFiUploadLimitSetting);
  // Zero or negative values fall back to 30 << 20 = 31,457,280 bytes.
  return stored && *stored > 0 ? static_cast<uint64_t>(*stored) : uint64_t{30} << 20;
}

std::string wifiSupportPage() {
  const auto stored = core::UserDefaults::standard().getString(kWiFiSupportPageSetting);
  // An empty stored string counts as absent.
  return stored && !stored->empty() ? *stored : "https://quiltorama.example.com/support";
}

double wifiRequestTimeout() {
  const auto stored = core::UserDefaults::standard().getDouble(kWiFiRequestTimeoutSetting);
  // Zero or negative timeouts fall back to 30 seconds.
  return stored && *stored > 0 ? *stored : 30.0;
}

}  // namespace quilt
