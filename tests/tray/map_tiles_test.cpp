// The map's tiles as a tile server's usage policy asks: only the tiles in view, nearest the centre first,
// two at a time, with the application's User-Agent; kept on disk as their caching headers allow; the
// provider's attribution on the map and in the snapshot. And the map's defaults for a new user.
#include <filesystem>

#include "foundation/service_settings.h"
#include "platform/core/paths.h"
#include "platform/core/user_defaults.h"
#include "tests/tray/map_source_fixture.h"

namespace tray_test {
namespace {

// A fresh folder under the test's data home for the tile cache.
std::string freshCacheFolder(const std::string& name) {
  const std::string folder = core::libraryDirectory() + "/Caches/" + name;
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  return folder;
}

// The tiles (z/x/y paths under /tiles/) that a map of the size shows around the coordinate at the zoom.
std::vector<std::string> tilesInView(const media::GeoCoordinate& center, int zoom, gfx::Size size) {
  const gfx::Point c = media::worldPoint(center, zoom);
  std::vector<std::string> paths;
  const int count = 1 << zoom;
  for (int y = static_cast<int>(std::floor((c.y - size.height / 2) / 256));
       y <= static_cast<int>(std::floor((c.y + size.height / 2) / 256)); ++y)
    for (int x = static_cast<int>(std::floor((c.x - size.width / 2) / 256));
         x <= static_cast<int>(std::floor((c.x + size.width / 2) / 256)); ++x)
      if (y >= 0 && y < count)
        paths.push_back("/tiles/" + std::to_string(zoom) + "/" + std::to_string((x % count + count) % count) +
                        "/" + std::to_string(y) + ".png");
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

TEST_F(MapSourceTest, TilesComeTwoAtATimeNearestTheCentreFirstNamingTheApplication) {
  holdTiles = true;
  auto controller = open();
  ASSERT_TRUE(controller);
  MapImportView& view = *controller->mapKitView();
  media::MapView& map = *view.mapView();
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return heldTiles.size() == 2; }, 10));
  core::RunLoop::main().runUntil([] { return false; }, 0.3);
  EXPECT_EQ(heldTiles.size(), 2u) << "no third tile while two are under way";
  EXPECT_EQ(map.activeTileRequests(), 2u);
  // The world's tile went out before the fix centred the map; after it, the tile under the centre first.
  const std::string zoomPrefix = "/tiles/" + std::to_string(map.zoomLevel()) + "/";
  const auto ofTheFix = [&] {
    std::vector<std::string> paths;
    for (const auto& path : tilePaths)
      if (path.rfind(zoomPrefix, 0) == 0) paths.push_back(path);
    return paths;
  };
  const gfx::Point c = media::worldPoint(map.centerCoordinate(), map.zoomLevel());
  ASSERT_FALSE(ofTheFix().empty());
  EXPECT_EQ(ofTheFix()[0], zoomPrefix + std::to_string(static_cast<int>(c.x / 256)) + "/" +
                               std::to_string(static_cast<int>(c.y / 256)) + ".png")
      << "the tile under the centre comes first";
  // Answering lets the next ones go, two at a time, until every tile in view is in.
  while (!heldTiles.empty() || map.loadingTileCount() > 0) {
    ASSERT_LE(heldTiles.size(), 2u);
    auto answering = std::move(heldTiles);
    heldTiles.clear();
    for (auto& respond : answering) {
      net::HttpServerResponse response;
      response.headers = {{"Content-Type", "image/png"}};
      response.body = tilePNG;
      respond(response);
    }
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] { return !heldTiles.empty() || map.loadingTileCount() == 0; }, 10));
  }
  std::vector<std::string> asked = ofTheFix();
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, tilesInView(map.centerCoordinate(), map.zoomLevel(), map.bounds().size))
      << "each tile in view once, and nothing beyond it";
  for (const auto& headers : tileRequestHeaders)
    EXPECT_EQ(net::findHeader(headers, "User-Agent"), kUserAgent);
}

TEST_F(MapSourceTest, TilesWaitingTheirTurnAreDroppedWhenTheMapMovesOn) {
  holdTiles = true;
  auto controller = open();
  ASSERT_TRUE(controller);
  media::MapView& map = *controller->mapKitView()->mapView();
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return heldTiles.size() == 2; }, 10));
  // Far away at once: the waiting tiles of the first place are never asked for.
  map.setCenterCoordinate({-33.87, 151.21});
  holdTiles = false;
  for (auto& respond : heldTiles) respond(net::HttpServerResponse::text(404, "text/plain", "gone"));
  heldTiles.clear();
  settle(*controller->mapKitView());
  const auto sydney = tilesInView(map.centerCoordinate(), map.zoomLevel(), map.bounds().size);
  EXPECT_EQ(tilePaths.size(), 2 + sydney.size()) << "the two under way, then only what is in view";
}

