/*
 * Checks how reachability flags come from a fake network monitor's routes, own addresses, host
 * table and connectivity, both through flagsForAddress and through ReachabilityProbe. Probes are
 * built from host names or addresses against a shared FakeNetworkMonitor. Name look-ups must run
 * off the main thread, and their answers must come back on the main run loop even after the probe
 * is destroyed. The monitor records the thread of each look-up and its observer count, which lets
 * the tests check where work ran and that watches end.
 */
#include "platform/net/reachability_probe.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

#include "fake_network_monitor.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"

namespace {

using namespace net;
using testing_net::FakeNetworkMonitor;

// Only the Direct routes, whose last field is true, yield kIsDirect in the tables below.
const Route kWiredGateway{"eth0", InterfaceKind::Wired, false};
const Route kWiFiGateway{"wlan0", InterfaceKind::WiFi, false};
const Route kCellularGateway{"wwan0", InterfaceKind::Cellular, false};
const Route kWiredDirect{"eth0", InterfaceKind::Wired, true};
const Route kWiFiDirect{"wlan0", InterfaceKind::WiFi, true};

// Dereferences the parse result unchecked, so it is given only well-formed literals.
IPv4Address address(const char* text) {
  return *IPv4Address::parse(text);
}

// No route gives 0 whatever the connectivity. Portal adds kConnectionRequired and
// kInterventionRequired, and Limited adds only kConnectionRequired. An attached network behind a
// portal stays kReachable | kIsDirect with neither added.
TEST(ReachabilityFlagsForAddress, FollowRouteKindAndConnectivity) {
  const struct {
    const char* label;
    std::optional<Route> route;
    Connectivity connectivity;
    ReachabilityFlags expected;
  } cases[] = {
      {"no route", std::nullopt, Connectivity::Full, 0},
      {"no route, local network only", std::nullopt, Connectivity::Local, 0},
      {"wired through a gateway", kWiredGateway, Connectivity::Full, kReachable},
      {"Wi-Fi through a gateway", kWiFiGateway, Connectivity::Full, kReachable},
      {"cellular", kCellularGateway, Connectivity::Full, kReachable | kIsWWAN},
      {"attached wired network", kWiredDirect, Connectivity::Full, kReachable | kIsDirect},
      {"attached Wi-Fi network", kWiFiDirect, Connectivity::Full, kReachable | kIsDirect},
      {"captive portal", kWiFiGateway, Connectivity::Portal,
       kReachable | kConnectionRequired | kInterventionRequired},
      {"Internet not answering", kWiredGateway, Connectivity::Limited, kReachable | kConnectionRequired},
      {"captive portal, attached network", kWiFiDirect, Connectivity::Portal, kReachable | kIsDirect},
      {"cellular behind a portal", kCellularGateway, Connectivity::Portal,
       kReachable | kIsWWAN | kConnectionRequired | kInterventionRequired},
  };
  // Each case gets a fresh monitor, so no route from an earlier case remains.
  for (const auto& c : cases) {
    FakeNetworkMonitor monitor;
    if (c.route) monitor.setRoute("93.184.216.34", *c.route);
    monitor.setConnectivity(c.connectivity);
    EXPECT_EQ(flagsForAddress(monitor, address("93.184.216.34")), c.expected) << c.label;
  }
}

TEST(ReachabilityFlagsForAddress, OwnAddressesAreLocalAndDirect) {
  FakeNetworkMonitor monitor;
  monitor.setLocalAddress("192.168.0.20");
  monitor.setConnectivity(Connectivity::Local);
  EXPECT_EQ(flagsForAddress(monitor, address("192.168.0.20")), kReachable | kIsLocalAddress | kIsDirect);
  EXPECT_EQ(flagsForAddress(monitor, address("192.168.0.21")), 0u);
}

// Refused: empty, 254 characters, space, tab, newline, an embedded NUL (the length 5 keeps it in
// the string) and DEL. 253 characters is accepted. A null monitor is refused by both factories.
TEST(ReachabilityProbeNames, RefusesNamesThatCannotBeLookedUp) {
  auto monitor = std::make_shared<FakeNetworkMonitor>();
  for (const std::string& bad :
       {std::string(), std::string(254, 'a'), std::string("two words.example"), std::string("tab\there"),
        std::string("line\nbreak"), std::string("nul\0x", 5), std::string("del\x7f")}) {
    EXPECT_EQ(ReachabilityProbe::forHostName(bad, monitor), nullptr) << bad;
  }
  EXPECT_NE(ReachabilityProbe::forHostName(std::string(253, 'a'), monitor), nullptr);
  EXPECT_EQ(ReachabilityProbe::forHostName("example.com", nullptr), nullptr);
  EXPECT_EQ(ReachabilityProbe::forAddress(IPv4Address{}, nullptr), nullptr);
}

// Host look-ups against a fake network, with the main run loop delivering the answers.
class HostLookUp : public testing::Test {
 protected:
  void SetUp() override {
    monitor_ = std::make_shared<FakeNetworkMonitor>();
    monitor_->setRoute("0.0.0.0", kWiFiGateway);
    monitor_->setRoute("203.0.113.7", kWiredGateway);
    monitor_->setRoute("198.51.100.3", kCellularGateway);
    monitor_->setHost("wired.example", {"203.0.113.7"});
    monitor_->setHost("cellular.example", {"198.51.100.3"});
    monitor_->setHost("second.example", {"192.0.2.99", "203.0.113.7"});  // the first address has no route
    monitor_->setHost("nowhere.example", {"192.0.2.99"});
    ASSERT_TRUE(core::RunLoop::main().isMainThread());
  }

