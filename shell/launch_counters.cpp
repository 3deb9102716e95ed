#include "shell/launch_counters.h"

#include <cinttypes>

#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "platform/core/log.h"
#include "platform/core/version.h"

namespace quilt {

namespace {

// Launches of one version are counted up to this many.
constexpr int64_t kMaximumVersionLaunches = 20;
constexpr int64_t kRatingPeriod = 10;

bool pipChangeNoticeDue() {
  if (boolDefault(kNotifiedChangeToPIPKey)) return false;
  if (intDefault(kNewVersionUsedCountKey) < 1) {
    // A fresh install never used the earlier version: there is nothing to tell.
    setBoolDefault(kNotifiedChangeToPIPKey, true);
    return false;
  }
  return true;
}

void advanceRatingCount() {
  const int64_t stored = intDefault(kRateCountKey);
  core::log("rateCount : %" PRId64, stored);
  // Brought into 0-9 first, so that a stored value of any size advances without overflowing.
  const int64_t count = (stored % kRatingPeriod + kRatingPeriod) % kRatingPeriod;
  setIntDefault(kRateCountKey, (count + 1) % kRatingPeriod);
}

void countVersionLaunch(const std::string& version) {
  const std::optional<std::string> lastUsed = stringDefault(kLastUsedVersionKey);
  if (!lastUsed) {
    setObjectDefault(kLastUsedVersionKey, core::Value(version));
  } else if (core::compareVersions(*lastUsed, version) < 0) {
    setObjectDefault(kLastUsedVersionKey, core::Value(version));
    setIntDefault(kNewVersionUsedCountKey, 0);
  } else {
    const int64_t launches = intDefault(kNewVersionUsedCountKey);
    if (launches < kMaximumVersionLaunches) setIntDefault(kNewVersionUsedCountKey, launches + 1);
  }
}

}  // namespace

bool updateLaunchCounters(const std::string& version) {
  const bool notice = pipChangeNoticeDue();
  advanceRatingCount();
  countVersionLaunch(version);
  return notice;
}

}  // namespace quilt
