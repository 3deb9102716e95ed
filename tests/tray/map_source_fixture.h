// The map screen against a loopback fixture serving tiles and geocoder answers, opened from the tray's
// source menu.
#pragma once

#include <gtest/gtest.h>

#include "foundation/localized_text.h"
#include "foundation/network_checks.h"
#include "platform/graphics/image_codecs.h"
#include "platform/net/loopback_http_server.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/tray/tray_test_support.h"
#include "tray/map/map_import_controller.h"
#include "tray/map/map_source.h"

namespace tray_test {

using quilt::MapImportController;
using quilt::MapImportView;
using quilt::PhotoSourceType;

inline void setOnline(bool online) {
  quilt::setReachabilityService(quilt::ReachabilityService{
      [online] { return online; },
      [online](const std::string&) { return online ? quilt::kReachableViaWiFi : quilt::kNotReachable; }});
}

class MapSourceTest : public TrayScreen {
 protected:
  void SetUp() override {
    TrayScreen::SetUp();
    if (IsSkipped()) return;
    auto tile = gfx::encodePNG(*solidImage(256, 256, {0.18, 0.65, 0.63, 1}));
    ASSERT_TRUE(tile);
    tilePNG = *tile;
    server = net::LoopbackHttpServer::start(
        [this](const net::HttpServerRequest& request, net::LoopbackHttpServer::Responder respond) {
          if (request.path.rfind("/tiles/", 0) == 0 || request.path.rfind("/sat/", 0) == 0) {
            tilePaths.push_back(request.path);
            tileRequestHeaders.push_back(request.headers);
            if (holdTiles) {
              heldTiles.push_back(respond);
              return;
            }
            if (answerNotModified && net::findHeader(request.headers, "If-None-Match") == "\"v1\"") {
              net::HttpServerResponse response;
              response.status = 304;
              response.headers = tileHeaders;
              return respond(response);
            }
            if (!hostileTiles.empty()) {
              const auto& [status, body] = hostileTiles[tilePaths.size() % hostileTiles.size()];
              net::HttpServerResponse response;
              response.status = status;
              response.body = body;
              return respond(response);
            }
            net::HttpServerResponse response;
            response.headers = {{"Content-Type", "image/png"}};
            response.headers.insert(response.headers.end(), tileHeaders.begin(), tileHeaders.end());
            response.body = tilePNG;
            return respond(response);
          }
          if (request.path == "/maps/geo" || request.path == "/search" || request.path == "/reverse") {
            geocoderQueries.push_back(request.path == "/maps/geo" ? request.query : request.target);
            geocoderRequestHeaders.push_back(request.headers);
            if (holdGeocoder) {
              held = respond;
              return;
            }
            return respond(net::HttpServerResponse::text(geocoderStatus, "text/plain", geocoderReply));
          }
          respond(net::HttpServerResponse::text(404, "text/plain", "no such thing"));
        });
    ASSERT_TRUE(server);
    services.tileSources = {media::TileSource{server->baseURL() + "/tiles/{z}/{x}/{y}.png", kAttribution},
                            media::TileSource{server->baseURL() + "/sat/{z}/{x}/{y}.png", ""},
                            media::TileSource{}};
    services.userAgent = kUserAgent;
    services.geocoderEndpoint = server->baseURL() + "/";
    services.lookupTimeoutSeconds = 5;
    services.location = "48.85,2.35";
    setOnline(true);
    quilt::registerMapSource(*sources, [this] { return services; });
  }
  void TearDown() override {
    quilt::setReachabilityService({});
    held = nullptr;
    heldTiles.clear();
    TrayScreen::TearDown();
    server.reset();
  }

  std::shared_ptr<MapImportController> open() {
    EXPECT_TRUE(sources->open(PhotoSourceType::Map, *tray));
    host->advance(1);
    return std::dynamic_pointer_cast<MapImportController>(parent->presentedViewController());
  }
  // Waits for the answers of the loopback servers (real time) and for look-ups waiting their turn (the
  // screen's clock, which only the host moves).
  [[nodiscard]] bool waitFor(const std::function<bool()>& done, double seconds = 20) {
    for (double waited = 0; waited < seconds; waited += 0.25) {
      if (core::RunLoop::main().runUntil(done, 0.25)) return true;
      host->advance(0.25);
    }
    return done();
  }
  // Waits for the map's tiles and look-ups, then lets the screen settle.
  void settle(MapImportView& view) {
    ASSERT_TRUE(waitFor([&] { return view.mapView()->loadingTileCount() == 0 && !view.isSearching(); }));
    host->advance(0.5);
  }
  // The map screen on the offline grid (no tile template), centred on the user's place, with a pin put.
  void showPinnedGridMap() {
    services.tileSources = {};
    auto controller = open();
    ASSERT_TRUE(controller);
    MapImportView& view = *controller->mapKitView();
    ASSERT_TRUE(waitFor([&] { return !view.pinPutButton()->isHidden(); }));
    tap(*view.pinPutButton());
    ASSERT_TRUE(waitFor([&] { return !view.mapView()->annotations().empty(); }));
    host->advance(3);
  }
  void search(MapImportView& view, const std::string& text) {
    view.searchbar()->setText(text);
    view.searchButtonClicked(*view.searchbar());
  }

  static constexpr const char* kAttribution = "\u00A9 Test Map contributors";
  static constexpr const char* kUserAgent = "QuiltoramaTest/2.5 (map tests)";

  std::unique_ptr<net::LoopbackHttpServer> server;
  std::vector<net::HttpHeaders> tileRequestHeaders;
  net::HttpHeaders tileHeaders;  // sent with every tile
  bool holdTiles = false;        // tiles wait in heldTiles until answered
  std::vector<net::LoopbackHttpServer::Responder> heldTiles;
  bool answerNotModified = false;  // 304 to requests that name the ETag "v1"
  std::vector<uint8_t> tilePNG;
  std::vector<std::string> tilePaths;
  // The look-ups' queries ("/maps/geo" ones) or targets (path and query of the others), and their headers.
  std::vector<std::string> geocoderQueries;
  std::vector<net::HttpHeaders> geocoderRequestHeaders;
  std::vector<std::pair<int, std::vector<uint8_t>>> hostileTiles;  // (status, body) in turn, when set
  std::string geocoderReply = "200,4,48.5,2.25,1 Rue Example";
  int geocoderStatus = 200;
  bool holdGeocoder = false;
  net::LoopbackHttpServer::Responder held;
  quilt::MapServices services;
};

}  // namespace tray_test
