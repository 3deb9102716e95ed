/*
 * Runs the map picker's view: a tile map under a search bar, a map-type switch, pin put and remove
 * buttons, and two hidden notices. build makes the view the delegate of the map, the search bar
 * and the location manager. The first location fix shows that region, reveals the put button and
 * creates the reverse geocoder, which the put button then uses to drop a draggable pin at the
 * map's centre. Address searches move the region. Tile loading and address look-ups drive a single
 * busy report to the delegate, and tile changes update the notices and the has-map report.
 */
#include "tray/map/map_import_view.h"

#include "foundation/localized_text.h"
#include "foundation/service_settings.h"
#include "foundation/ui/alerts.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/image_helpers.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/ui/compositor.h"
#include "tray/map/map_annotation.h"
#include "tray/map/map_notice.h"

namespace quilt {

namespace {

constexpr double kButtonMargin = 6;

// The pin buttons' look: a background image, a grey bold title moved right by the inset (a dark grey, which
// reads at 4.5:1 on the yellow button; the middle grey did not).
std::shared_ptr<ui::Button> pinButton(const std::string& imageName, const std::string& titleKey,
                                      int leftInset, double x, double y) {
  auto button = buttonWithFrame({});
  const gfx::ImagePtr image = loadImage(imageName);
  setButtonBackgroundImage(*button, image);
  setButtonTitle(*button, localizedText(titleKey), std::nullopt, 12);
  button->setFont(gfx::Font::boldSystemFont(12));
  setButtonTitleColor(*button, {0.3, 0.3, 0.3, 1});
  setButtonTitleInsets(*button, 0, leftInset, 0, 0);
  // Without the image, the button still gets a 78-by-34 frame, the same width that build assumes
  // when it places the button.
  const gfx::Size size = image ? image->size() : gfx::Size{78, 34};
  button->setFrame({x, y, size.width, size.height});
  return button;
}

// The services with a traffic of their own when none is shared, so that the view's two geocoders (the
// address search and the reverse look-up) at least share one.
MapServices withGeocoderTraffic(MapServices services) {
  // Only a null traffic is replaced; a traffic that is passed in is kept.
  if (!services.geocoderTraffic) services.geocoderTraffic = std::make_shared<media::GeocoderTraffic>();
  return services;
}

}  // namespace

MapServices MapServices::fromSettings() {
  MapServices services;
  services.tileSources = {
      media::TileSource{serviceSetting(kMapTileURLSetting), serviceSetting(kMapTileAttributionSetting)},
      media::TileSource{serviceSetting(kMapSatelliteTileURLSetting),
                        serviceSetting(kMapSatelliteTileAttributionSetting)},
      media::TileSource{serviceSetting(kMapHybridTileURLSetting),
                        serviceSetting(kMapHybridTileAttributionSetting)}};
  services.userAgent = serviceSetting(kMapUserAgentSetting);
  services.tileCacheFolder = core::libraryDirectory() + "/Caches/MapTiles";
  services.geocoderEndpoint = serviceSetting(kMapGeocoderURLSetting);
  const std::string format = serviceSetting(kMapGeocoderFormatSetting);
  // Any value other than csv falls back to the Nominatim protocol, and a value that is not jsonv2
  // is also logged.
  if (format != "jsonv2" && format != "csv")
    core::log("map: unknown geocoder format \"%s\", using jsonv2", format.c_str());
  services.geocoderProtocol =
      format == "csv" ? media::GeocoderProtocol::Csv : media::GeocoderProtocol::Nominatim;
  services.lookupTimeoutSeconds = serviceNumberSetting(kMapLookupTimeoutSetting);
  services.location = serviceSetting(kMapLocationSetting);
  services.desktopLocation = media::DesktopLocationOptions{"", core::kApplicationId};
  return services;
}

std::shared_ptr<MapImportView> MapImportView::initWithFrame(const gfx::Rect& frame, MapServices services) {
  auto view = std::make_shared<MapImportView>(frame, std::move(services));
  view->build();
  return view;
}

MapImportView::MapImportView(const gfx::Rect& frame, MapServices services)
    : ui::View(frame),
      services_(withGeocoderTraffic(std::move(services))),
      addressLookup_(geocoderService()) {}

media::GeocoderService MapImportView::geocoderService() const {
  return {services_.geocoderEndpoint, services_.geocoderProtocol,     services_.readNominatimReply,
          services_.userAgent,        services_.lookupTimeoutSeconds, services_.geocoderTraffic};
}

MapImportView::~MapImportView() {
  // Stops location updates that build started, in case no fix has stopped them already.
  if (locationManager_) locationManager_->stopUpdatingLocation();
}

void MapImportView::build() {
  const double width = frame().width(), height = frame().height(), x = frame().minX();
  auto self = std::static_pointer_cast<MapImportView>(sharedView());

  // The map sits below the search bar and fills the rest of the height.
  mapView_ =
      std::make_shared<media::MapView>(gfx::Rect{0, kSearchBarHeight, width, height - kSearchBarHeight});
  mapView_->setDelegate(std::static_pointer_cast<media::MapViewDelegate>(self));
  mapView_->setUserAgent(services_.userAgent);
  // An empty folder means no tile cache.
  if (!services_.tileCacheFolder.empty())
    mapView_->setTileCache(std::make_shared<media::TileCache>(services_.tileCacheFolder));
  mapView_->setTileSources(services_.tileSources);
  addSubview(mapView_);

  searchbar_ = std::make_shared<ui::SearchBar>(gfx::Rect{0, 0, width, kSearchBarHeight});
  searchbar_->setPlaceholder(localizedText("MAP_SEARCH"));
  searchbar_->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(self));
  addSubview(searchbar_);

