// A map drawn from square web-map tiles: a region shown in one of three styles, panned with a finger and
// zoomed a level at a time by pinching, with
// pins (draggable when asked) on its annotations. Each style's tiles come from a URL template with "{z}",
// "{x}" and "{y}" in it; a style without a template draws an offline grid instead, so the map reaches the
// network only where it was told where to. Tiles are fetched on the main loop's HTTP connections and kept
// while they are near the region. Main thread only.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/map_geometry.h"
#include "platform/net/http_client.h"
#include "platform/ui/view.h"

namespace media {

class MapView;

enum class MapType { Standard = 0, Satellite = 1, Hybrid = 2 };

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

  // The tile URL templates of the three styles, in MapType order.
  void setTileURLTemplates(std::array<std::string, 3> templates);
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

  // Tiles asked for and not yet answered.
  size_t loadingTileCount() const { return loading_; }

  void layoutSubviews() override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

 private:
  struct Tile {
    gfx::ImagePtr image;
    std::shared_ptr<net::HttpConnection> connection;
    std::vector<uint8_t> bytes;
    bool failed = false;
  };
  struct TileKey {
    int type, zoom, x, y;
    auto operator<=>(const TileKey&) const = default;
  };

  // The tiles the view shows now (x wraps round the world; rows beyond the poles are left out).
  std::vector<TileKey> visibleTiles() const;
  void requestTiles();
  void tileFinished(const TileKey& key, const net::HttpResult& result);
  void setLoading(size_t count);
  void dropFarTiles();
  void drawOfflineTile(gfx::Context& context, const gfx::Rect& rect, const TileKey& key) const;
  std::string tileURL(const TileKey& key) const;

  std::weak_ptr<MapViewDelegate> delegate_;
  std::array<std::string, 3> templates_;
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
