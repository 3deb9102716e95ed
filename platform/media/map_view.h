// A map drawn from square web-map tiles: a region shown in one of three styles, panned with a finger and
// zoomed a level at a time by pinching, with
// pins (draggable when asked) on its annotations. Each style's tiles come from a URL template with "{z}",
// "{x}" and "{y}" in it, and carry the attribution their provider asks for, which the map shows in its
// provider mark (a subview, so that snapshots keep it); a style without a template draws an offline grid
// instead, so the map reaches the network only where it was told where to. As the tile servers' usage
// policies ask, only the tiles in view are asked for, nearest the centre first, at most two at a time, with
// the application's User-Agent, and kept in the tile cache on disk for as long as their caching headers
// allow. Tiles are fetched on the main loop's HTTP connections and kept in memory while they are near the
// region. Main thread only.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/map_geometry.h"
#include "platform/media/tile_cache.h"
#include "platform/net/http_client.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/view.h"

namespace media {

class MapView;

enum class MapType { Standard = 0, Satellite = 1, Hybrid = 2 };

// Why the map shows none of its style's tiles in view, judged once every tile in view has been answered.
enum class TileTrouble {
  None,         // a tile shows, some are still on their way, or the style has no tiles to ask for
  Unreachable,  // every tile in view failed because its server could not be reached at all
  NotLoaded,    // every tile in view failed, and a server was reached for at least one: it refused it
                // (403, 429, 5xx...), sent no tile or did not answer in time
};

// Where one style's tiles come from.
struct TileSource {
  std::string urlTemplate;  // "{z}", "{x}" and "{y}" stand for the tile; empty: the offline grid
  std::string attribution;  // shown on the map while the style is; empty: no provider mark
};

// What a pin marks; the pin moves its annotation's coordinate while it is dragged.
class MapAnnotation {
 public:
  virtual ~MapAnnotation() = default;
  virtual GeoCoordinate coordinate() const = 0;
  virtual void setCoordinate(const GeoCoordinate& coordinate) = 0;
};

// A red pin whose point marks its annotation; it drops in from above when asked to.
class MapPinView : public ui::View {
 public:
  static constexpr double kWidth = 32;
  static constexpr double kHeight = 39;

  explicit MapPinView(std::shared_ptr<MapAnnotation> annotation);
  const std::shared_ptr<MapAnnotation>& annotation() const { return annotation_; }
  void setAnnotation(std::shared_ptr<MapAnnotation> annotation) { annotation_ = std::move(annotation); }
  bool isDraggable() const { return draggable_; }
  void setDraggable(bool draggable) { draggable_ = draggable; }
  bool animatesDrop() const { return animatesDrop_; }
  void setAnimatesDrop(bool animates) { animatesDrop_ = animates; }

  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

 private:
  std::shared_ptr<MapAnnotation> annotation_;
  bool draggable_ = false;
  bool animatesDrop_ = false;
};

class MapViewDelegate {
 public:
  virtual ~MapViewDelegate() = default;
  virtual void mapViewWillStartLoadingMap(MapView&) {}
  virtual void mapViewDidFinishLoadingMap(MapView&) {}
  // What the map shows of its tiles may have changed: a tile came or failed, the region or style moved on.
  virtual void mapViewDidChangeTiles(MapView&) {}
  // The pin of a new annotation; null gives a plain red pin.
  virtual std::shared_ptr<MapPinView> mapViewViewForAnnotation(MapView&,
                                                               const std::shared_ptr<MapAnnotation>&) {
    return nullptr;
  }
};

class MapView : public ui::View {
 public:
  explicit MapView(const gfx::Rect& frame);
  ~MapView() override;

  std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // At most this many tiles are fetched at once.
  static constexpr size_t kMaxTileConnections = 2;

