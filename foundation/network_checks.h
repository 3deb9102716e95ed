// The network questions the application asks before going online, and the once-a-run rating prompt gate.
//
// The answers come from the platform's reachability service, which installs itself at start-up. Until
// one is installed (and in tests that install none) the network counts as unreachable.
#pragma once

#include <functional>
#include <string>

namespace quilt {

// How a host can be reached: 0 not at all, 1 over Wi-Fi, 2 over the mobile network.
inline constexpr int kNotReachable = 0;
inline constexpr int kReachableViaWiFi = 1;
inline constexpr int kReachableViaWWAN = 2;

struct ReachabilityService {
  std::function<bool()> isNetworkReachable;                               // the general test
  std::function<int(const std::string& host)> reachabilityStatusForHost;  // synchronous
};
void setReachabilityService(ReachabilityService service);
// The store's web host the rating gate tests (a deployment value); none means the gate never asks.
void setRatingStoreHost(std::string host);

// The general reachability test.
bool isNetworkAvailable();
// How the host can be reached now (kNotReachable when no service is installed).
int reachabilityStatusForHost(const std::string& host);

// Whether to ask the user for a rating now: only the first call of a run can answer yes (every call marks
// the run as asked); never when "AppStoreRatedKey" is set or "RateCountKey" is not 0; otherwise yes
// exactly when the store's host is reachable over Wi-Fi or the mobile network. Main thread only.
bool shouldAskForRating();
// Tests: forget that this run has asked.
void resetRatingGateForTesting();

}  // namespace quilt