  locationManager_ = std::make_shared<media::LocationManager>(services_.location, services_.desktopLocation);

  segmentControl_ = std::make_shared<ui::SegmentedControl>(
      std::vector<std::string>{localizedText("MAP_0"), localizedText("MAP_1"), localizedText("MAP_2")},
      gfx::Rect{x + 6, height - 38, 230, 30});
  segmentControl_->setSegmentedControlStyle(ui::SegmentedControlStyle::Bar);
  segmentControl_->setSelectedSegmentIndex(0);
  segmentControl_->addAction(
      ui::ControlEventValueChanged, [this](ui::Control&, const ui::Event*) { segmentChanged(); }, this);
  addSubview(segmentControl_);

  const gfx::ImagePtr putImage = loadImage("mapPin.png");
  // Both pin buttons share one spot, 6 points in from the right edge and sized by the put image
  // (78 wide without it); the put and remove actions switch which of the two is shown.
  const double buttonX = width - (putImage ? putImage->size().width : 78) - kButtonMargin;
  pinPutButton_ = pinButton("mapPin.png", "MAP_PIN_PUT", 9, buttonX, height - 40);
  setButtonAction(*pinPutButton_, this, [this](ui::Control&, const ui::Event*) { putPinAnnotation(); });
  pinPutButton_->setHidden(true);
  addSubview(pinPutButton_);
  pinPullButton_ = pinButton("mapPinOn.png", "MAP_PIN_REMOVE", 13, buttonX, height - 40);
  setButtonAction(*pinPullButton_, this, [this](ui::Control&, const ui::Event*) { pullPinAnnotation(); });
  pinPullButton_->setHidden(true);
  addSubview(pinPullButton_);

  // Both notices cover the map's frame; updateMapShown unhides at most one of them, according to
  // the tile trouble.
  connectionNotice_ = makeMapNotice(mapView_->frame(), "ERROR_INTERNET_CONNECTION_CHECK_TITLE",
                                    "ERROR_INTERNET_CONNECTION_CHECK_MSG");
  addSubview(connectionNotice_);
  notLoadedNotice_ = makeMapNotice(mapView_->frame(), "MAP_NOT_LOADED_TITLE", "MAP_NOT_LOADED_MSG");
  addSubview(notLoadedNotice_);

