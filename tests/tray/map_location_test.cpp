// The map screen's place of the user from the desktop's location service, a fake of it on a private D-Bus
// bus: granted, the map centres on it and the pin buttons appear; refused or absent, they stay hidden;
// the location setting wins over the service, which is then not asked.
#include "tests/media/fake_location_service.h"
#include "tests/tray/map_source_fixture.h"

namespace tray_test {
namespace {

using media_test::FakeLocationService;

class MapLocationTest : public MapSourceTest {
 protected:
  void SetUp() override {
    MapSourceTest::SetUp();
    if (IsSkipped()) return;
    bus = std::make_unique<media_test::PrivateBus>();
    if (bus->address().empty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    services.location = "";
    services.desktopLocation = media::DesktopLocationOptions{bus->address(), "quiltorama"};
  }
  void TearDown() override {
    MapSourceTest::TearDown();
    bus.reset();
  }
  std::unique_ptr<media_test::PrivateBus> bus;
};

TEST_F(MapLocationTest, TheDesktopsPlaceCentresTheMapAndBringsThePinButtons) {
  struct Case {
    const char* name;
    FakeLocationService::Answer answer;
    std::string setting;
    bool pins;
    double latitude;
  } const cases[] = {
      {"granted", FakeLocationService::Answer::Grant, "", true, 43.6047},
      {"refused", FakeLocationService::Answer::RefuseStart, "", false, 0},
      {"absent", FakeLocationService::Answer::Absent, "", false, 0},
      {"the setting wins", FakeLocationService::Answer::Grant, "48.85,2.35", true, 48.85},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLocationService service(bus->address(), c.answer, {43.6047, 1.4442});
    ASSERT_TRUE(service.ready());
    services.location = c.setting;
    auto controller = open();
    ASSERT_TRUE(controller);
    MapImportView& view = *controller->mapKitView();
    if (c.setting.empty()) {
      EXPECT_TRUE(view.pinPutButton()->isHidden()) << "hidden while no place is known";
    }
    if (c.pins) {
      ASSERT_TRUE(waitFor([&] { return !view.pinPutButton()->isHidden(); }, 10));
    } else {
      EXPECT_TRUE(
          waitFor([&] { return service.starts() > 0 || c.answer == FakeLocationService::Answer::Absent; }));
      core::RunLoop::main().runUntil([] { return false; }, 0.5);
    }
    settle(view);
    EXPECT_EQ(view.pinPutButton()->isHidden(), !c.pins);
    EXPECT_TRUE(view.pinPullButton()->isHidden());
    if (c.pins) {
      EXPECT_NEAR(view.mapView()->centerCoordinate().latitude, c.latitude, 1e-9);
    } else {
      EXPECT_EQ(view.mapView()->zoomLevel(), 0) << "the whole world";
    }
    EXPECT_EQ(service.clientsGiven(),
              c.setting.empty() && c.answer != FakeLocationService::Answer::Absent ? 1 : 0);
    if (c.pins && c.setting.empty()) {
      EXPECT_TRUE(waitFor([&] { return service.stops() == 1; }))
          << "one fix, then the map is left to the user";
    }
    controller->closeClicked();
    host->advance(1);
  }
}

}  // namespace
}  // namespace tray_test
