// The bits that describe whether, and how, an address or host can be reached from this machine.
//
// The values are fixed: code that logs or stores flags reads them by these bit positions.
#pragma once

#include <cstdint>

namespace net {

using ReachabilityFlags = uint32_t;

enum ReachabilityFlag : ReachabilityFlags {
  kTransientConnection = 1u << 0,
  kReachable = 1u << 1,
  kConnectionRequired = 1u << 2,  // a route exists but traffic would not pass yet (captive portal, no uplink)
  kConnectionOnTraffic = 1u << 3,
  kInterventionRequired = 1u << 4,  // the user must act first (log into a captive portal)
  kConnectionOnDemand = 1u << 5,
  kIsLocalAddress = 1u << 16,  // the address is one of this machine's own
  kIsDirect = 1u << 17,        // on a directly attached network, no gateway in between
  kIsWWAN = 1u << 18,          // leaves through a cellular (mobile broadband) interface
};

}  // namespace net
