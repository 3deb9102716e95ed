// Whether a host or an address can be reached now, and over which kind of network.
//
// Made for one question and dropped: a caller makes an instance for its host and reads its status once.
// Asking about an address never waits. A host name must be looked up first, which is never done on the main
// thread: there lookUpReachabilityStatus() looks it up on a worker and answers on the main thread, while
// currentReachabilityStatus() answers at once from the route to the Internet at large. On any other thread
// currentReachabilityStatus() waits for the look-up.
#pragma once

#include <netinet/in.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/network_checks.h"
#include "platform/net/reachability_flags.h"
#include "platform/net/reachability_probe.h"

namespace quilt {

// A network status: kNotReachable, kReachableViaWiFi or kReachableViaWWAN (foundation/network_checks.h).
// Callers treat Wi-Fi and WWAN alike as online; Wi-Fi stands for every connection that is not cellular.
using NetworkStatus = int;

// Posted by a watching instance at every change of the network.
inline constexpr const char* kNetworkReachabilityChangedNotification =
    "kNetworkReachabilityChangedNotification";

class Reachability {
 public:
  // Each answers null when no probe can be made: a name that cannot be a host name, an address that is
  // not IPv4.
  static std::shared_ptr<Reachability> reachabilityWithHostName(const std::string& hostName);
  static std::shared_ptr<Reachability> reachabilityWithAddress(const sockaddr_in& hostAddress);
  // The zero address: whether any route to the Internet exists.
  static std::shared_ptr<Reachability> reachabilityForInternetConnection();
  // The link-local network 169.254.0.0, judged as a local Wi-Fi question (see localWiFiStatusForFlags()).
  static std::shared_ptr<Reachability> reachabilityForLocalWiFi();

  Reachability(const Reachability&) = delete;
  Reachability& operator=(const Reachability&) = delete;
  ~Reachability();

  NetworkStatus currentReachabilityStatus() const;
  // The status with the host looked up, delivered on the main thread. The instance may be dropped meanwhile.
  void lookUpReachabilityStatus(std::function<void(NetworkStatus)> done) const;
  bool connectionRequired() const;

  // Both log the flags under their own name.
  static NetworkStatus networkStatusForFlags(net::ReachabilityFlags flags);
  static NetworkStatus localWiFiStatusForFlags(net::ReachabilityFlags flags);

  // Main thread: posts kNetworkReachabilityChangedNotification at every change of the network until
  // stopNotifer() or the instance's end. False when already started or off the main thread.
  bool startNotifer();
  void stopNotifer();

  bool localWiFiRef() const { return localWiFiRef_; }

 private:
  Reachability(std::shared_ptr<net::ReachabilityProbe> probe, bool localWiFi);
  NetworkStatus statusForFlags(net::ReachabilityFlags flags) const;

  const std::shared_ptr<net::ReachabilityProbe> reachabilityRef_;
  const bool localWiFiRef_;
};

// The flag line the status queries log: "Reachability Flag Status: WR tcCiDld name", each letter a set flag
// and '-' a clear one.
std::string reachabilityFlagsDescription(net::ReachabilityFlags flags, const char* name);

// Whether the Internet can be reached now: the zero address's flags say reachable and no connection needs
// to be made first. Never waits; safe from any thread.
bool isNetworkReachable();

// Makes isNetworkReachable() and the host status of a Reachability the answers of the network questions
// in foundation/network_checks.h. Called once by the start-up routine.
void installReachabilityService();

}  // namespace quilt
