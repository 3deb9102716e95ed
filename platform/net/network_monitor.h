// What this machine can tell about its network, behind an interface so that tests can supply a fake.
//
// The system monitor (systemNetworkMonitor()) reads the kernel's IPv4 routing table and interface list, asks
// GIO's network monitor for connectivity and change signals, and resolves host names with GIO's resolver.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/ipv4_address.h"

namespace net {

// What kind of link a route leaves through, as far as Linux can tell.
enum class InterfaceKind {
  Wired,     // Ethernet and anything not recognised as wireless or cellular
  WiFi,      // the interface has a wireless extension (/sys/class/net/<name>/wireless)
  Cellular,  // the interface is a mobile broadband modem (DEVTYPE=wwan)
};

// How far the network reaches beyond this machine.
enum class Connectivity {
  Local,    // no default route
  Limited,  // a default route, but the Internet does not answer
  Portal,   // a captive portal stands in the way until the user logs in
  Full,
};

// How a packet to one address would leave this machine.
struct Route {
  std::string interfaceName;
  InterfaceKind kind = InterfaceKind::Wired;
  bool direct = false;  // no gateway: the address is on an attached network
};

class NetworkMonitor {
 public:
  virtual ~NetworkMonitor() = default;

  // Every member below is safe from any thread. Only resolveHost() may block.

  // The route to the address; nothing when no route leads there.
  virtual std::optional<Route> routeTo(IPv4Address address) const = 0;
  // True for this machine's own addresses (loopback included).
  virtual bool isLocalAddress(IPv4Address address) const = 0;
  virtual Connectivity connectivity() const = 0;
  // Blocks while the name is looked up; the host's IPv4 addresses, empty when it has none or the look-up
  // failed (logged).
  virtual std::vector<IPv4Address> resolveHost(const std::string& host) const = 0;

  // The observer is called on the main thread whenever the network changes. Add and remove on the main
  // thread; 0 is never a valid id.
  virtual uint64_t addChangeObserver(std::function<void()> observer) = 0;
  virtual void removeChangeObserver(uint64_t id) = 0;
};

// The monitor of the real system, made on first use. Its GIO part is attached on the main thread (at once
// when first asked there, else through the main run loop); until then connectivity answers Full.
std::shared_ptr<NetworkMonitor> systemNetworkMonitor();

// The monitor reachability questions go to: a replacement set by tests, else the system's. Setting null
// goes back to the system's.
std::shared_ptr<NetworkMonitor> defaultNetworkMonitor();
void setDefaultNetworkMonitor(std::shared_ptr<NetworkMonitor> monitor);

}  // namespace net
