// The map screen without its tiles: tiles whose server cannot be reached leave a word over the map that it
// needs the network, tiles the server refuses one that the map could not be loaded, and either leaves
// nothing for Done to take; the word follows every tile in view, whatever order they come in; tiles still
// on their way are no such reason; and a search whose geocoder cannot be reached says so instead of
// "Address not found".
#include <array>
#include <functional>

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

// What the map screen shows over the map once its tiles have been answered.
enum class Word { None, Network, NotLoaded };

std::string wordName(Word word) {
  return word == Word::None ? "no word" : word == Word::Network ? "the network's word" : "not loaded";
}

struct MapTileTrouble : MapSourceTest {
  // Answers the held tile requests one at a time, in the order they were asked for, until no tile is on
  // its way: each tile of the map's zoom level with the status statusOf gives it (from its place among
  // them and whether it is the last one), the tile of the whole world shown before the user's place was
  // known with 404. Status 0 closes the tile server instead: that tile and every one after it find no
  // server.
  void answerTilesInTurn(MapImportView& view, const std::function<int(size_t, bool)>& statusOf) {
    const media::MapView& map = *view.mapView();
    const std::string inView = "/tiles/" + std::to_string(map.zoomLevel()) + "/";
    size_t answered = 0, ofView = 0;
    while (map.loadingTileCount() > 0) {
      ASSERT_TRUE(waitFor([&] { return heldTiles.size() > answered; }));
      const size_t before = map.loadingTileCount();
      const bool current = tilePaths[answered].rfind(inView, 0) == 0;
      const int status = current ? statusOf(ofView++, before == 1) : 404;
      const auto respond = heldTiles[answered++];
      if (status == 0) {
        server.reset();
        break;
      }
      net::HttpServerResponse response;
      response.status = status;
      if (status == 200) {
        response.headers = {{"Content-Type", "image/png"}};
        response.body = tilePNG;
      }
      respond(response);
      ASSERT_TRUE(waitFor([&] { return map.loadingTileCount() < before; }));
    }
    settle(view);
  }
  // The map screen, opened and centred on the user's place, its tiles held.
  std::shared_ptr<MapImportController> openHoldingTiles() {
    holdTiles = true;
    heldTiles.clear();
    tilePaths.clear();
    auto controller = open();
    EXPECT_TRUE(controller);
    if (controller) {
      EXPECT_TRUE(waitFor([&] { return !controller->mapKitView()->pinPutButton()->isHidden(); }));
    }
    return controller;
  }
  void expectWord(MapImportController& controller, Word word) {
    const MapImportView& view = *controller.mapKitView();
    SCOPED_TRACE(wordName(word));
    EXPECT_EQ(view.mapView()->showsTiles(), word == Word::None);
    EXPECT_EQ(controller.doneItem()->isEnabled(), word == Word::None) << "Done takes only a map";
    EXPECT_EQ(view.connectionNotice()->isHidden(), word != Word::Network);
    EXPECT_EQ(view.notLoadedNotice()->isHidden(), word != Word::NotLoaded);
    EXPECT_FALSE(controller.indicator()->isAnimating()) << "the loading has ended";
  }
};