  // The tile sources of the three styles, in MapType order.
  void setTileSources(std::array<TileSource, 3> sources);
  // Sent with every tile request.
  void setUserAgent(std::string userAgent) { userAgent_ = std::move(userAgent); }
  // Where tiles are kept between runs; none: every tile is fetched.
  void setTileCache(std::shared_ptr<TileCache> cache) { cache_ = std::move(cache); }
  // The provider's attribution on the map (bottom left until its owner moves it); hidden for a style
  // without attribution; none before the tile sources are set.
  const std::shared_ptr<ui::Label>& providerMark() const { return providerMark_; }
  MapType mapType() const { return mapType_; }
  void setMapType(MapType type);

  // The region starts as the whole world.
  CoordinateRegion region() const;
  void setRegion(const CoordinateRegion& region, bool animated);
  GeoCoordinate centerCoordinate() const { return center_; }
  void setCenterCoordinate(const GeoCoordinate& center);
  int zoomLevel() const { return zoom_; }

  void addAnnotation(const std::shared_ptr<MapAnnotation>& annotation);
  void removeAnnotation(const std::shared_ptr<MapAnnotation>& annotation);
  const std::vector<std::shared_ptr<MapAnnotation>>& annotations() const { return annotations_; }
  std::shared_ptr<MapPinView> viewForAnnotation(const std::shared_ptr<MapAnnotation>& annotation) const;

  // Where a coordinate is in this view's bounds, and back.
  gfx::Point convertCoordinateToPoint(const GeoCoordinate& coordinate) const;
  GeoCoordinate convertPointToCoordinate(gfx::Point point) const;

  // Whether the style has a tile source (otherwise it draws the offline grid and asks for nothing).
  bool hasTileSource() const;
  // Whether at least one tile of the style is drawn in view.
  bool showsTiles() const;
  // Why no tile shows, from every tile in view (the order they were answered in does not matter).
  TileTrouble tileTrouble() const;

  // Tiles asked for (or waiting their turn) and not yet answered.
  size_t loadingTileCount() const { return loading_; }
  // Tile requests under way now.
  size_t activeTileRequests() const { return active_; }

  void layoutSubviews() override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

 private:
  // How a tile's latest request ended without a picture.
  enum class TileFailure { None, Unreachable, NotLoaded };
  struct Tile {
    gfx::ImagePtr image;
    std::shared_ptr<net::HttpConnection> connection;
    std::vector<uint8_t> bytes;
    TileFailure failure = TileFailure::None;
    bool queued = false;
    std::optional<CachedTile> stale;  // the kept tile that is being asked for again
  };
  struct TileKey {
    int type, zoom, x, y;
    auto operator<=>(const TileKey&) const = default;
  };

  // The tiles the view shows now (x wraps round the world; rows beyond the poles are left out).
  std::vector<TileKey> visibleTiles() const;
  // The same, x taken round the world to the tile's own column, as the tiles are kept.
  std::vector<TileKey> visibleTileColumns() const;
  void requestTiles();
  void startNextTiles();
  void fetchTile(const TileKey& key);
  void tileFinished(const TileKey& key, const net::HttpResult& result);
  void keepTile(const TileKey& key, const CachedTile& tile);
  void updateProviderMark();
  void setLoading(size_t count);
  void reportTiles();
  void dropFarTiles();
  void drawOfflineTile(gfx::Context& context, const gfx::Rect& rect, const TileKey& key) const;
  std::string tileURL(const TileKey& key) const;

  std::weak_ptr<MapViewDelegate> delegate_;
  std::array<TileSource, 3> sources_;
  std::string userAgent_;
  std::shared_ptr<TileCache> cache_;
  std::shared_ptr<ui::Label> providerMark_;
  std::deque<TileKey> queue_;
  size_t active_ = 0;
  MapType mapType_ = MapType::Standard;
  GeoCoordinate center_;
  int zoom_ = 0;
  std::map<TileKey, Tile> tiles_;
  size_t loading_ = 0;
  std::vector<std::shared_ptr<MapAnnotation>> annotations_;
  std::vector<std::shared_ptr<MapPinView>> pins_;
  bool dragging_ = false;
  // A pinch: the fingers' first distance and the zoom level then; 0 when no pinch is under way.
  double pinchDistance_ = 0;
  int pinchZoom_ = 0;
};

}  // namespace media
