// The map screen's content: a search bar, the map, a choice of map style and the pin buttons. The map is
// centred once on the user's location when it is known; a pin can then be put at the map's centre (once
// the reverse geocoder has answered) and removed again; typed addresses are looked up without waiting and
// move the map there. Main thread only.
#pragma once

#include <memory>

#include "platform/media/geocoder.h"
#include "platform/media/location_manager.h"
#include "platform/media/map_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/search_bar.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/view.h"

namespace quilt {

// The alert tag of "no network": the tray's sources that need it, and the map's search without it.
inline constexpr int kNoNetworkAlertTag = 6;

class MapImportViewDelegate {
 public:
  virtual ~MapImportViewDelegate() = default;
  virtual void isMapLoadingStart(bool loading) = 0;
  // Whether the map now shows something to take (see hasMap()).
  virtual void mapImportViewHasMap(bool) {}
};

// Where the map's tiles, look-ups and the user's place come from.
struct MapServices {
  std::array<media::TileSource, 3> tileSources;  // standard, satellite, hybrid
  std::string userAgent;                         // of the tile and geocoder requests
  std::string tileCacheFolder;                   // empty: no tiles kept between runs
  std::string geocoderEndpoint;
  media::GeocoderProtocol geocoderProtocol = media::GeocoderProtocol::Csv;
  media::PlaceReader readNominatimReply;  // handed in by main(): the JSON reader lives with the web services
  // Shared by every visit of the map screen, so that look-ups stay spaced and are not asked twice.
  std::shared_ptr<media::GeocoderTraffic> geocoderTraffic;
  double lookupTimeoutSeconds = 15;
  std::string location;  // "latitude,longitude"; empty: the desktop's location service's, when asked
  std::optional<media::DesktopLocationOptions> desktopLocation;  // none: not asked
  // From the settings.
  static MapServices fromSettings();
};

class MapImportView : public ui::View,
                      public media::MapViewDelegate,
                      public media::LocationManagerDelegate,
                      public ui::SearchBarDelegate {
 public:
  static constexpr double kSearchBarHeight = 36;
  static constexpr double kRegionSpan = 0.02;
  static constexpr const char* kPinReuseIdentifier = "userPin";
  // The provider mark is lifted so that its bottom edge lies as far above this line as its left edge lies
  // from the map's left, clear of the style control.
  static constexpr double kLogoBaseline = 365;

  static std::shared_ptr<MapImportView> initWithFrame(const gfx::Rect& frame, MapServices services);
  MapImportView(const gfx::Rect& frame, MapServices services);
  ~MapImportView() override;

  // Held weakly: the view's owner is usually its delegate.
  std::shared_ptr<MapImportViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<MapImportViewDelegate> delegate) { delegate_ = std::move(delegate); }

  void relocateGoogleLogo();
  void putPinAnnotation();
  void pullPinAnnotation();
  void segmentChanged();
  void touchUpInside();
  // Looks the address up; found places centre the map, others show "Address not found", and a geocoder
  // that cannot be reached the no-connection alert.
  void getLocationFromAddress(const std::string& address);
  gfx::ImagePtr makeMapImageAtScale(double scale);
  // Whether the map shows something to take: a tile of its style, or the grid of a style without tiles.
  // Once every tile in view has failed, a notice over the map says why: that the map needs the network
  // when no tile's server could be reached, else that the map could not be loaded.
  bool hasMap() const { return hasMap_; }

  // The map's delegate.
  void mapViewWillStartLoadingMap(media::MapView& map) override;
  void mapViewDidFinishLoadingMap(media::MapView& map) override;
  void mapViewDidChangeTiles(media::MapView& map) override;
  std::shared_ptr<media::MapPinView> mapViewViewForAnnotation(
      media::MapView& map, const std::shared_ptr<media::MapAnnotation>& annotation) override;
  // The reverse geocoder's answers.
  void reverseGeocoderDidFindPlacemark(const media::Placemark& placemark);
  void reverseGeocoderDidFail();
  // The location manager's.
  void locationManagerDidUpdateToLocation(media::LocationManager& manager,
                                          const media::GeoCoordinate& location) override;
  void locationManagerDidFailWithError(media::LocationManager& manager, const std::string& error) override;
  // The search bar's.
  void searchBarTextDidBeginEditing(ui::SearchBar& bar) override;
  void searchButtonClicked(ui::SearchBar& bar) override;
  void cancelButtonClicked(ui::SearchBar& bar) override;

  const std::shared_ptr<media::MapView>& mapView() const { return mapView_; }
  const std::shared_ptr<ui::SearchBar>& searchbar() const { return searchbar_; }
  const std::shared_ptr<ui::SegmentedControl>& segmentControl() const { return segmentControl_; }
  const std::shared_ptr<ui::Button>& pinPutButton() const { return pinPutButton_; }
  const std::shared_ptr<ui::Button>& pinPullButton() const { return pinPullButton_; }
  const std::shared_ptr<ui::Control>& control() const { return control_; }
  const std::shared_ptr<ui::View>& connectionNotice() const { return connectionNotice_; }
  const std::shared_ptr<ui::View>& notLoadedNotice() const { return notLoadedNotice_; }
  const std::shared_ptr<media::LocationManager>& locationManager() const { return locationManager_; }
  bool hasReverseGeocoder() const { return geoCoder_ != nullptr; }
  bool isSearching() const { return addressLookup_.isQuerying(); }

 private:
  void build();
  void endEditing();
  void showRegionAround(const media::GeoCoordinate& center);
  void addressFound(const media::GeocoderAnswer& answer);
  void reportLoading();
  void updateMapShown();
  media::GeocoderService geocoderService() const;

  MapServices services_;
  std::weak_ptr<MapImportViewDelegate> delegate_;
  std::shared_ptr<media::MapView> mapView_;
  std::shared_ptr<ui::SearchBar> searchbar_;
  std::shared_ptr<media::LocationManager> locationManager_;
  std::unique_ptr<media::Geocoder> geoCoder_;  // the reverse geocoder of the location fix
  media::GeoCoordinate fix_;
  media::Geocoder addressLookup_;
  std::shared_ptr<ui::SegmentedControl> segmentControl_;
  std::shared_ptr<ui::Button> pinPutButton_, pinPullButton_;
  std::shared_ptr<ui::Control> control_;
  std::shared_ptr<ui::View> connectionNotice_, notLoadedNotice_;
  bool tilesLoading_ = false;
  bool loadingShown_ = false;
  bool hasMap_ = false;
};

}  // namespace quilt
