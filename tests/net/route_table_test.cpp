#include "platform/net/route_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using net::IPv4Address;
using net::parseRouteTable;

// As Linux prints it on a little-endian machine: addresses are network-order bytes read as a native word.
constexpr const char* kTable =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
    "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
    "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
    "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
    "wlan0\t0001A8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0\n"
    "tun0\t0000000A\t00000000\t0001\t0\t0\t50\t000000FF\t0\t0\t0\n"
    "down0\t0000010A\t00000000\t0000\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
    "blackhole\t0000020A\t00000000\t0201\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";

IPv4Address address(const char* text) {
  return *IPv4Address::parse(text);
}

TEST(RouteTable, ReadsUsableRoutes) {
  const auto routes = parseRouteTable(kTable);
  ASSERT_EQ(routes.size(), 5u);  // the route that is not up and the rejecting one are left out
  EXPECT_EQ(routes[0].interfaceName, "eth0");
  EXPECT_EQ(routes[0].gateway, address("192.168.0.1"));
  EXPECT_EQ(routes[0].mask.bits, 0u);
  EXPECT_EQ(routes[0].metric, 100u);
  EXPECT_TRUE(routes[0].viaGateway);
  EXPECT_EQ(routes[2].destination, address("192.168.0.0"));
  EXPECT_EQ(routes[2].mask, address("255.255.255.0"));
  EXPECT_FALSE(routes[2].viaGateway);
}

TEST(RouteTable, ChoosesLongestPrefixThenLowestMetric) {
  const auto routes = parseRouteTable(kTable);
  const struct {
    const char* target;
    const char* interfaceName;  // nullptr: no route
    bool viaGateway;
  } cases[] = {
      {"0.0.0.0", "eth0", true},        // the default route with the lower metric
      {"93.184.216.34", "eth0", true},  // any public address takes it too
      {"192.168.0.77", "eth0", false},  // the attached network beats the default route
      {"192.168.1.5", "wlan0", false}, {"10.9.8.7", "tun0", false},
      {"10.1.0.1", "tun0", false},  // its own /24 is down, so the wider tunnel route takes it
      {"10.2.0.1", "tun0", false},  // a rejecting route is left out the same way
  };
  for (const auto& c : cases) {
    const auto route = net::bestRoute(routes, address(c.target));
    ASSERT_TRUE(route.has_value()) << c.target;
    EXPECT_EQ(route->interfaceName, c.interfaceName) << c.target;
    EXPECT_EQ(route->viaGateway, c.viaGateway) << c.target;
  }
}

TEST(RouteTable, NoDefaultRouteLeavesOtherAddressesUnrouted) {
  const auto routes = parseRouteTable(
      "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
      "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n");
  EXPECT_FALSE(net::bestRoute(routes, address("0.0.0.0")).has_value());
  EXPECT_FALSE(net::bestRoute(routes, address("169.254.0.0")).has_value());
  EXPECT_TRUE(net::bestRoute(routes, address("192.168.0.9")).has_value());
  EXPECT_FALSE(net::bestRoute({}, address("192.168.0.9")).has_value());
}

TEST(RouteTable, DamagedLinesAreSkipped) {
  const std::string good = "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
  const std::string damaged[] = {
      "",
      "\n\n\n",
      "Iface\tDestination\tGateway\n",
      "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\n",                    // too few fields
      "eth0\t0000A8C\t00000000\t0001\t0\t0\t100\t00FFFFFF\n",           // short address
      "eth0\t0000A8C0X\t00000000\t0001\t0\t0\t100\t00FFFFFF\n",         // long address
      "eth0\tZZZZZZZZ\t00000000\t0001\t0\t0\t100\t00FFFFFF\n",          // not hexadecimal
      "eth0\t-000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\n",          // sign
      "eth0\t0000A8C0\t00000000\t0001\t0\t0\t-1\t00FFFFFF\n",           // negative metric
      "eth0\t0000A8C0\t00000000\t0001\t0\t0\t99999999999\t00FFFFFF\n",  // metric overflow
      "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FF00FF\n",          // holes in the mask
      "eth0\t0000A8C0\t00000000\tFFFFFFFFF\t0\t0\t100\t00FFFFFF\n",     // flags too long
      "eth0\t0000A8C0\0\t00000000\t0001\t0\t0\t100\t00FFFFFF\n"s,       // NUL inside a field
      "\xff\xfe\x00\x01garbage\t\t\t\t\t\t\t\t\n"s,
  };
  for (const std::string& line : damaged) {
    const auto routes = parseRouteTable(line + good + line);
    ASSERT_EQ(routes.size(), 1u) << line;
    EXPECT_EQ(routes[0].destination, address("192.168.0.0"));
  }
}

TEST(IPv4AddressText, ParsesDottedQuadsOnly) {
  EXPECT_EQ(IPv4Address::parse("192.168.0.1")->bits, 0xC0A80001u);
  EXPECT_EQ(IPv4Address::parse("0.0.0.0")->bits, 0u);
  EXPECT_EQ(IPv4Address::parse("255.255.255.255")->toString(), "255.255.255.255");
  EXPECT_EQ(IPv4Address{0xA9FE0000}.toString(), "169.254.0.0");
  for (const char* text :
       {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "0x7f.0.0.1", "127.1", " 1.2.3.4", "host.example", "::1"}) {
    EXPECT_FALSE(IPv4Address::parse(text).has_value()) << text;
  }
  EXPECT_FALSE(IPv4Address::parse(std::string("1.2.3.4\0", 8)).has_value());
}

}  // namespace