  // A clear control over the whole view, hidden until the search bar is being edited; a tap on it
  // ends editing.
  control_ = std::make_shared<ui::Control>(bounds());
  control_->setBackgroundColor(gfx::Color::clear());
  control_->setHidden(true);
  setButtonAction(*control_, this, [this](ui::Control&, const ui::Event*) { touchUpInside(); });
  addSubview(control_);

  relocateGoogleLogo();
  // Sets the notices and the has-map state from the start. Any report goes nowhere yet, because
  // build runs inside initWithFrame, before a delegate can be set.
  updateMapShown();
  // Without location services the put button stays hidden, so no pin can be placed.
  if (locationManager_->locationServicesEnabled()) {
    locationManager_->setDelegate(std::static_pointer_cast<media::LocationManagerDelegate>(self));
    locationManager_->startUpdatingLocation();
  }
}

void MapImportView::relocateGoogleLogo() {
  const auto& logo = mapView_->providerMark();
  if (!logo) return;
  gfx::Rect frame = logo->frame();
  // Puts the provider mark's bottom one left inset above kLogoBaseline: a mark at x 5 that is 20
  // high gets y = kLogoBaseline - 25.
  frame.origin.y = kLogoBaseline - frame.height() - frame.minX();
  logo->setFrame(frame);
}

void MapImportView::segmentChanged() {
  static constexpr media::MapType kTypes[] = {media::MapType::Standard, media::MapType::Satellite,
                                              media::MapType::Hybrid};
  const int index = segmentControl_->selectedSegmentIndex();
  // An index outside the three segments, such as a negative one, leaves the map type unchanged.
  if (index >= 0 && index < 3) mapView_->setMapType(kTypes[index]);
}

void MapImportView::showRegionAround(const media::GeoCoordinate& center) {
  mapView_->setRegion({center, {kRegionSpan, kRegionSpan}}, false);
}

// ---- Location ----

void MapImportView::locationManagerDidUpdateToLocation(media::LocationManager& manager,
                                                       const media::GeoCoordinate& location) {
  pinPutButton_->setHidden(false);
  // The fix is kept for the reverse look-up. The geocoder is made only now, and the put button
  // only appears now, and updates stop after this first fix.
  fix_ = location;
  geoCoder_ = std::make_unique<media::Geocoder>(geocoderService());
  showRegionAround(location);
  manager.stopUpdatingLocation();
}

void MapImportView::locationManagerDidFailWithError(media::LocationManager&, const std::string&) {
  pinPutButton_->setHidden(true);
  pinPullButton_->setHidden(true);
}

// ---- Pins ----

void MapImportView::putPinAnnotation() {
  pinPutButton_->setHidden(true);
  pinPullButton_->setHidden(false);
  // Without a fix there is no geocoder and no pin, but the buttons still switch.
  if (!geoCoder_) return;
  geoCoder_->reverseLookUp(fix_, [this](const media::GeocoderAnswer& answer) {
    if (answer.place)
      reverseGeocoderDidFindPlacemark(*answer.place);
    else
      reverseGeocoderDidFail();
  });
}

void MapImportView::reverseGeocoderDidFindPlacemark(const media::Placemark& placemark) {
  auto annotation = std::make_shared<MapAnnotation>(placemark);
  // The pin goes at the map's centre, not at the fix, so the found place supplies only the
  // address.
  annotation->setCoordinate(mapView_->centerCoordinate());
  mapView_->addAnnotation(annotation);
}

void MapImportView::reverseGeocoderDidFail() {}

std::shared_ptr<media::MapPinView> MapImportView::mapViewViewForAnnotation(
    media::MapView&, const std::shared_ptr<media::MapAnnotation>& annotation) {
  auto pin = std::make_shared<media::MapPinView>(annotation);
  pin->setDraggable(true);
  pin->setAnimatesDrop(true);
  return pin;
}

