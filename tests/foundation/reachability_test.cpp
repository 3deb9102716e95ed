/*
 * Checks how reachability flags map to a network status and to a flag line, then asks real
 * Reachability instances questions answered by a fake network monitor installed as the default.
 * The fixture installs that monitor before each test and removes it, along with any installed
 * reachability service, afterwards, so no test sees another's routes. Host names are looked up on
 * a worker thread, with the result delivered on the main run loop, and a started notifier posts a
 * notification for each change the monitor announces until it is stopped or destroyed.
 */
#include "foundation/reachability.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/core/notification_center.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"
#include "tests/net/fake_network_monitor.h"

namespace {

using namespace quilt;
using testing_net::FakeNetworkMonitor;

TEST(ReachabilityStatus, FromFlags) {
  const struct {
    net::ReachabilityFlags flags;
    NetworkStatus expected;
  } cases[] = {
      {net::kReachable | net::kIsWWAN, kReachableViaWWAN},
      {net::kReachable, kReachableViaWiFi},
      {net::kReachable | net::kConnectionRequired, kNotReachable},
      {net::kReachable | net::kConnectionRequired | net::kConnectionOnTraffic, kReachableViaWiFi},
      {net::kReachable | net::kConnectionRequired | net::kConnectionOnDemand, kReachableViaWiFi},
      {net::kReachable | net::kConnectionRequired | net::kConnectionOnDemand | net::kInterventionRequired,
       kNotReachable},
      {net::kReachable | net::kIsWWAN | net::kConnectionRequired, kReachableViaWWAN},
      {net::kIsWWAN | net::kIsDirect, kNotReachable},
      {0, kNotReachable},
  };
  // The flags are streamed in hex so a failing case shows which combination it was.
  for (const auto& c : cases) {
    EXPECT_EQ(Reachability::networkStatusForFlags(c.flags), c.expected) << std::hex << c.flags;
  }
}

TEST(ReachabilityStatus, LocalWiFiNeedsReachableAndDirect) {
  EXPECT_EQ(Reachability::localWiFiStatusForFlags(net::kReachable | net::kIsDirect), kReachableViaWiFi);
  EXPECT_EQ(Reachability::localWiFiStatusForFlags(net::kReachable), kNotReachable);
  EXPECT_EQ(Reachability::localWiFiStatusForFlags(net::kIsDirect), kNotReachable);
  // The local Wi-Fi answer needs both reachable and direct, and an added WWAN flag does not change
  // it.
  EXPECT_EQ(Reachability::localWiFiStatusForFlags(net::kReachable | net::kIsDirect | net::kIsWWAN),
            kReachableViaWiFi);
}

TEST(ReachabilityStatus, FlagLine) {
  EXPECT_EQ(reachabilityFlagsDescription(net::kReachable | net::kIsWWAN, "networkStatusForFlags"),
            "Reachability Flag Status: WR ------- networkStatusForFlags");
  EXPECT_EQ(reachabilityFlagsDescription(0, "localWiFiStatusForFlags"),
            "Reachability Flag Status: -- ------- localWiFiStatusForFlags");
  const net::ReachabilityFlags all = net::kIsWWAN | net::kReachable | net::kTransientConnection |
                                     net::kConnectionRequired | net::kConnectionOnTraffic |
                                     net::kInterventionRequired | net::kConnectionOnDemand |
                                     net::kIsLocalAddress | net::kIsDirect;
  // Each flag has a fixed position, and an absent flag shows as '-'. The first group holds two
  // letters and the second holds seven, and the caller's name is appended after them.
  EXPECT_EQ(reachabilityFlagsDescription(all, "x"), "Reachability Flag Status: WR tcCiDld x");
  EXPECT_EQ(reachabilityFlagsDescription(net::kConnectionOnDemand | net::kIsDirect, "y"),
            "Reachability Flag Status: -- ----D-d y");
}

// Questions answered by a fake network in place of the machine's.
class ReachabilityWithFakeNetwork : public testing::Test {
 protected:
  void SetUp() override {
    monitor_ = std::make_shared<FakeNetworkMonitor>();
    net::setDefaultNetworkMonitor(monitor_);
  }
  void TearDown() override {
    net::setDefaultNetworkMonitor(nullptr);
    // Resetting the service here keeps an installed service from answering network questions in
    // later tests.
    setReachabilityService({});
  }
  std::shared_ptr<FakeNetworkMonitor> monitor_;
};

TEST_F(ReachabilityWithFakeNetwork, InternetConnectionFollowsTheDefaultRoute) {
  const struct {
    const char* label;
    std::optional<net::Route> route;
    net::Connectivity connectivity;
    NetworkStatus status;
    bool connectionRequired;
    bool networkReachable;
  } cases[] = {
      {"Wi-Fi", net::Route{"wlan0", net::InterfaceKind::WiFi, false}, net::Connectivity::Full,
       kReachableViaWiFi, false, true},
      {"wired", net::Route{"eth0", net::InterfaceKind::Wired, false}, net::Connectivity::Full,
       kReachableViaWiFi, false, true},
      {"cellular", net::Route{"wwan0", net::InterfaceKind::Cellular, false}, net::Connectivity::Full,
       kReachableViaWWAN, false, true},
      {"captive portal", net::Route{"wlan0", net::InterfaceKind::WiFi, false}, net::Connectivity::Portal,
       kNotReachable, true, false},
      {"no route", std::nullopt, net::Connectivity::Local, kNotReachable, false, false},
  };
  for (const auto& c : cases) {
    // A fresh monitor for each case keeps the previous case's route and connectivity from carrying
    // over.
    monitor_ = std::make_shared<FakeNetworkMonitor>();
    net::setDefaultNetworkMonitor(monitor_);
    if (c.route) monitor_->setRoute("0.0.0.0", *c.route);
    monitor_->setConnectivity(c.connectivity);
    const auto internet = Reachability::reachabilityForInternetConnection();
    ASSERT_NE(internet, nullptr);
    EXPECT_FALSE(internet->localWiFiRef());
    EXPECT_EQ(internet->currentReachabilityStatus(), c.status) << c.label;
    // Wired routes count as Wi-Fi. Only the captive-portal case reports that a connection is
    // required, and it is still not reachable.
    EXPECT_EQ(internet->connectionRequired(), c.connectionRequired) << c.label;
    EXPECT_EQ(isNetworkReachable(), c.networkReachable) << c.label;
  }
}

TEST_F(ReachabilityWithFakeNetwork, NetworkQuestionsGoThroughTheInstalledService) {
  // No service has been installed, and no route has been set yet.
  EXPECT_FALSE(isNetworkAvailable());  // nothing installed yet
  monitor_->setRoute("0.0.0.0", {"wlan0", net::InterfaceKind::WiFi, false});
  installReachabilityService();
  EXPECT_TRUE(isNetworkAvailable());
  monitor_->setConnectivity(net::Connectivity::Limited);
  // The answer follows the monitor's state at each call, so the change to limited connectivity
  // after installing turns it false.
  EXPECT_FALSE(isNetworkAvailable());
}

TEST_F(ReachabilityWithFakeNetwork, LocalWiFiAsksAboutTheLinkLocalNetwork) {
  auto local = Reachability::reachabilityForLocalWiFi();
  ASSERT_NE(local, nullptr);
  EXPECT_TRUE(local->localWiFiRef());
  EXPECT_EQ(local->currentReachabilityStatus(), kNotReachable);
  // A route to the link-local network that goes through a gateway is not enough; the third Route
  // field must mark a direct link.
  monitor_->setRoute("169.254.0.0", {"wlan0", net::InterfaceKind::WiFi, false});  // only through a gateway
  EXPECT_EQ(local->currentReachabilityStatus(), kNotReachable);
  monitor_->setRoute("169.254.0.0", {"wlan0", net::InterfaceKind::WiFi, true});
  EXPECT_EQ(local->currentReachabilityStatus(), kReachableViaWiFi);
}

TEST_F(ReachabilityWithFakeNetwork, AddressesMustBeIPv4AndNamesUsable) {
  sockaddr_in address{};
  address.sin_family = AF_INET6;
  // An address whose family is not AF_INET yields no instance.
  EXPECT_EQ(Reachability::reachabilityWithAddress(address), nullptr);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(0xC0A80009);  // 192.168.0.9
  monitor_->setRoute("192.168.0.9", {"eth0", net::InterfaceKind::Wired, true});
  const auto reachability = Reachability::reachabilityWithAddress(address);
  ASSERT_NE(reachability, nullptr);
  EXPECT_EQ(reachability->currentReachabilityStatus(), kReachableViaWiFi);
  EXPECT_EQ(Reachability::reachabilityWithHostName(""), nullptr);
  // An empty name and a name containing a space yield no instance.
  EXPECT_EQ(Reachability::reachabilityWithHostName("bad host"), nullptr);
}

TEST_F(ReachabilityWithFakeNetwork, HostNamesAreLookedUpAwayFromTheMainThread) {
  monitor_->setRoute("0.0.0.0", {"wlan0", net::InterfaceKind::WiFi, false});
  monitor_->setRoute("198.51.100.3", {"wwan0", net::InterfaceKind::Cellular, false});
  monitor_->setHost("photos.example", {"198.51.100.3"});
  const std::thread::id mainThread = std::this_thread::get_id();

  std::optional<NetworkStatus> delivered;
  std::thread::id deliveredOn;
  Reachability::reachabilityWithHostName("photos.example")
      ->lookUpReachabilityStatus([&](NetworkStatus status) {
        delivered = status;
        deliveredOn = std::this_thread::get_id();
      });
  // The status arrives only through the main run loop, so this pumps it until delivery or until
  // the limit of 10 passes.
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return delivered.has_value(); }, 10));
  EXPECT_EQ(*delivered, kReachableViaWWAN);
  EXPECT_EQ(deliveredOn, mainThread);
  // The fake records the thread of each look-up: exactly one so far, and not the main thread.
  ASSERT_EQ(monitor_->lookUpThreads().size(), 1u);
  EXPECT_NE(monitor_->lookUpThreads()[0], mainThread);

  // Asked synchronously on the main thread, the status comes from the Internet route without a look-up;
  // on a worker the name is looked up.
  const auto host = Reachability::reachabilityWithHostName("photos.example");
  EXPECT_EQ(host->currentReachabilityStatus(), kReachableViaWiFi);
  // On the main thread the status comes from the default route, which is Wi-Fi, and the look-up
  // count stays at 1.
  EXPECT_EQ(monitor_->lookUpThreads().size(), 1u);
  NetworkStatus onWorker = kNotReachable;
  core::Thread worker("reachability test", [&] { onWorker = host->currentReachabilityStatus(); });
  worker.join();
  EXPECT_EQ(onWorker, kReachableViaWWAN);
  // On a worker thread the name is resolved to its cellular route, which adds a second look-up.
  EXPECT_EQ(monitor_->lookUpThreads().size(), 2u);
}

TEST_F(ReachabilityWithFakeNetwork, NotifierPostsChangesUntilStopped) {
  int posted = 0;
  core::ObserverToken token = core::NotificationCenter::defaultCenter().addObserver(
      kNetworkReachabilityChangedNotification, [&posted](const core::Notification&) { ++posted; });
  auto reachability = Reachability::reachabilityForInternetConnection();
  monitor_->announceChange();
  // Before startNotifer, announced changes post nothing.
  EXPECT_EQ(posted, 0);  // not started

  ASSERT_TRUE(reachability->startNotifer());
  monitor_->announceChange();
  EXPECT_EQ(posted, 1);
  reachability->stopNotifer();
  monitor_->announceChange();
  // After stopNotifer, changes post nothing again, so the count stays at 1.
  EXPECT_EQ(posted, 1);

  ASSERT_TRUE(reachability->startNotifer());
  reachability.reset();  // the end of the instance stops it
  // Destroying a started instance removes its observer from the monitor, so later changes post
  // nothing.
  EXPECT_EQ(monitor_->observerCount(), 0u);
  monitor_->announceChange();
  EXPECT_EQ(posted, 1);
}

}  // namespace