TEST_F(MapTileTrouble, WhenNoTileInViewComesTheMapSaysWhyWhateverTheirOrder) {
  const struct {
    const char* name;
    std::function<int(size_t, bool)> statusOf;
    Word word;
  } cases[] = {
      {"every tile forbidden", [](size_t, bool) { return 403; }, Word::NotLoaded},
      {"every tile rate-limited", [](size_t, bool) { return 429; }, Word::NotLoaded},
      {"the server out of order", [](size_t, bool) { return 503; }, Word::NotLoaded},
      {"refusals of every kind",
       [](size_t i, bool) {
         return std::array{403, 429, 500, 503}[i % 4];
       },
       Word::NotLoaded},
      {"the last tile comes after the others were refused",
       [](size_t, bool last) { return last ? 200 : 403; }, Word::None},
      {"the first tile comes, the others are refused", [](size_t i, bool) { return i == 0 ? 200 : 429; },
       Word::None},
      {"every tile comes", [](size_t, bool) { return 200; }, Word::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto controller = openHoldingTiles();
    ASSERT_TRUE(controller);
    answerTilesInTurn(*controller->mapKitView(), c.statusOf);
    EXPECT_GT(tilePaths.size(), 2u) << "a view of several tiles";
    expectWord(*controller, c.word);
    controller->closeClicked();
    host->advance(1);
  }
}

TEST_F(MapTileTrouble, AServerThatRefusedAndThenWentAwayIsNoWordOfTheNetwork) {
  // The last tiles find no server, but the server was reached for the first: the network is there.
  auto controller = openHoldingTiles();
  ASSERT_TRUE(controller);
  answerTilesInTurn(*controller->mapKitView(), [](size_t i, bool) { return i == 0 ? 403 : 0; });
  expectWord(*controller, Word::NotLoaded);
  EXPECT_EQ(controller->mapKitView()->mapView()->tileTrouble(), media::TileTrouble::NotLoaded);
}

// A map whose server cannot be reached says that it needs the network, one whose server refuses every
// tile that it could not be loaded; Done takes nothing until a style whose tiles come is chosen.
TEST_F(MapSourceTest, AnEmptyMapSaysWhyAndGivesDoneNothingUntilAStyleComes) {
  const std::string tiles = "/tiles/{z}/{x}/{y}.png";
  const struct {
    std::string urlTemplate;
    std::vector<std::pair<int, std::vector<uint8_t>>> answers;
    media::TileTrouble trouble;
    const char *titleKey, *messageKey;
  } cases[] = {
      {closedLoopbackAddress() + tiles,
       {},
       media::TileTrouble::Unreachable,
       "ERROR_INTERNET_CONNECTION_CHECK_TITLE",
       "ERROR_INTERNET_CONNECTION_CHECK_MSG"},
      {server->baseURL() + tiles,
       {{403, {}}},
       media::TileTrouble::NotLoaded,
       "MAP_NOT_LOADED_TITLE",
       "MAP_NOT_LOADED_MSG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.urlTemplate);
    services.tileSources[0].urlTemplate = c.urlTemplate;
    hostileTiles = c.answers;
    auto controller = open();
    ASSERT_TRUE(controller);
    MapImportView& view = *controller->mapKitView();
    settle(view);
    ASSERT_EQ(view.mapView()->tileTrouble(), c.trouble);
    EXPECT_FALSE(view.mapView()->showsTiles());
    const bool unreachable = c.trouble == media::TileTrouble::Unreachable;
    const auto& notice = unreachable ? view.connectionNotice() : view.notLoadedNotice();
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->isHidden()) << "the map says why it is empty";
    EXPECT_TRUE((unreachable ? view.notLoadedNotice() : view.connectionNotice())->isHidden());
    EXPECT_EQ(textsIn(*notice), (std::vector<std::string>{quilt::localizedText(c.titleKey),
                                                          quilt::localizedText(c.messageKey)}));
    EXPECT_FALSE(controller->doneItem()->isEnabled());
    EXPECT_FALSE(controller->indicator()->isAnimating()) << "the loading has ended";

    controller->doneClicked();
    host->advance(1);
    EXPECT_EQ(parent->presentedViewController(), controller) << "the screen stays";
    EXPECT_EQ(browse().getPickingCount(), 0) << "no picture of an empty grid";

    // A style whose tiles come: the map is there again, and Done takes it.
    hostileTiles.clear();
    const int photos = contents().getPhotoCount();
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
    EXPECT_EQ(contents().getPhotoCount(), photos + 1);
  }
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

TEST_F(MapSourceTest, CaptureOfTheMapWhoseTilesAreRefused) {
  hostileTiles = {{403, {}}};
  services.location = "";
  auto controller = open();
  ASSERT_TRUE(controller);
  settle(*controller->mapKitView());
  EXPECT_TRUE(matchesFixture(host->captureScreen(), "map/map_screen_not_loaded_480"));
}

}  // namespace
}  // namespace tray_test
