// The map snapshot source against a loopback fixture serving tiles and geocoder answers: the map centres
// on the user's place, an address search moves it (without the main loop waiting, escaped, with a time-out),
// a pin is put at the centre and removed, the styles fetch their own tiles, and Done hands the snapshot to
// the tray.
#include "tests/tray/map_source_fixture.h"

namespace tray_test {
namespace {

TEST_F(MapSourceTest, ASearchMovesTheMapAndTheSnapshotLandsInTheTray) {
  auto controller = open();
  ASSERT_TRUE(controller);
  MapImportView& view = *controller->mapKitView();
  settle(view);
  const media::MapView& map = *view.mapView();
  EXPECT_NEAR(map.centerCoordinate().latitude, 48.85, 1e-9) << "centred once on the user's place";
  EXPECT_FALSE(view.pinPutButton()->isHidden());
  EXPECT_FALSE(tilePaths.empty());
  const std::string zoomPrefix = "/tiles/" + std::to_string(map.zoomLevel()) + "/";
  EXPECT_TRUE(std::any_of(tilePaths.begin(), tilePaths.end(), [&](const std::string& path) {
    return path.rfind(zoomPrefix, 0) == 0;
  })) << "tiles of the zoom that shows the region";
  EXPECT_FALSE(controller->indicator()->isAnimating()) << "the wheel stops when the tiles are in";

  search(view, "Quai d'Orsay & Co = 1+1 #5");
  EXPECT_TRUE(view.isSearching()) << "the look-up does not hold up the main loop";
  settle(view);
  ASSERT_EQ(geocoderQueries.size(), 1u);
  EXPECT_EQ(geocoderQueries[0], "q=Quai%20d%27Orsay%20%26%20Co%20%3D%201%2B1%20%235&output=csv");
  EXPECT_NEAR(map.centerCoordinate().latitude, 48.5, 1e-9);
  EXPECT_NEAR(map.centerCoordinate().longitude, 2.25, 1e-9);
  const media::CoordinateRegion region = map.region();
  EXPECT_GE(region.span.latitudeDelta, 0.02);
  EXPECT_LE(region.span.latitudeDelta, 0.08) << "the span of 0.02 degrees fits at the nearest zoom";
  EXPECT_FALSE(visibleAlert());

  const gfx::ImagePtr snapshot = view.makeMapImageAtScale(2);
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->pixelWidth(), 640);
  EXPECT_EQ(snapshot->pixelHeight(), static_cast<int>(map.bounds().height() * 2));
  EXPECT_TRUE(pixelNear(snapshot, {10, 10}, 0x2EA6A1)) << "the snapshot shows the tiles";

  tray->doSelectPhoto();  // the source menu is under the map screen
  host->advance(0.5);
  controller->doneClicked();
  host->advance(1);
  EXPECT_FALSE(parent->presentedViewController());
  waitForLoading();
  EXPECT_EQ(contents().getPhotoCount(), 1);
  EXPECT_FALSE(tray->photoView()) << "the menu closed";
}

TEST_F(MapSourceTest, RepliesThatFindNothingSayAddressNotFound) {
  struct Case {
    const char* name;
    int status;
    std::string reply;
  } const cases[] = {
      {"status 602", 200, "602,0,0,0"},
      {"short", 200, "200,4,48.5"},
      {"empty", 200, ""},
      {"server error", 500, "200,4,10,10"},
      {"not numbers", 200, "200,4,north,east"},
      {"off the earth", 200, "200,4,123,456"},
  };
  auto controller = open();
  ASSERT_TRUE(controller);
  MapImportView& view = *controller->mapKitView();
  settle(view);
  const media::GeoCoordinate before = view.mapView()->centerCoordinate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    geocoderStatus = c.status;
    geocoderReply = c.reply;
    search(view, std::string("nowhere, ") + c.name);  // a question asked before is not asked again
    settle(view);
    auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "ERROR");
    EXPECT_EQ(alert->message(), "Address not found");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "OK");
    pressAlertButton(0);
    EXPECT_EQ(view.mapView()->centerCoordinate(), before) << "the map stays";
  }
}

TEST_F(MapSourceTest, APlaceOnTheEquatorOrTheMeridianIsFound) {
  auto controller = open();
  ASSERT_TRUE(controller);
  MapImportView& view = *controller->mapKitView();
  settle(view);
  for (const auto& [reply, latitude, longitude] :
       {std::tuple{"200,4,0,2.25", 0.0, 2.25}, {"200,4,51.48,0", 51.48, 0.0}, {"200,8,0,0", 0.0, 0.0}}) {
    geocoderReply = reply;
    search(view, std::string("somewhere at ") + reply);
    settle(view);
    EXPECT_FALSE(visibleAlert()) << reply;
    EXPECT_NEAR(view.mapView()->centerCoordinate().latitude, latitude, 1e-9) << reply;
    EXPECT_NEAR(view.mapView()->centerCoordinate().longitude, longitude, 1e-9) << reply;
  }
}