  // The flags lookUpFlags() delivers, with the thread that delivered them.
  struct Delivery {
    ReachabilityFlags flags = 0;
    std::thread::id thread;
  };
  // Returns nullopt only when forHostName refuses the name. The probe is destroyed inside the
  // inner scope before the loop runs, so each answer must still arrive after its probe is gone.
  std::optional<Delivery> lookUp(const std::string& host) {
    std::optional<Delivery> delivered;
    {
      auto probe = ReachabilityProbe::forHostName(host, monitor_);
      if (!probe) return std::nullopt;
      probe->lookUpFlags([&delivered](ReachabilityFlags flags) {
        delivered = Delivery{flags, std::this_thread::get_id()};
      });
    }  // the probe may go before its answer arrives
    EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return delivered.has_value(); }, 10)) << host;
    return delivered;
  }

  std::shared_ptr<FakeNetworkMonitor> monitor_;
};

// second.example gets the wired flags from its second address. A look-up happens even for names
// that end with 0, hence one recorded thread per case.
TEST_F(HostLookUp, AnswersArriveOnTheMainThreadFromALookUpElsewhere) {
  const struct {
    const char* host;
    ReachabilityFlags expected;
  } cases[] = {
      {"wired.example", kReachable},  {"cellular.example", kReachable | kIsWWAN},
      {"second.example", kReachable}, {"nowhere.example", 0},
      {"unknown.example", 0},
  };
  const std::thread::id mainThread = std::this_thread::get_id();
  for (const auto& c : cases) {
    const auto delivered = lookUp(c.host);
    ASSERT_TRUE(delivered.has_value()) << c.host;
    EXPECT_EQ(delivered->flags, c.expected) << c.host;
    EXPECT_EQ(delivered->thread, mainThread) << c.host;
  }
  const auto threads = monitor_->lookUpThreads();
  ASSERT_EQ(threads.size(), std::size(cases));
  for (std::thread::id thread : threads) EXPECT_NE(thread, mainThread);
}

// Numeric names are parsed rather than looked up. Both flags() calls answer at once on the main
// thread, and no look-up thread is recorded.
TEST_F(HostLookUp, NumericHostsAndAddressesNeedNoLookUp) {
  const auto delivered = lookUp("203.0.113.7");
  ASSERT_TRUE(delivered.has_value());
  EXPECT_EQ(delivered->flags, kReachable);
  EXPECT_EQ(ReachabilityProbe::forHostName("198.51.100.3", monitor_)->flags(), kReachable | kIsWWAN);
  EXPECT_EQ(ReachabilityProbe::forAddress(address("203.0.113.7"), monitor_)->flags(), kReachable);
  EXPECT_TRUE(monitor_->lookUpThreads().empty());
}

TEST_F(HostLookUp, SynchronousQueryLooksUpOnAWorkerButNeverOnTheMainThread) {
  auto probe = ReachabilityProbe::forHostName("cellular.example", monitor_);
  ASSERT_NE(probe, nullptr);
  // The main thread gets the Internet route's flags (Wi-Fi here) without waiting for the name.
  EXPECT_EQ(probe->flags(), kReachable);
  EXPECT_TRUE(monitor_->lookUpThreads().empty());

  ReachabilityFlags onWorker = 0;
  core::Thread worker("probe test", [&] { onWorker = probe->flags(); });
  worker.join();
  EXPECT_EQ(onWorker, kReachable | kIsWWAN);
  EXPECT_EQ(monitor_->lookUpThreads().size(), 1u);

  // With no route to the Internet the main thread's answer is "not reachable".
  EXPECT_EQ(
      ReachabilityProbe::forHostName("cellular.example", std::make_shared<FakeNetworkMonitor>())->flags(),
      0u);
}

// announceChange reaches the callback before it returns, with no loop run. The refused second
// watch never fires; otherwise changes would be 101. startWatching on a worker returns false.
// Destroying a watching probe leaves the monitor with no observers.
TEST_F(HostLookUp, WatchingReportsChangesUntilStopped) {
  auto probe = ReachabilityProbe::forAddress(IPv4Address{}, monitor_);
  int changes = 0;
  EXPECT_TRUE(probe->startWatching([&changes] { ++changes; }));
  EXPECT_FALSE(probe->startWatching([&changes] { changes += 100; }));  // already watching
  monitor_->announceChange();
  EXPECT_EQ(changes, 1);
  probe->stopWatching();
  monitor_->announceChange();
  EXPECT_EQ(changes, 1);

  bool fromWorker = true;
  core::Thread worker("probe test", [&] { fromWorker = probe->startWatching([] {}); });
  worker.join();
  EXPECT_FALSE(fromWorker);

  EXPECT_TRUE(probe->startWatching([&changes] { ++changes; }));
  probe.reset();  // the end of the probe stops its watch
  EXPECT_EQ(monitor_->observerCount(), 0u);
}

}  // namespace
