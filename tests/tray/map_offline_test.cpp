// The map screen without the network: tiles whose server cannot be reached leave a word over the map that
// it needs the network and nothing for Done to take, tiles still on their way are no such reason, and a
// search whose geocoder cannot be reached says so instead of "Address not found".
#include "platform/ui/controls/label.h"
#include "tests/tray/map_source_fixture.h"

namespace tray_test {
namespace {

// An address on this machine where nothing listens any more: a loopback server's, closed again.
std::string closedLoopbackAddress() {
  auto server = net::LoopbackHttpServer::start(
      [](const net::HttpServerRequest&, net::LoopbackHttpServer::Responder respond) {
        respond(net::HttpServerResponse::text(404, "text/plain", ""));
      });
  return server ? server->baseURL() : "http://127.0.0.1:9";
}

// A host name no resolver can look up (its first label is longer than names may have): the look-up fails
// on this machine without asking any name server.
const std::string kUnresolvableHost = "http://" + std::string(64, 'a') + ".invalid";

// The texts of the labels under the view.
std::vector<std::string> textsIn(const ui::View& view) {
  std::vector<std::string> texts;
  for (const auto& subview : view.subviews()) {
    if (auto label = std::dynamic_pointer_cast<ui::Label>(subview)) texts.push_back(label->text());
    for (auto& text : textsIn(*subview)) texts.push_back(std::move(text));
  }
  return texts;
}

TEST_F(MapSourceTest, UnreachableTilesSayTheMapNeedsTheNetworkAndGiveDoneNothing) {
  services.tileSources[0].urlTemplate = closedLoopbackAddress() + "/tiles/{z}/{x}/{y}.png";
  auto controller = open();
  ASSERT_TRUE(controller);
  MapImportView& view = *controller->mapKitView();
  settle(view);
  ASSERT_TRUE(view.mapView()->isTileServerUnreachable());
  EXPECT_FALSE(view.mapView()->showsTiles());
  const auto& notice = view.connectionNotice();
  ASSERT_TRUE(notice);
  EXPECT_FALSE(notice->isHidden()) << "the map says why it is empty";
  EXPECT_EQ(textsIn(*notice),
            (std::vector<std::string>{quilt::localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE"),
                                      quilt::localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG")}));
  EXPECT_FALSE(controller->doneItem()->isEnabled());
  EXPECT_FALSE(controller->indicator()->isAnimating()) << "the loading has ended";

  controller->doneClicked();
  host->advance(1);
  EXPECT_EQ(parent->presentedViewController(), controller) << "the screen stays";
  EXPECT_EQ(browse().getPickingCount(), 0) << "no picture of an empty grid";

  // A style whose tiles come: the map is there again, and Done takes it.
  view.segmentControl()->setSelectedSegmentIndex(1);
  view.segmentChanged();
  settle(view);
  EXPECT_TRUE(view.mapView()->showsTiles());
  EXPECT_TRUE(notice->isHidden());
  EXPECT_TRUE(controller->doneItem()->isEnabled());
  controller->doneClicked();
  host->advance(1);
  EXPECT_FALSE(parent->presentedViewController());
  waitForLoading();
  EXPECT_EQ(contents().getPhotoCount(), 1);
}

TEST_F(MapSourceTest, TilesOnTheirWayGiveDoneNothingYetButAreNoWordOfTheNetwork) {
  holdTiles = true;
  auto controller = open();
  ASSERT_TRUE(controller);
  MapImportView& view = *controller->mapKitView();
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !heldTiles.empty(); }, 10));
  host->advance(0.5);
  EXPECT_FALSE(controller->doneItem()->isEnabled());
  EXPECT_TRUE(view.connectionNotice()->isHidden());
  holdTiles = false;
  for (auto& respond : heldTiles) {
    net::HttpServerResponse response;
    response.headers = {{"Content-Type", "image/png"}};
    response.body = tilePNG;
    respond(response);
  }
  heldTiles.clear();
  settle(view);
  EXPECT_TRUE(controller->doneItem()->isEnabled());
  EXPECT_TRUE(view.connectionNotice()->isHidden());
}

TEST_F(MapSourceTest, ASearchWhoseGeocoderCannotBeReachedSaysSoNotAddressNotFound) {
  for (const std::string& endpoint : {kUnresolvableHost, closedLoopbackAddress()}) {
    SCOPED_TRACE(endpoint);
    services.geocoderEndpoint = endpoint;
    auto controller = open();
    ASSERT_TRUE(controller);
    MapImportView& view = *controller->mapKitView();
    settle(view);
    const media::GeoCoordinate before = view.mapView()->centerCoordinate();
    search(view, "Paris");
    settle(view);
    auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), quilt::kNoNetworkAlertTag);
    EXPECT_EQ(alert->title(), quilt::localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE"));
    EXPECT_EQ(alert->message(), quilt::localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"));
    pressAlertButton(0);
    EXPECT_EQ(view.mapView()->centerCoordinate(), before) << "the map stays";
    EXPECT_TRUE(view.mapView()->showsTiles()) << "the tiles come from elsewhere";
    controller->closeClicked();
    host->advance(1);
  }
  EXPECT_TRUE(geocoderQueries.empty());
}

TEST_F(MapSourceTest, CaptureOfTheMapWithoutTheNetwork) {
  services.tileSources[0].urlTemplate = closedLoopbackAddress() + "/tiles/{z}/{x}/{y}.png";
  services.location = "";
  auto controller = open();
  ASSERT_TRUE(controller);
  settle(*controller->mapKitView());
  EXPECT_TRUE(matchesFixture(host->captureScreen(), "map/map_screen_offline_480"));
}

}  // namespace
}  // namespace tray_test
