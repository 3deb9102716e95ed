// Settings of the Wi-Fi transfer that the settings screen does not show. Each has a default; a value
// stored in the user defaults under the same key wins (tests use a free port and small limits).
#pragma once

#include <cstdint>
#include <string>

namespace quilt {

// The port both Wi-Fi panels serve on (8080).
inline constexpr const char* kWiFiServerPortSetting = "WiFiServerPort";
// The largest photo an upload may carry, in bytes (30 MB).
inline constexpr const char* kWiFiUploadLimitSetting = "WiFiUploadLimitBytes";
// Seconds a request may take to arrive and an idle connection is kept (30).
inline constexpr const char* kWiFiRequestTimeoutSetting = "WiFiRequestTimeout";

// The product's support page the Wi-Fi pages link to.
inline constexpr const char* kWiFiSupportPageSetting = "WiFiSupportPage";

uint16_t wifiServerPort();
std::string wifiSupportPage();
uint64_t wifiUploadLimitBytes();
double wifiRequestTimeout();

}  // namespace quilt