TEST_F(MapSourceTest, ALookUpThatNeverAnswersTimesOut) {
  services.lookupTimeoutSeconds = 1;
  holdGeocoder = true;
  auto controller = open();
  ASSERT_TRUE(controller);
  MapImportView& view = *controller->mapKitView();
  settle(view);
  search(view, "slow street");
  EXPECT_TRUE(view.isSearching());
  EXPECT_TRUE(controller->indicator()->isAnimating()) << "the wheel shows the look-up";
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !view.isSearching(); }, 15));
  host->advance(0.5);
  auto alert = visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "Address not found");
  EXPECT_FALSE(controller->indicator()->isAnimating());
}

TEST_F(MapSourceTest, APinIsPutAtTheCentreEachTimeAndRemovedWithAllOthers) {
  auto controller = open();
  ASSERT_TRUE(controller);
  MapImportView& view = *controller->mapKitView();
  settle(view);
  for (int round = 0; round < 2; ++round) {
    tap(*view.pinPutButton());
    EXPECT_TRUE(view.pinPutButton()->isHidden());
    EXPECT_FALSE(view.pinPullButton()->isHidden());
    ASSERT_TRUE(waitFor([&] { return !view.mapView()->annotations().empty(); }));
    host->advance(0.5);
    ASSERT_EQ(view.mapView()->annotations().size(), 1u);
    EXPECT_EQ(view.mapView()->annotations()[0]->coordinate(), view.mapView()->centerCoordinate());
    auto pin = view.mapView()->viewForAnnotation(view.mapView()->annotations()[0]);
    ASSERT_TRUE(pin);
    EXPECT_TRUE(pin->isDraggable());
    tap(*view.pinPullButton());
    EXPECT_TRUE(view.mapView()->annotations().empty());
    EXPECT_FALSE(view.pinPutButton()->isHidden());
  }
  EXPECT_EQ(geocoderQueries.back(), "q=48.850000%2C2.350000&output=csv")
      << "the reverse look-up asks for the fix";
}

TEST_F(MapSourceTest, ADraggedPinMovesItsPlace) {
  auto controller = open();
  ASSERT_TRUE(controller);
  MapImportView& view = *controller->mapKitView();
  settle(view);
  tap(*view.pinPutButton());
  ASSERT_TRUE(waitFor([&] { return !view.mapView()->annotations().empty(); }));
  host->advance(0.5);
  auto annotation = view.mapView()->annotations()[0];
  auto pin = view.mapView()->viewForAnnotation(annotation);
  const gfx::Rect pinFrame = pin->convertRectToView(pin->bounds(), nullptr);
  const media::GeoCoordinate before = annotation->coordinate();
  host->drag(pinFrame.center(), {pinFrame.midX() + 40, pinFrame.midY() + 30});
  host->runPending();
  EXPECT_GT(annotation->coordinate().longitude, before.longitude) << "moved east";
  EXPECT_LT(annotation->coordinate().latitude, before.latitude) << "moved south";
}

TEST_F(MapSourceTest, PinchingZoomsALevelPerDoublingAndPanningMovesTheCentre) {
  auto controller = open();
  ASSERT_TRUE(controller);
  MapImportView& view = *controller->mapKitView();
  settle(view);
  media::MapView& map = *view.mapView();
  const gfx::Point middle = map.convertRectToView(map.bounds(), nullptr).center();
  const int zoom = map.zoomLevel();
  host->pinch(middle, 60, 130);
  EXPECT_EQ(map.zoomLevel(), zoom + 1);
  host->pinch(middle, 160, 38);
  EXPECT_EQ(map.zoomLevel(), zoom - 1);
  const media::GeoCoordinate before = map.centerCoordinate();
  host->drag({middle.x + 50, middle.y}, {middle.x - 50, middle.y});
  EXPECT_GT(map.centerCoordinate().longitude, before.longitude) << "dragging left shows what lies east";
  EXPECT_NEAR(map.centerCoordinate().latitude, before.latitude, 1e-9);
  settle(view);
}

TEST_F(MapSourceTest, EachStyleHasItsOwnTilesAndAStyleWithoutTilesDrawsTheGrid) {
  auto controller = open();
  ASSERT_TRUE(controller);
  MapImportView& view = *controller->mapKitView();
  settle(view);
  view.segmentControl()->setSelectedSegmentIndex(1);
  view.segmentChanged();
  EXPECT_EQ(view.mapView()->mapType(), media::MapType::Satellite);
  settle(view);
  EXPECT_EQ(tilePaths.back().rfind("/sat/", 0), 0u);
  const size_t requests = tilePaths.size();
  view.segmentControl()->setSelectedSegmentIndex(2);
  view.segmentChanged();
  EXPECT_EQ(view.mapView()->mapType(), media::MapType::Hybrid);
  settle(view);
  EXPECT_EQ(tilePaths.size(), requests) << "no template, no request";
}

