// Questions about the device the application plays (asked anew at every call), the memory log line and
// a blocking sleep for worker threads.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quilt {

bool isRetina();     // the screen has scale 2
bool isPad();        // never: the application plays a phone
bool isTallPhone();  // a scale-2 phone screen 568 points tall

// The version of the phone system this platform stands in for. The application's code takes the
// newest of its version-dependent paths on it.
inline constexpr const char* kSystemVersion = "6.1";
// Whether the system version is at least `version`, comparing the components as numbers ("10.0" is
// above "9.1").
bool isSystemVersionAtLeast(const std::string& version);

// Whether a camera can take pictures. The camera service installs the answer at start-up; until then,
// and in tests that install none, there is no camera.
void setCameraAvailabilityCheck(std::function<bool()> check);
bool isCameraAvailable();
// A camera is available and the system is at least "3.1".
bool canUseCamera();

// Every font name the text layer offers, family by family.
std::vector<std::string> allFontNames();

// Logs the memory figures: "<tag>> free: ... used: ... total: ..." (without the tag part for none).
void logMemoryUsage(const std::optional<std::string>& tag);

// Blocks the calling (worker) thread for the interval; negative or non-finite intervals return at once.
void sleepSeconds(double seconds);

}  // namespace quilt
