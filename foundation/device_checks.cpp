/*
 * Answers device questions from the platform's device profile at each call and holds the
 * camera-availability function that the camera service installs. Both setCameraAvailabilityCheck
 * and isCameraAvailable take one mutex to reach that function.
 */
#include "foundation/device_checks.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "platform/core/device_profile.h"
#include "platform/core/memory_stats.h"
#include "platform/core/version.h"
#include "platform/graphics/font.h"

namespace quilt {

namespace {

std::mutex gCameraMutex;
std::function<bool()> gCameraCheck;

}  // namespace

bool isRetina() {
  return core::deviceProfile().scale == 2;
}

bool isPad() {
  return core::deviceProfile().pad;
}

bool isTallPhone() {
  if (isPad() || !isRetina()) return false;
  return core::deviceProfile().screenHeight == 568;
}

// Compares against the fixed kSystemVersion "6.1", so canUseCamera's "3.1" test always passes and
// only the camera check decides.
bool isSystemVersionAtLeast(const std::string& version) {
  return core::compareVersions(kSystemVersion, version) >= 0;
}

void setCameraAvailabilityCheck(std::function<bool()> check) {
  std::lock_guard<std::mutex> lock(gCameraMutex);
  gCameraCheck = std::move(check);
}

bool isCameraAvailable() {
  std::function<bool()> check;
  {
    std::lock_guard<std::mutex> lock(gCameraMutex);
    // The function is copied under the lock and called after the lock is released, so a slow check
    // never holds the mutex and a check that installs a new one does not deadlock.
    check = gCameraCheck;
  }
  return check ? check() : false;
}

bool canUseCamera() {
  return isSystemVersionAtLeast("3.1") && isCameraAvailable();
}

std::vector<std::string> allFontNames() {
  return gfx::allFontNames();
}

void logMemoryUsage(const std::optional<std::string>& tag) {
  core::logMemoryUsage(tag ? tag->c_str() : nullptr);
}

void sleepSeconds(double seconds) {
  // The negated comparison also returns at once for NaN and zero; isfinite rejects infinity, which
  // sleep_for could not take.
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace quilt