TEST_F(MapSourceTest, TilesThatAreNoPicturesLeaveTheGridAndTheLoadingEnds) {
  const std::vector<uint8_t> png = tilePNG;
  std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  // A PNG whose header claims 100000 x 100000 pixels.
  std::vector<uint8_t> huge = png;
  for (size_t at : {16, 20}) {
    huge[at] = 0x00;
    huge[at + 1] = 0x01;
    huge[at + 2] = 0x86;
    huge[at + 3] = 0xA0;
  }
  const std::string text = "<html>not a tile</html>";
  hostileTiles = {{200, truncated},
                  {200, huge},
                  {200, {}},
                  {200, {text.begin(), text.end()}},
                  {404, png},
                  {500, {}},
                  {200, {0xFF, 0xD8, 0xFF, 0xE0, 0x00}}};
  auto controller = open();
  ASSERT_TRUE(controller);
  MapImportView& view = *controller->mapKitView();
  settle(view);
  // Panning westwards asks for more tiles until every kind of reply has been served.
  for (int i = 0; i < 4 && tilePaths.size() <= hostileTiles.size(); ++i) {
    host->drag({300, 300}, {20, 300});
    settle(view);
  }
  EXPECT_GT(tilePaths.size(), hostileTiles.size());
  EXPECT_FALSE(controller->indicator()->isAnimating());
  const gfx::ImagePtr snapshot = view.makeMapImageAtScale(1);
  ASSERT_TRUE(snapshot);
  int ground = 0;
  for (double x : {23.0, 87.0, 151.0, 215.0, 279.0})
    for (double y : {21.0, 85.0, 149.0, 213.0}) {
      EXPECT_FALSE(pixelNear(snapshot, {x, y}, 0x2EA6A1)) << "no tile drawn at " << x << ", " << y;
      ground += static_cast<bool>(pixelNear(snapshot, {x, y}, 0xFAF7F0, 12));
    }
  EXPECT_GT(ground, 10) << "the offline grid stands in";
}

TEST_F(MapSourceTest, WithoutALocationThePinButtonsStayHiddenAndDoneStillWorks) {
  services.location = "";
  auto controller = open();
  ASSERT_TRUE(controller);
  MapImportView& view = *controller->mapKitView();
  settle(view);
  EXPECT_TRUE(view.pinPutButton()->isHidden());
  EXPECT_TRUE(view.pinPullButton()->isHidden());
  EXPECT_FALSE(view.hasReverseGeocoder());
  EXPECT_EQ(view.mapView()->zoomLevel(), 0) << "the whole world";
  controller->doneClicked();
  host->advance(1);
  waitForLoading();
  EXPECT_EQ(contents().getPhotoCount(), 1);
}

TEST_F(MapSourceTest, ALocationSettingThatIsNoPlaceHidesThePinButtons) {
  services.location = "here,there";
  auto controller = open();
  ASSERT_TRUE(controller);
  settle(*controller->mapKitView());
  EXPECT_TRUE(controller->mapKitView()->pinPutButton()->isHidden());
  EXPECT_EQ(controller->mapKitView()->mapView()->zoomLevel(), 0);
}

TEST_F(MapSourceTest, WithoutTheNetworkTheMapDoesNotOpen) {
  setOnline(false);
  EXPECT_TRUE(sources->open(PhotoSourceType::Map, *tray));
  host->advance(0.5);
  EXPECT_FALSE(parent->presentedViewController());
  auto alert = visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->tag(), quilt::kNoNetworkAlertTag);
  EXPECT_EQ(alert->message(), quilt::localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"));
  pressAlertButton(0);
}

TEST_F(MapSourceTest, CancelClosesTheScreenAndNothingKeepsItAlive) {
  std::weak_ptr<MapImportController> weak;
  std::weak_ptr<MapImportView> weakView;
  {
    auto controller = open();
    ASSERT_TRUE(controller);
    weak = controller;
    weakView = controller->mapKitView();
    settle(*controller->mapKitView());
    controller->closeClicked();
  }
  host->advance(1);
  EXPECT_FALSE(parent->presentedViewController());
  EXPECT_EQ(browse().getPickingCount(), 0);
  EXPECT_TRUE(weak.expired()) << "the map view's delegate does not own the screen";
  EXPECT_TRUE(weakView.expired());
}

class TallMapSourceTest : public MapSourceTest {
 protected:
  double screenHeight() const override { return 568; }
};

TEST_F(MapSourceTest, CaptureOfTheMapScreen) {
  showPinnedGridMap();
  EXPECT_TRUE(matchesFixture(host->captureScreen(), "map/map_screen_480"));
}

TEST_F(TallMapSourceTest, CaptureOfTheMapScreen) {
  showPinnedGridMap();
  EXPECT_TRUE(matchesFixture(host->captureScreen(), "map/map_screen_568"));
}

}  // namespace
}  // namespace tray_test
