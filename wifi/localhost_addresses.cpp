/*
 * Reads the IPv4 address of each interface, either directly or on a detached worker that posts the
 * map to the main thread. It then ranks those addresses, using the default route's interface and
 * each interface's kind from the sysfs folder, to pick the address a panel shows.
 */
#include "wifi/localhost_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include "platform/core/notification_center.h"
#include "platform/core/thread.h"
#include "platform/net/interface_kind.h"
#include "platform/net/network_monitor.h"

namespace quilt {

std::map<std::string, std::string> localhostAddresses::addresses() {
  std::map<std::string, std::string> result;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return result;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    // Entries without an address and non-IPv4 families are skipped.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_name) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    // A later entry for the same name overwrites an earlier one.
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) result[entry->ifa_name] = text;
  }
  freeifaddrs(list);
  return result;
}

void localhostAddresses::list() {
  core::detachThread("localhostAddresses", [] {
    core::Dictionary found;
    for (auto& [name, address] : addresses()) found[name] = core::Value(address);
    core::NotificationCenter::defaultCenter().postOnMainThread(kLocalhostAdressesResolved, std::move(found));
  });
}

std::string localhostAddresses::preferredAddress(const std::map<std::string, std::string>& addresses,
                                                 const std::string& defaultRouteInterface,
                                                 const std::string& sysfsNetDirectory) {
  const auto isLoopback = [](const std::string& name, const std::string& address) {
    return name == "lo" || address.rfind("127.", 0) == 0;
  };
  // A default route through loopback is passed over.
  if (const auto it = addresses.find(defaultRouteInterface);
      it != addresses.end() && !isLoopback(it->first, it->second))
    return it->second;
  for (const char* name : {"en0", "en1"}) {
    if (const auto it = addresses.find(name); it != addresses.end()) return it->second;
  }
  std::string card, other;
  for (const auto& [name, address] : addresses) {
    if (isLoopback(name, address)) continue;
    if (net::interfaceKind(sysfsNetDirectory, name) == net::InterfaceKind::WiFi) return address;
    if (card.empty() && net::isHardwareInterface(sysfsNetDirectory, name)) card = address;
    if (other.empty()) other = address;
  }
  // The result is empty when every address is loopback or the map is empty.
  return card.empty() ? other : card;
}

std::string localhostAddresses::defaultRouteInterface() {
  // The route to 0.0.0.0 is the default route: no narrower route covers that address.
  const auto route = net::defaultNetworkMonitor()->routeTo(net::IPv4Address{0});
  return route ? route->interfaceName : "";
}

}  // namespace quilt