TEST_F(MapSourceTest, KeptTilesCostTheServerWhatTheirCachingHeadersSay) {
  struct Case {
    const char* name;
    net::HttpHeaders headers;
    bool askedAgain, conditionally;
  } const cases[] = {
      {"fresh for an hour", {{"Cache-Control", "public, max-age=3600"}, {"ETag", "\"v1\""}}, false, false},
      {"expired, revalidated", {{"Cache-Control", "max-age=0"}, {"ETag", "\"v1\""}}, true, true},
      {"Expires in the past",
       {{"Cache-Control", "public"}, {"Expires", "Thu, 01 Jan 1970 00:00:00 GMT"}, {"ETag", "\"v1\""}},
       true,
       true},
      {"not to be stored", {{"Cache-Control", "no-store"}, {"ETag", "\"v1\""}}, true, false},
  };
  // (The loopback server ends every reply's head with "Cache-Control: no-store", which a Cache-Control
  // of the case's own comes before.)
  answerNotModified = true;
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.tileCacheFolder = freshCacheFolder("tiles" + std::to_string(++round));
    tileHeaders = c.headers;
    for (int visit = 0; visit < 2; ++visit) {
      tilePaths.clear();
      tileRequestHeaders.clear();
      auto controller = open();
      ASSERT_TRUE(controller);
      MapImportView& view = *controller->mapKitView();
      settle(view);
      if (visit == 0) {
        EXPECT_FALSE(tilePaths.empty());
      } else {
        EXPECT_EQ(!tilePaths.empty(), c.askedAgain);
        for (size_t i = 0; i < tileRequestHeaders.size(); ++i)
          EXPECT_EQ(net::findHeader(tileRequestHeaders[i], "If-None-Match").has_value(), c.conditionally)
              << tilePaths[i];
        const gfx::ImagePtr snapshot = view.makeMapImageAtScale(1);
        ASSERT_TRUE(snapshot);
        EXPECT_TRUE(pixelNear(snapshot, {10, 10}, 0x2EA6A1)) << "the kept tiles are shown";
      }
      controller->closeClicked();
      host->advance(1);
    }
  }
}

TEST_F(MapSourceTest, TheProviderMarkShowsTheStylesAttributionAndStaysInTheSnapshot) {
  auto controller = open();
  ASSERT_TRUE(controller);
  MapImportView& view = *controller->mapKitView();
  settle(view);
  const auto& mark = view.mapView()->providerMark();
  ASSERT_TRUE(mark);
  EXPECT_FALSE(mark->isHidden());
  EXPECT_EQ(mark->text(), kAttribution);
  EXPECT_DOUBLE_EQ(mark->frame().maxY(), 365 - mark->frame().minX()) << "lifted above the style control";
  const gfx::Rect styleControl = view.convertRectToView(view.segmentControl()->frame(), view.mapView().get());
  EXPECT_LE(mark->frame().maxY(), styleControl.minY());
  // The mark's pale band over the tile, at its left edge where no letter is.
  const gfx::Point inBand{mark->frame().minX() + 1, mark->frame().midY()};
  const gfx::ImagePtr snapshot = view.makeMapImageAtScale(2);
  ASSERT_TRUE(snapshot);
  EXPECT_TRUE(pixelNear(snapshot, inBand, 0xCBE9E8, 12)) << "the attribution is in the snapshot";
  // A style whose source names no attribution shows none.
  view.segmentControl()->setSelectedSegmentIndex(2);
  view.segmentChanged();
  settle(view);
  EXPECT_TRUE(mark->isHidden());
  EXPECT_FALSE(pixelNear(view.makeMapImageAtScale(2), inBand, 0xCBE9E8, 12));
}

TEST_F(MapSourceTest, ANewUserGetsOpenStreetMapsTilesWithItsAttribution) {
  quilt::MapServices defaults = quilt::MapServices::fromSettings();
  EXPECT_EQ(defaults.tileSources[0].urlTemplate, "https://tile.openstreetmap.org/{z}/{x}/{y}.png");
  EXPECT_EQ(defaults.tileSources[0].attribution, "\u00A9 OpenStreetMap contributors");
  EXPECT_EQ(defaults.tileSources[1].urlTemplate, "") << "no satellite pictures there";
  EXPECT_EQ(defaults.tileSources[2].urlTemplate, "");
  EXPECT_EQ(defaults.userAgent.rfind("Quiltorama/", 0), 0u);
  EXPECT_EQ(defaults.tileCacheFolder, core::libraryDirectory() + "/Caches/MapTiles");
  // Each style's address and attribution stay settings.
  auto& stored = core::UserDefaults::standard();
  stored.set(quilt::kMapTileURLSetting, core::Value(std::string("https://tiles.example/{z}/{x}/{y}.png")));
  stored.set(quilt::kMapSatelliteTileAttributionSetting, core::Value(std::string("Pictures: Example")));
  defaults = quilt::MapServices::fromSettings();
  EXPECT_EQ(defaults.tileSources[0].urlTemplate, "https://tiles.example/{z}/{x}/{y}.png");
  EXPECT_EQ(defaults.tileSources[1].attribution, "Pictures: Example");
  stored.remove(quilt::kMapTileURLSetting);
  stored.remove(quilt::kMapSatelliteTileAttributionSetting);
}

}  // namespace
}  // namespace tray_test
