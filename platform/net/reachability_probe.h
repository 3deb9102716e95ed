// One reachability question, for an IPv4 address or a host name: can it be reached now, and how.
//
// The main thread is never blocked by a host-name look-up. A host name's full answer comes from
// lookUpFlags(), which looks the name up on a worker thread and answers on the main thread. flags() answers
// synchronously: at once for an address (and a host name written as one), after the look-up on a worker
// thread, and on the main thread, which may not wait for a look-up, with what is known without it: the
// flags of the route to the Internet at large, the route any public host would take.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/ipv4_address.h"
#include "platform/net/network_monitor.h"
#include "platform/net/reachability_flags.h"

namespace net {

// The flags of an address from what the monitor knows. Never blocks.
ReachabilityFlags flagsForAddress(const NetworkMonitor& monitor, IPv4Address address);

// True for a name a look-up can be asked for: 1 to 253 bytes, no blanks or control characters.
bool isAcceptableHostName(const std::string& host);

class ReachabilityProbe {
 public:
  static std::shared_ptr<ReachabilityProbe> forAddress(
      IPv4Address address, std::shared_ptr<NetworkMonitor> monitor = defaultNetworkMonitor());
  // Nothing for a name that is not acceptable (see isAcceptableHostName()).
  static std::shared_ptr<ReachabilityProbe> forHostName(
      const std::string& host, std::shared_ptr<NetworkMonitor> monitor = defaultNetworkMonitor());

  ReachabilityProbe(const ReachabilityProbe&) = delete;
  ReachabilityProbe& operator=(const ReachabilityProbe&) = delete;
  ~ReachabilityProbe();

  ReachabilityFlags flags() const;
  // Calls done on the main thread with the full answer; the probe may be dropped meanwhile.
  void lookUpFlags(std::function<void(ReachabilityFlags)> done) const;

  // Main thread: calls changed on the main thread at every change of the network until stopWatching() or
  // the probe's end. Answers false when already watching or not on the main thread.
  bool startWatching(std::function<void()> changed);
  void stopWatching();

 private:
  ReachabilityProbe(std::shared_ptr<NetworkMonitor> monitor, std::optional<IPv4Address> address,
                    std::string host);
  static ReachabilityFlags flagsForHost(const NetworkMonitor& monitor, const std::string& host);

  const std::shared_ptr<NetworkMonitor> monitor_;
  const std::optional<IPv4Address> address_;  // set for an address, and for a host name written as one
  const std::string host_;                    // the name to look up when there is no address
  uint64_t observerId_ = 0;
};

}  // namespace net
