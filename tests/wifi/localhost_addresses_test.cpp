// The address the Wi-Fi panels show, chosen from sets of interfaces as a computer has them: a network
// card beside the bridges of containers and virtual machines, wireless beside wired, with and without a
// default route.
#include "wifi/localhost_addresses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/core/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(LocalhostAddresses, TheDefaultRouteFirstThenCardsThenBridges) {
  // A stand-in for /sys/class/net: cards show their device, a wireless card its wireless folder too;
  // bridges and tunnels have neither.
  const fs::path sysfs = quilt_test::makeScratchFolder("sysfs-net");
  for (const char* card : {"eth0", "enp3s0", "wlan0"}) fs::create_directories(sysfs / card / "device");
  fs::create_directories(sysfs / "wlan0" / "wireless");
  for (const char* made : {"docker0", "br-5a1b2c3d4e5f", "virbr0", "tun0"})
    fs::create_directories(sysfs / made);

  const std::map<std::string, std::string> known = {
      {"lo", "127.0.0.1"},         {"docker0", "172.17.0.1"}, {"br-5a1b2c3d4e5f", "172.18.0.1"},
      {"virbr0", "192.168.122.1"}, {"eth0", "192.168.1.20"},  {"enp3s0", "10.0.0.7"},
      {"wlan0", "192.168.1.21"},   {"tun0", "10.8.0.2"},      {"en0", "192.168.2.5"},
  };
  struct Case {
    std::vector<const char*> interfaces;
    const char* defaultRoute;
    const char* shown;  // the interface whose address is shown; "" for none
  };
  const Case cases[] = {
      {{"lo", "docker0", "eth0"}, "eth0", "eth0"},
      {{"lo", "br-5a1b2c3d4e5f", "docker0", "enp3s0"}, "enp3s0", "enp3s0"},
      {{"docker0", "eth0", "wlan0"}, "eth0", "eth0"},  // the route wins over wireless
      {{"docker0", "eth0", "tun0"}, "tun0", "tun0"},   // a tunnel that carries the default route
      {{"docker0", "eth0", "virbr0"}, "", "eth0"},     // no default route: the card before the bridges
      {{"br-5a1b2c3d4e5f", "docker0", "enp3s0"}, "", "enp3s0"},
      {{"docker0", "eth0", "wlan0"}, "", "wlan0"},
      {{"docker0", "eth0", "wlan0"}, "ppp0", "wlan0"},  // the route's interface has no IPv4 address
      {{"docker0", "virbr0"}, "", "docker0"},           // only bridges: better than nothing
      {{"en0", "docker0", "eth0"}, "", "en0"},
      {{"lo"}, "lo", ""},
      {{}, "", ""},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> addresses;
    for (const char* name : c.interfaces) addresses[name] = known.at(name);
    const std::string expected = *c.shown ? known.at(c.shown) : "";
    EXPECT_EQ(quilt::localhostAddresses::preferredAddress(addresses, c.defaultRoute, sysfs.string()),
              expected)
        << "default route " << c.defaultRoute << ", expected " << c.shown;
  }
}

}  // namespace
