/*
 * Keeps the installed reachability service and the rating store host behind one mutex, and answers
 * the network questions and the rating gate from them. Readers copy the service under the lock and
 * call it outside, so a slow reachability check holds no lock. The asked-this-run flag is a
 * separate atomic.
 */
#include "foundation/network_checks.h"

#include <atomic>
#include <mutex>

#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"

namespace quilt {

namespace {

std::mutex gMutex;
ReachabilityService gService;
std::string gStoreHost;
std::atomic<bool> gAskedThisRun{false};

// Returning a copy lets the callbacks run without the mutex held, and a concurrent
// setReachabilityService cannot replace them during a call.
ReachabilityService service() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gService;
}

}  // namespace

void setReachabilityService(ReachabilityService service) {
  std::lock_guard<std::mutex> lock(gMutex);
  gService = std::move(service);
}

void setRatingStoreHost(std::string host) {
  std::lock_guard<std::mutex> lock(gMutex);
  gStoreHost = std::move(host);
}

bool isNetworkAvailable() {
  const ReachabilityService s = service();
  // An empty callback answers unreachable.
  return s.isNetworkReachable ? s.isNetworkReachable() : false;
}

int reachabilityStatusForHost(const std::string& host) {
  const ReachabilityService s = service();
  return s.reachabilityStatusForHost ? s.reachabilityStatusForHost(host) : kNotReachable;
}

bool shouldAskForRating() {
  // The exchange marks the run as asked before any other test, so a call that returns false
  // because of the defaults or an unreachable host still uses up the run's one chance.
  if (gAskedThisRun.exchange(true)) return false;
  if (boolDefault(kAppStoreRatedKey)) return false;
  if (intDefault(kRateCountKey) != 0) return false;
  std::string host;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    host = gStoreHost;
  }
  // With no store host set, the gate never asks.
  if (host.empty()) return false;
  const int status = reachabilityStatusForHost(host);
  return status == kReachableViaWiFi || status == kReachableViaWWAN;
}

void resetRatingGateForTesting() {
  gAskedThisRun.store(false);
}

}  // namespace quilt
