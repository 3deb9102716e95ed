#include "platform/net/interface_kind.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using net::InterfaceKind;

// A stand-in for /sys/class/net with one folder per interface.
class InterfaceKindTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/sysfs_net_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    net_ = root_ / "class_net";
    fs::create_directories(net_ / "wlan0" / "wireless");
    fs::create_directories(net_ / "wlp2s0" / "phy80211");
    fs::create_directories(net_ / "wwan0");
    std::ofstream(net_ / "wwan0" / "uevent") << "DEVTYPE=wwan\nINTERFACE=wwan0\nIFINDEX=4\n";
    fs::create_directories(net_ / "eth0");
    std::ofstream(net_ / "eth0" / "uevent") << "INTERFACE=eth0\nIFINDEX=2\n";
    // A wireless-looking folder beside the net folder, which no interface name may reach.
    fs::create_directories(root_ / "outside" / "wireless");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_, net_;
};

TEST_F(InterfaceKindTest, TellsWiFiCellularAndWiredApart) {
  const struct {
    const char* name;
    InterfaceKind kind;
  } cases[] = {
      {"wlan0", InterfaceKind::WiFi},     {"wlp2s0", InterfaceKind::WiFi},
      {"wwan0", InterfaceKind::Cellular}, {"eth0", InterfaceKind::Wired},
      {"missing0", InterfaceKind::Wired}, {"", InterfaceKind::Wired},
      {"..", InterfaceKind::Wired},       {"../outside", InterfaceKind::Wired},
      {"/", InterfaceKind::Wired},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(net::interfaceKind(net_.string(), c.name), c.kind) << c.name;
  }
  // The folder itself is wireless-looking, so the refusal above is the name check at work.
  EXPECT_EQ(net::interfaceKind(root_.string(), "outside"), InterfaceKind::WiFi);
}

}  // namespace
