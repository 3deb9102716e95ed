// The kernel's IPv4 routing table as Linux prints it in /proc/net/route, and the route it picks for an
// address (longest prefix, then lowest metric).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/ipv4_address.h"

namespace net {

struct RouteEntry {
  std::string interfaceName;
  IPv4Address destination;
  IPv4Address gateway;
  IPv4Address mask;
  uint32_t metric = 0;
  bool viaGateway = false;
};

// The usable routes of the table text: up, not rejecting, with a contiguous mask. Lines that do not parse
// are skipped, so a damaged table yields fewer routes, never wrong ones.
std::vector<RouteEntry> parseRouteTable(std::string_view text);

// The route the kernel would choose for the address; nothing when none covers it.
std::optional<RouteEntry> bestRoute(const std::vector<RouteEntry>& routes, IPv4Address address);

}  // namespace net