void MapImportView::pullPinAnnotation() {
  pinPutButton_->setHidden(false);
  pinPullButton_->setHidden(true);
  const auto annotations = mapView_->annotations();
  // The loop walks a copy of the list, so the removals cannot disturb the list it is iterating.
  for (const auto& annotation : annotations) mapView_->removeAnnotation(annotation);
  // Cancels a reverse look-up that is still running, so no pin arrives after the removal.
  if (geoCoder_) geoCoder_->cancel();
}

// ---- Address search ----

void MapImportView::endEditing() {
  searchbar_->resignFirstResponder();
}

void MapImportView::searchBarTextDidBeginEditing(ui::SearchBar&) {
  control_->setHidden(false);
}

void MapImportView::touchUpInside() {
  control_->setHidden(true);
  endEditing();
}

void MapImportView::cancelButtonClicked(ui::SearchBar&) {
  endEditing();
}

void MapImportView::searchButtonClicked(ui::SearchBar& bar) {
  getLocationFromAddress(bar.text());
  control_->setHidden(true);
  endEditing();
}

void MapImportView::getLocationFromAddress(const std::string& address) {
  // A blank address or one of only spaces and tabs goes straight to addressFound as an empty
  // answer, with no query.
  if (address.find_first_not_of(" \t") == std::string::npos) {
    addressFound({});
    return;
  }
  addressLookup_.lookUp(address, [this](const media::GeocoderAnswer& answer) {
    addressFound(answer);
    reportLoading();
  });
  // Reported once the query has started, and again from the callback after it has answered.
  reportLoading();
}

void MapImportView::addressFound(const media::GeocoderAnswer& answer) {
  if (answer.unreachable) {
    showAlert(kNoNetworkAlertTag, localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE"),
              localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"), nullptr, std::nullopt);
    return;
  }
  if (!answer.place) {
    showAlert(0, "ERROR", "Address not found", nullptr, std::string("OK"));
    return;
  }
  showRegionAround(answer.place->coordinate);
  // A found address also cancels any pending reverse look-up.
  if (geoCoder_) geoCoder_->cancel();
}

// ---- Loading and the snapshot ----

void MapImportView::mapViewWillStartLoadingMap(media::MapView&) {
  tilesLoading_ = true;
  reportLoading();
}

void MapImportView::mapViewDidFinishLoadingMap(media::MapView&) {
  tilesLoading_ = false;
  reportLoading();
}

void MapImportView::mapViewDidChangeTiles(media::MapView&) {
  updateMapShown();
}

void MapImportView::updateMapShown() {
  // Tiles may report while the view is still being built.
  if (!mapView_ || !notLoadedNotice_) return;
  // A map with no tile source counts as shown; otherwise its tiles must be on screen.
  const bool hasMap = !mapView_->hasTileSource() || mapView_->showsTiles();
  const media::TileTrouble trouble = mapView_->tileTrouble();
  connectionNotice_->setHidden(trouble != media::TileTrouble::Unreachable);
  notLoadedNotice_->setHidden(trouble != media::TileTrouble::NotLoaded);
  // The notices are updated on every call, but the delegate hears only changes.
  if (hasMap == hasMap_) return;
  hasMap_ = hasMap;
  if (auto d = delegate()) d->mapImportViewHasMap(hasMap);
}

// The busy wheel spins while tiles load or an address is looked up.
void MapImportView::reportLoading() {
  const bool loading = tilesLoading_ || addressLookup_.isQuerying();
  // Only a change in the combined state reaches the delegate, so tile loads and a look-up that
  // overlap give one start and one stop.
  if (loading == loadingShown_) return;
  loadingShown_ = loading;
  if (auto d = delegate()) d->isMapLoadingStart(loading);
}

gfx::ImagePtr MapImportView::makeMapImageAtScale(double scale) {
  // Renders only the map view, not the search bar or the buttons over it, at the given scale.
  return ui::Compositor::renderViewToImage(*mapView_, scale);
}

}  // namespace quilt
