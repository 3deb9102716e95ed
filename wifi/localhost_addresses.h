// The device's IPv4 interface addresses, for the address the Wi-Fi panels show.
#pragma once

#include <map>
#include <string>

namespace quilt {

// "LocalhostAdressesResolved": its userInfo maps interface names to dotted IPv4 addresses.
inline constexpr const char* kLocalhostAdressesResolved = "LocalhostAdressesResolved";

class localhostAddresses {
 public:
  // Interface name to its IPv4 address (the last one listed when an interface has several); empty when
  // the interfaces cannot be read.
  static std::map<std::string, std::string> addresses();
  // Looks the addresses up on a worker and posts "LocalhostAdressesResolved" on the main thread.
  static void list();
  // The address a panel shows, the one other devices of the network most likely reach: that of the
  // interface the default route leaves through, otherwise the phone's Wi-Fi interface ("en0", then "en1")
  // where it has one, then the first wireless, then the first other network card, then any other
  // non-loopback interface (bridges of containers and virtual machines come last).
  static std::string preferredAddress(const std::map<std::string, std::string>& addresses,
                                      const std::string& defaultRouteInterface,
                                      const std::string& sysfsNetDirectory = "/sys/class/net");
  // The interface of this computer's default route, empty without one.
  static std::string defaultRouteInterface();
};

}  // namespace quilt
