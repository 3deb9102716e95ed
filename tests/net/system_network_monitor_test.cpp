// The system monitor on this machine, asked only what needs no network.
#include <gtest/gtest.h>

#include "platform/net/network_monitor.h"
#include "platform/net/reachability_probe.h"

namespace {

TEST(SystemNetworkMonitor, LoopbackIsLocalAndUnlikelyAddressesAreNot) {
  auto monitor = net::systemNetworkMonitor();
  ASSERT_NE(monitor, nullptr);
  EXPECT_TRUE(monitor->isLocalAddress(*net::IPv4Address::parse("127.0.0.1")));
  EXPECT_TRUE(monitor->isLocalAddress(*net::IPv4Address::parse("127.8.9.10")));
  EXPECT_FALSE(monitor->isLocalAddress(*net::IPv4Address::parse("192.0.2.1")));  // documentation range
  // The result must be exactly these three flags for loopback; any extra or missing flag fails the
  // equality.
  EXPECT_EQ(net::flagsForAddress(*monitor, *net::IPv4Address::parse("127.0.0.1")),
            net::kReachable | net::kIsLocalAddress | net::kIsDirect);
  // With no replacement set, the default monitor is expected to be the same system monitor object,
  // compared by pointer.
  EXPECT_EQ(net::defaultNetworkMonitor(), monitor);
}

TEST(SystemNetworkMonitor, ATestMonitorReplacesItUntilCleared) {
  // A stub whose answers are never queried; only its identity is checked when it is swapped in as
  // the default.
  struct Unused : net::NetworkMonitor {
    std::optional<net::Route> routeTo(net::IPv4Address) const override { return std::nullopt; }
    bool isLocalAddress(net::IPv4Address) const override { return false; }
    net::Connectivity connectivity() const override { return net::Connectivity::Local; }
    std::vector<net::IPv4Address> resolveHost(const std::string&) const override { return {}; }
    uint64_t addChangeObserver(std::function<void()>) override { return 1; }
    void removeChangeObserver(uint64_t) override {}
  };
  auto replacement = std::make_shared<Unused>();
  net::setDefaultNetworkMonitor(replacement);
  EXPECT_EQ(net::defaultNetworkMonitor(), replacement);
  // Clearing with nullptr falls back to the system monitor rather than leaving no default, and
  // restores the shared state for later tests.
  net::setDefaultNetworkMonitor(nullptr);
  EXPECT_EQ(net::defaultNetworkMonitor(), net::systemNetworkMonitor());
}

}  // namespace
