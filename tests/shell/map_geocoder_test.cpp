// The map screen's look-ups through a Nominatim geocoder, as the program wires it (the web services' JSON
// reader), against a loopback fake of its /search and /reverse endpoints: a search finds Paris, the pin
// gets its address, replies that name no place say "Address not found", requests are one a second at most
// with the application's User-Agent, and a question asked before is not asked again.
#include "foundation/service_settings.h"
#include "platform/core/user_defaults.h"
#include "share/kit/nominatim_reply.h"
#include "tests/shell/shell_test_support.h"
#include "tests/tray/map_source_fixture.h"
#include "tray/map/map_annotation.h"

namespace tray_test {
namespace {

constexpr const char* kParis =
    R"([{"place_id":88066702,"lat":"48.8588897","lon":"2.3200410","display_name":"Paris, France"}])";

class NominatimMapTest : public MapSourceTest {
 protected:
  void SetUp() override {
    MapSourceTest::SetUp();
    if (IsSkipped()) return;
    services.geocoderProtocol = media::GeocoderProtocol::Nominatim;
    services.readNominatimReply = quilt::readNominatimPlace;
    geocoderReply = kParis;
  }
  MapImportView& openSettled() {
    controller = open();
    EXPECT_TRUE(controller);
    settle(*controller->mapKitView());
    return *controller->mapKitView();
  }
  std::shared_ptr<MapImportController> controller;
};

TEST_F(NominatimMapTest, ASearchForParisFindsParis) {
  MapImportView& view = openSettled();
  search(view, "Paris");
  settle(view);
  ASSERT_EQ(geocoderQueries.size(), 1u);
  EXPECT_EQ(geocoderQueries[0], "/search?q=Paris&format=jsonv2&limit=1");
  EXPECT_EQ(net::findHeader(geocoderRequestHeaders[0], "User-Agent"), kUserAgent);
  EXPECT_NEAR(view.mapView()->centerCoordinate().latitude, 48.8588897, 1e-9);
  EXPECT_NEAR(view.mapView()->centerCoordinate().longitude, 2.3200410, 1e-9);
  EXPECT_FALSE(visibleAlert());
}

TEST_F(NominatimMapTest, APutPinAsksForTheAddressOfTheFix) {
  geocoderReply = R"({"lat":"48.8500","lon":"2.3500","display_name":"Quai Example, Paris"})";
  MapImportView& view = openSettled();
  tap(*view.pinPutButton());
  ASSERT_TRUE(waitFor([&] { return !view.mapView()->annotations().empty(); }));
  EXPECT_EQ(geocoderQueries.back(), "/reverse?lat=48.850000&lon=2.350000&format=jsonv2");
  auto annotation = std::dynamic_pointer_cast<quilt::MapAnnotation>(view.mapView()->annotations()[0]);
  ASSERT_TRUE(annotation);
  EXPECT_EQ(annotation->address(), "Quai Example, Paris");
  EXPECT_EQ(annotation->coordinate(), view.mapView()->centerCoordinate());
}

TEST_F(NominatimMapTest, RepliesThatNameNoPlaceSayAddressNotFound) {
  struct Case {
    const char* name;
    int status;
    std::string reply;
  } const cases[] = {
      {"nothing found", 200, "[]"},
      {"error object", 200, R"({"error":"Unable to geocode"})"},
      {"malformed", 200, R"([{"lat":"48.5","lon":)"},
      {"hostile nesting", 200, std::string(100000, '[')},
      {"off the earth", 200, R"([{"lat":"123","lon":"456"}])"},
      {"HTML", 200, "<html><body>Bandwidth limit exceeded</body></html>"},
      {"refused", 429, kParis},
      {"server error", 503, kParis},
  };
  MapImportView& view = openSettled();
  const media::GeoCoordinate before = view.mapView()->centerCoordinate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    geocoderStatus = c.status;
    geocoderReply = c.reply;
    search(view, std::string("nowhere, ") + c.name);
    settle(view);
    auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "Address not found");
    pressAlertButton(0);
    EXPECT_EQ(view.mapView()->centerCoordinate(), before);
  }
}

TEST_F(NominatimMapTest, LookUpsGoOneASecondAtMost) {
  MapImportView& view = openSettled();
  search(view, "Paris");
  // The answer comes over the loopback; the screen's clock stands still meanwhile.
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !view.isSearching(); }, 10));
  search(view, "Lyon");
  core::RunLoop::main().runUntil([] { return false; }, 0.3);
  EXPECT_EQ(geocoderQueries.size(), 1u) << "the second waits its turn";
  EXPECT_TRUE(view.isSearching());
  EXPECT_TRUE(controller->indicator()->isAnimating());
  host->advance(0.9);
  core::RunLoop::main().runUntil([] { return false; }, 0.3);
  EXPECT_EQ(geocoderQueries.size(), 1u);
  host->advance(0.15);
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return geocoderQueries.size() == 2; }, 10));
  EXPECT_EQ(geocoderQueries[1], "/search?q=Lyon&format=jsonv2&limit=1");
  settle(view);
}

TEST_F(NominatimMapTest, AQuestionAskedBeforeIsAnsweredWithoutAsking) {
  MapImportView& view = openSettled();
  search(view, "Paris");
  settle(view);
  geocoderReply = R"([{"lat":"45.7578","lon":"4.8320","display_name":"Lyon"}])";
  search(view, "Lyon");
  settle(view);
  EXPECT_NEAR(view.mapView()->centerCoordinate().latitude, 45.7578, 1e-9);
  search(view, "Paris");
  settle(view);
  EXPECT_EQ(geocoderQueries.size(), 2u);
  EXPECT_NEAR(view.mapView()->centerCoordinate().latitude, 48.8588897, 1e-9) << "the answer remembered";
  // The next visit of the screen remembers it too.
  controller->closeClicked();
  host->advance(1);
  MapImportView& again = openSettled();
  search(again, "Lyon");
  settle(again);
  EXPECT_EQ(geocoderQueries.size(), 2u);
  EXPECT_NEAR(again.mapView()->centerCoordinate().latitude, 45.7578, 1e-9);
}

TEST_F(NominatimMapTest, ANewUserAsksNominatimAsTheProgramWiresIt) {
  const quilt::MapServices defaults = quilt::MapServices::fromSettings();
  EXPECT_EQ(defaults.geocoderEndpoint, "https://nominatim.openstreetmap.org");
  EXPECT_EQ(defaults.geocoderProtocol, media::GeocoderProtocol::Nominatim);
  core::UserDefaults::standard().set(quilt::kMapGeocoderFormatSetting, core::Value("csv"));
  EXPECT_EQ(quilt::MapServices::fromSettings().geocoderProtocol, media::GeocoderProtocol::Csv);
  core::UserDefaults::standard().remove(quilt::kMapGeocoderFormatSetting);
}

}  // namespace
}  // namespace tray_test
