/*
 * Implements the tile map and its pin views. requestTiles decides which visible tiles to fetch: it
 * serves fresh ones from the tile cache and queues the rest by distance from the centre.
 * startNextTiles hands queued keys to fetchTile, up to kMaxTileConnections at once, and
 * tileFinished decodes, caches, records failures and starts the next one. tiles_ is keyed by
 * wrapped tile column and shared by drawing, tileTrouble and eviction, while loading_ counts
 * queued plus active tiles and drives the delegate's start and finish calls. Touches pan or
 * pinch-zoom by moving center_ and zoom_, after which layout places the pins again.
 */
#include "platform/media/map_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/path.h"
#include "platform/media/unreachable_server.h"
#include "platform/ui/animations.h"
#include "platform/ui/touch.h"

namespace media {

namespace {

constexpr double kTileTimeoutSeconds = 30;
// Four mebibytes, passed as each request's response limit.
constexpr size_t kMaxTileBytes = size_t{4} << 20;
// Once tiles_ holds more than this many entries, dropFarTiles removes those of other zoom levels
// or styles that are neither fetching nor queued.
constexpr size_t kKeptTiles = 160;
constexpr double kDropHeight = 60;
constexpr double kDropSeconds = 0.3;
// The provider mark: its height, its distance from the map's left and bottom edges, its text's side room.
constexpr double kMarkHeight = 14;
constexpr double kMarkMargin = 6;
constexpr double kMarkPadding = 3;

// A tile is at most this many pixels on an edge (256, or 512 for sharp screens, is usual).
constexpr uint32_t kMaxTileEdge = 1024;

// The tile's picture, or why not. A PNG header that claims more than a tile's size is refused before
// decoding (a few kilobytes of PNG can claim gigabytes of pixels); a JPEG decodes at a DCT scale near the
// tile's size.
tl::expected<gfx::ImagePtr, std::string> decodeTile(const std::vector<uint8_t>& bytes) {
  static constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Twenty-four bytes cover the signature plus the IHDR chunk's big-endian width at offset 16 and
  // height at offset 20, which are read before any decoding.
  if (bytes.size() >= 24 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
    const auto big = [&](size_t at) {
      return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
             bytes[at + 3];
    };
    if (big(16) > kMaxTileEdge || big(20) > kMaxTileEdge)
      return tl::unexpected(std::string("larger than a tile"));
  }
  // Any other format, and a PNG that passed the size check, goes to the decoder with 512 (half of
  // kMaxTileEdge) as its third argument.
  return gfx::decodeImage(bytes.data(), bytes.size(), static_cast<int>(kMaxTileEdge) / 2);
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // Searching again after the inserted text keeps a replacement that contains the pattern from
  // being replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The offline grid's colours per style: ground, fine lines, tile edges.
struct GridLook {
  gfx::Color ground, line, edge;
};
// Indexed by MapType: standard, satellite, hybrid.
const GridLook kGridLooks[3] = {
    {gfx::Color::fromRGB255(250, 247, 240), gfx::Color::fromRGB255(222, 214, 198),
     gfx::Color::fromRGB255(111, 183, 233)},
    {gfx::Color::fromRGB255(64, 84, 62), gfx::Color::fromRGB255(78, 100, 74),
     gfx::Color::fromRGB255(47, 167, 160)},
    {gfx::Color::fromRGB255(64, 84, 62), gfx::Color::fromRGB255(96, 116, 90),
     gfx::Color::fromRGB255(246, 196, 69)},
};

}  // namespace

// ---- MapPinView ----

MapPinView::MapPinView(std::shared_ptr<MapAnnotation> annotation)
    : ui::View(gfx::Rect{0, 0, kWidth, kHeight}), annotation_(std::move(annotation)) {
  // Clear, so only the drawn pin shows over the tiles.
  setBackgroundColor(gfx::Color::clear());
}

void MapPinView::draw(gfx::Context& context, const gfx::Rect&) {
  // A needle from the head down to the point at the bottom centre, a soft shadow, a red glossy head.
  const double x = kWidth / 2;
  // The pin's point is its bottom centre, which is where MapView::layoutSubviews places the
  // annotation's coordinate.
  gfx::Path shadow;
  shadow.addEllipseInRect({x - 6, kHeight - 4, 12, 4});
  context.setFillColor({0, 0, 0, 0.25});
  context.fillPath(shadow);
  gfx::Path needle;
  needle.addRect({x - 1, 12, 2, kHeight - 14});
  context.setFillColor(gfx::Color::fromRGB255(120, 120, 120));
  context.fillPath(needle);
  gfx::Path head;
  head.addEllipseInRect({x - 8, 0, 16, 16});
  context.setFillColor(gfx::Color::fromRGB255(222, 48, 40));
  context.fillPath(head);
  gfx::Path shine;
  shine.addEllipseInRect({x - 5, 3, 6, 5});
  context.setFillColor({1, 1, 1, 0.55});
  context.fillPath(shine);
  context.setStrokeColor({0.17, 0.17, 0.17, 0.3});
  context.setLineWidth(1);
  gfx::Path outline;
  outline.addEllipseInRect({x - 7.5, 0.5, 15, 15});
  context.strokePath(outline);
}

void MapPinView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
  // A draggable pin keeps its touches to itself instead of handing them to ui::View.
  if (!draggable_) ui::View::touchesBegan(touches, event);
}

void MapPinView::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
  auto map = std::dynamic_pointer_cast<MapView>(superview());
  // When the pin is not draggable, or has no MapView superview or annotation, the touch goes to
  // ui::View as usual.
  if (!draggable_ || !map || touches.empty() || !annotation_) return ui::View::touchesMoved(touches, event);
  const gfx::Point now = touches.front()->locationInView(map.get());
  const gfx::Point before = touches.front()->previousLocationInView(map.get());
  const gfx::Point tip = map->convertCoordinateToPoint(annotation_->coordinate());
  // The tip moves by the finger's step since the last event, converted through the map so that the
  // coordinate follows the finger at any zoom; the layout that follows moves the pin to the new
  // coordinate.
  annotation_->setCoordinate(
      map->convertPointToCoordinate({tip.x + now.x - before.x, tip.y + now.y - before.y}));
  map->setNeedsLayout();
}

void MapPinView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
  if (!draggable_) ui::View::touchesEnded(touches, event);
}

// ---- MapView ----

MapView::MapView(const gfx::Rect& frame) : ui::View(frame) {
  setClipsToBounds(true);
  setMultipleTouchEnabled(true);
  // Style 0's ground, which matches the default mapType_ of Standard.
  setBackgroundColor(kGridLooks[0].ground);
}

MapView::~MapView() {
  // Pending tile requests are cancelled; their handlers also hold only a weak pointer to the map.
  for (auto& [key, tile] : tiles_)
    if (tile.connection) tile.connection->cancel();
}

void MapView::setTileSources(std::array<TileSource, 3> sources) {
  sources_ = std::move(sources);
  updateProviderMark();
  requestTiles();
  setNeedsDisplay();
}

void MapView::updateProviderMark() {
  if (!providerMark_) {
    // Small dark text on a pale band, readable on any tile; the map's first subview, under the pins. Made
    // here rather than in the constructor, where the view cannot yet be anyone's superview.
    providerMark_ = std::make_shared<ui::Label>(
        gfx::Rect{kMarkMargin, bounds().height() - kMarkHeight - kMarkMargin, 0, kMarkHeight});
    providerMark_->setFont(gfx::Font::systemFont(10));
    providerMark_->setTextColor(gfx::Color::fromRGB255(51, 51, 51));
    providerMark_->setBackgroundColor({1, 1, 1, 0.75});
    providerMark_->setTextAlignment(gfx::TextAlignment::Center);
    insertSubview(providerMark_, 0);
  }
  // The source of the current style; a style without attribution hides the mark and leaves its
  // text and frame as they were.
  const std::string& attribution = sources_[static_cast<size_t>(mapType_)].attribution;
  providerMark_->setHidden(attribution.empty());
  if (attribution.empty()) return;
  providerMark_->setText(attribution);
  const gfx::Size size = providerMark_->sizeThatFits({bounds().width(), kMarkHeight});
  gfx::Rect frame = providerMark_->frame();
  // The width fits the text, rounded up, plus kMarkPadding on each side; the height stays
  // kMarkHeight and the origin stays where it was first placed.
  frame.size = {std::ceil(size.width) + 2 * kMarkPadding, kMarkHeight};
  providerMark_->setFrame(frame);
}

void MapView::setMapType(MapType type) {
  // Setting the same style again does nothing, so no tiles are requested.
  if (type == mapType_) return;
  mapType_ = type;
  setBackgroundColor(kGridLooks[static_cast<int>(type)].ground);
  updateProviderMark();
  requestTiles();
  setNeedsDisplay();
}

CoordinateRegion MapView::region() const {
  const gfx::Size size = bounds().size;
  // The span is taken from the view's corners, so it covers what is on screen at the current zoom
  // rather than the span last passed to setRegion.
  const GeoCoordinate topLeft = convertPointToCoordinate({0, 0});
  const GeoCoordinate bottomRight = convertPointToCoordinate({size.width, size.height});
  return {center_,
          {std::abs(topLeft.latitude - bottomRight.latitude),
           std::abs(bottomRight.longitude - topLeft.longitude)}};
}

void MapView::setRegion(const CoordinateRegion& region, bool animated) {
  (void)animated;  // the map jumps; nothing in the application animates a region change
  // An invalid centre leaves the map unchanged.
  if (!isValidCoordinate(region.center)) return;
  center_ = region.center;
  // The region's span only picks the zoom level; the span shown then follows from the view's size
  // at that level.
  zoom_ = zoomForRegion(region, bounds().size);
  requestTiles();
  setNeedsDisplay();
  setNeedsLayout();
}

void MapView::setCenterCoordinate(const GeoCoordinate& center) {
  if (!isValidCoordinate(center)) return;
  center_ = center;
  requestTiles();
  setNeedsDisplay();
  setNeedsLayout();
}

gfx::Point MapView::convertCoordinateToPoint(const GeoCoordinate& coordinate) const {
  const gfx::Point c = worldPoint(center_, zoom_), p = worldPoint(coordinate, zoom_);
  // The coordinate's offset from the centre in world points, shifted so that the centre falls at
  // the middle of the bounds.
  return {p.x - c.x + bounds().width() / 2, p.y - c.y + bounds().height() / 2};
}

GeoCoordinate MapView::convertPointToCoordinate(gfx::Point point) const {
  const gfx::Point c = worldPoint(center_, zoom_);
  GeoCoordinate coordinate = coordinateAtWorldPoint(
      {c.x + point.x - bounds().width() / 2, c.y + point.y - bounds().height() / 2}, zoom_);
  // Longitudes beyond ±180 wrap back into range, so 190 becomes -170.
  coordinate.longitude = std::remainder(coordinate.longitude, 360.0);
  return coordinate;
}

std::vector<MapView::TileKey> MapView::visibleTiles() const {
  std::vector<TileKey> keys;
  const gfx::Point c = worldPoint(center_, zoom_);
  const double halfWidth = bounds().width() / 2, halfHeight = bounds().height() / 2;
  const int count = 1 << zoom_;
  // Columns are not clamped, so a view wider than the world repeats them. Example: at zoom 0, an
  // 800-point-wide view centred at x 128 gives columns -2 to 2, and each of them is column 0 once
  // wrapped. Rows are clamped to 0 … count - 1.
  const int x0 = static_cast<int>(std::floor((c.x - halfWidth) / kTileSize));
  const int x1 = static_cast<int>(std::floor((c.x + halfWidth) / kTileSize));
  const int y0 = std::max(0, static_cast<int>(std::floor((c.y - halfHeight) / kTileSize)));
  const int y1 = std::min(count - 1, static_cast<int>(std::floor((c.y + halfHeight) / kTileSize)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) keys.push_back({static_cast<int>(mapType_), zoom_, x, y});
  return keys;
}

std::string MapView::tileURL(const TileKey& key) const {
  std::string url = sources_[static_cast<size_t>(key.type)].urlTemplate;
  // An empty template means the offline grid: there is no URL and no request.
  if (url.empty()) return url;
  const int count = 1 << key.zoom;
  replaceAll(url, "{z}", std::to_string(key.zoom));
  // Wraps x into 0 … count - 1; with count 4, column -1 asks for x 3.
  replaceAll(url, "{x}", std::to_string(((key.x % count) + count) % count));
  replaceAll(url, "{y}", std::to_string(key.y));
  return url;
}

bool MapView::hasTileSource() const {
  return !sources_[static_cast<size_t>(mapType_)].urlTemplate.empty();
}

std::vector<MapView::TileKey> MapView::visibleTileColumns() const {
  std::vector<TileKey> keys = visibleTiles();
  const int count = 1 << zoom_;
  // The same wrap as in tileURL, so these keys match the ones stored in tiles_.
  for (TileKey& key : keys) key.x = ((key.x % count) + count) % count;
  return keys;
}

bool MapView::showsTiles() const {
  for (const TileKey& key : visibleTileColumns()) {
    const auto found = tiles_.find(key);
    if (found != tiles_.end() && found->second.image) return true;
  }
  return false;
}

TileTrouble MapView::tileTrouble() const {
  // A style that draws the offline grid has no trouble to report.
  if (!hasTileSource()) return TileTrouble::None;
  const std::vector<TileKey> keys = visibleTileColumns();
  if (keys.empty()) return TileTrouble::None;
  bool everyOneUnreachable = true;
  for (const TileKey& key : keys) {
    const auto found = tiles_.find(key);
    // Shown, not asked for yet, or on its way: no verdict.
    if (found == tiles_.end() || found->second.image || found->second.failure == TileFailure::None)
      return TileTrouble::None;
    // A single tile that failed for another reason makes the verdict NotLoaded.
    everyOneUnreachable = everyOneUnreachable && found->second.failure == TileFailure::Unreachable;
  }
  return everyOneUnreachable ? TileTrouble::Unreachable : TileTrouble::NotLoaded;
}

void MapView::reportTiles() {
  if (auto d = delegate()) d->mapViewDidChangeTiles(*this);
}

void MapView::requestTiles() {
  // With empty bounds nothing is requested, dropped or reported.
  if (bounds().isEmpty()) return;
  // Tiles still waiting their turn that the map no longer shows are not asked for at all.
  const std::vector<TileKey> visible = visibleTiles();
  const std::vector<TileKey> wanted = visibleTileColumns();
  // A working copy of loading_, adjusted for dropped and added keys and then applied once through
  // setLoading, so the delegate sees at most one transition.
  size_t loading = loading_;
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (std::find(wanted.begin(), wanted.end(), *it) != wanted.end()) {
      ++it;
      continue;
    }
    // The entry is erased along with its queue slot, so the tile is requested again if it comes
    // back into view.
    tiles_.erase(*it);
    it = queue_.erase(it);
    --loading;
  }
  // Nearest the centre first: the tiles a person looks at come before those at the edges.
  const gfx::Point c = worldPoint(center_, zoom_);
  std::vector<std::pair<double, TileKey>> fresh;
  // visible and wanted have the same length and order; wanted gives the stored key, and visible
  // gives the tile's on-screen position for the distance.
  for (size_t i = 0; i < visible.size(); ++i) {
    const TileKey& key = wanted[i];
    const std::string url = tileURL(key);
    // A key already in tiles_ (shown, failed, queued or fetching) is not asked for again here, and
    // a column repeated in a wide view is queued only once.
    if (url.empty() || tiles_.count(key)) continue;
    Tile& tile = tiles_[key];
    if (cache_) {
      if (auto kept = cache_->find(url)) {
        if (auto image = decodeTile(kept->bytes)) {
          tile.image = *image;
          // A fresh cached tile is shown without any request.
          if (kept->expires > TileCache::wallClock()) continue;
          // An expired cached tile is still shown while it is asked for again; its bytes are
          // dropped, and its validators are kept in stale for a conditional request.
          kept->bytes = {};
          tile.stale = std::move(kept);
        }
      }
    }
    // The squared distance from the tile's centre to the map's centre in world points. Example:
    // tile (1, 1) with the centre at (400, 300) gives 16² + 84² = 7312.
    const double dx = (visible[i].x + 0.5) * kTileSize - c.x, dy = (visible[i].y + 0.5) * kTileSize - c.y;
    fresh.push_back({dx * dx + dy * dy, key});
  }
  // The sort is stable, so equally distant tiles keep their row-by-row order.
  std::stable_sort(fresh.begin(), fresh.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [distance, key] : fresh) {
    // queued protects the entry from dropFarTiles until fetchTile clears the flag.
    tiles_[key].queued = true;
    queue_.push_back(key);
    ++loading;
  }
  setLoading(loading);
  startNextTiles();
  // Eviction runs after queueing, so the new entries are already marked as queued.
  dropFarTiles();
  reportTiles();
}

void MapView::startNextTiles() {
  // Every finished tile calls this again, so the queue drains at most kMaxTileConnections at a
  // time.
  while (active_ < kMaxTileConnections && !queue_.empty()) {
    const TileKey key = queue_.front();
    queue_.pop_front();
    fetchTile(key);
  }
}

void MapView::fetchTile(const TileKey& key) {
  Tile& tile = tiles_[key];
  tile.queued = false;
  tile.failure = TileFailure::None;
  // The handlers hold a weak pointer, so a pending request does not keep the map alive.
  std::weak_ptr<MapView> weak = std::static_pointer_cast<MapView>(sharedView());
  net::HttpRequest request;
  request.url = tileURL(key);
  request.timeoutSeconds = kTileTimeoutSeconds;
  request.maxResponseBytes = kMaxTileBytes;
  if (!userAgent_.empty()) request.headers.push_back({"User-Agent", userAgent_});
  // With a stale tile, its ETag and Last-Modified make the request conditional, so the server can
  // answer 304.
  if (tile.stale && !tile.stale->etag.empty()) request.headers.push_back({"If-None-Match", tile.stale->etag});
  if (tile.stale && !tile.stale->lastModified.empty())
    request.headers.push_back({"If-Modified-Since", tile.stale->lastModified});
  net::HttpConnection::Handlers handlers;
  handlers.didReceiveData = [weak, key](std::span<const uint8_t> chunk) {
    if (auto map = weak.lock())
      if (auto found = map->tiles_.find(key); found != map->tiles_.end())
        found->second.bytes.insert(found->second.bytes.end(), chunk.begin(), chunk.end());
  };
  handlers.didFinish = [weak, key](const net::HttpResult& result) {
    if (auto map = weak.lock()) map->tileFinished(key, result);
  };
  tile.connection = net::HttpConnection::start(std::move(request), std::move(handlers));
  ++active_;
}

void MapView::tileFinished(const TileKey& key, const net::HttpResult& result) {
  auto found = tiles_.find(key);
  // An answer for a key that is no longer kept is ignored.
  if (found == tiles_.end()) return;
  Tile& tile = found->second;
  tile.connection.reset();
  --active_;
  // Why, should the tile end without a picture: a server that answered (or was reached and fell silent)
  // is another matter than one that could not be reached at all.
  const TileFailure failure =
      !result && isUnreachableServer(result.error()) ? TileFailure::Unreachable : TileFailure::NotLoaded;
  // A 304 that arrives with no stale tile falls through to the failure branch, since 304 lies
  // outside 200 … 299.
  if (result && result->statusCode == 304 && tile.stale) {
    // Not modified: the kept tile is good for another while.
    if (auto lifetime = freshnessLifetime(result->headers)) {
      CachedTile renewed = *std::move(tile.stale);
      // The cache's copy supplies the bytes, because stale's bytes were emptied in requestTiles.
      // Without a cache or a lifetime, nothing is stored, and the image already shown stays.
      if (auto kept = cache_ ? cache_->find(tileURL(key)) : std::nullopt)
        renewed.bytes = std::move(kept->bytes);
      renewed.expires = TileCache::wallClock() + *lifetime;
      if (!renewed.bytes.empty()) keepTile(key, renewed);
    }
  } else if (!result || result->statusCode < 200 || result->statusCode >= 300) {
    // A tile that already shows a cached picture keeps it and is not marked as failed.
    if (!tile.image) tile.failure = failure;
    core::log(
        "map: tile %d/%d/%d not loaded (%s)", key.zoom, key.x, key.y,
        result ? ("status " + std::to_string(result->statusCode)).c_str() : result.error().message.c_str());
  } else if (auto image = decodeTile(tile.bytes)) {
    tile.image = *image;
    // A tile is stored in the cache only when its headers give a freshness lifetime.
    if (auto lifetime = freshnessLifetime(result->headers)) {
      keepTile(key, {std::move(tile.bytes), TileCache::wallClock() + *lifetime,
                     result->header("ETag").value_or(""), result->header("Last-Modified").value_or("")});
    }
  } else {
    if (!tile.image) tile.failure = failure;
    core::log("map: tile %d/%d/%d does not decode: %s", key.zoom, key.x, key.y, image.error().c_str());
  }
  // The bytes and the stale copy are released whatever the outcome; the entry keeps only its image
  // and its failure.
  tile.bytes = {};
  tile.stale.reset();
  setNeedsDisplay();
  // One fewer tile loading, never going below zero.
  setLoading(loading_ > 0 ? loading_ - 1 : 0);
  startNextTiles();
  reportTiles();
}

void MapView::keepTile(const TileKey& key, const CachedTile& tile) {
  if (cache_) cache_->store(tileURL(key), tile);
}

void MapView::setLoading(size_t count) {
  const bool wasLoading = loading_ > 0;
  loading_ = count;
  // The delegate is told only when the count leaves zero or returns to it, not on every change.
  if (wasLoading == (count > 0)) return;
  if (auto d = delegate()) {
    if (count > 0)
      d->mapViewWillStartLoadingMap(*this);
    else
      d->mapViewDidFinishLoadingMap(*this);
  }
}

void MapView::dropFarTiles() {
  if (tiles_.size() <= kKeptTiles) return;
  for (auto it = tiles_.begin(); it != tiles_.end() && tiles_.size() > kKeptTiles;) {
    // Tiles of the current zoom and style stay, as do those with a connection or in the queue; the
    // rest are erased in key order until the count is back at kKeptTiles.
    const bool current = it->first.zoom == zoom_ && it->first.type == static_cast<int>(mapType_);
    if (!current && !it->second.connection && !it->second.queued)
      it = tiles_.erase(it);
    else
      ++it;
  }
}

void MapView::drawOfflineTile(gfx::Context& context, const gfx::Rect& rect, const TileKey& key) const {
  const GridLook& look = kGridLooks[static_cast<size_t>(key.type)];
  context.setFillColor(look.ground);
  context.fillRect(rect);
  context.setFillColor(look.line);
  // Seven inner lines in each direction, one every 32 points, split the tile into an 8 × 8 grid.
  for (int i = 1; i < 8; ++i) {
    context.fillRect({rect.minX() + i * kTileSize / 8, rect.minY(), 1, rect.height()});
    context.fillRect({rect.minX(), rect.minY() + i * kTileSize / 8, rect.width(), 1});
  }
  context.setFillColor(look.edge);
  // Only the left and top edges are drawn, two points thick; neighbouring tiles supply the other
  // edges.
  context.fillRect({rect.minX(), rect.minY(), 2, rect.height()});
  context.fillRect({rect.minX(), rect.minY(), rect.width(), 2});
}

void MapView::draw(gfx::Context& context, const gfx::Rect&) {
  const gfx::Point c = worldPoint(center_, zoom_);
  const double dx = bounds().width() / 2 - c.x, dy = bounds().height() / 2 - c.y;
  const int count = 1 << zoom_;
  for (TileKey key : visibleTiles()) {
    // The rectangle uses the unwrapped column, so repeated worlds sit side by side; the key is
    // wrapped only for the lookup.
    const gfx::Rect rect{key.x * kTileSize + dx, key.y * kTileSize + dy, kTileSize, kTileSize};
    key.x = ((key.x % count) + count) % count;
    auto found = tiles_.find(key);
    if (found != tiles_.end() && found->second.image)
      context.drawImage(found->second.image, rect);
    else
      drawOfflineTile(context, rect, key);
  }
}

void MapView::layoutSubviews() {
  ui::View::layoutSubviews();
  for (const auto& pin : pins_) {
    if (!pin->annotation()) continue;
    const gfx::Point tip = convertCoordinateToPoint(pin->annotation()->coordinate());
    // The pin's centre sits half its height above the coordinate, so its bottom point marks the
    // spot.
    pin->setCenter({tip.x, tip.y - MapPinView::kHeight / 2});
  }
}

namespace {

// The distance between the first two fingers of the view's touches, or 0.
double fingerDistance(const ui::Event& event, const ui::View* view) {
  const ui::TouchSet touches = event.touchesForView(view);
  // Fewer than two touches on this view give 0, which the callers read as no pinch.
  if (touches.size() < 2) return 0;
  const gfx::Point a = touches[0]->locationInView(view), b = touches[1]->locationInView(view);
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

void MapView::touchesBegan(const ui::TouchSet&, const ui::Event& event) {
  pinchDistance_ = fingerDistance(event, this);
  pinchZoom_ = zoom_;
  // Two fingers start a pinch from the current zoom; one finger starts a drag.
  dragging_ = pinchDistance_ == 0;
}

void MapView::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
  if (pinchDistance_ > 0) {
    // Every doubling of the fingers' distance is one level in; every halving one level out.
    const double distance = fingerDistance(event, this);
    if (distance <= 0) return;
    // The rounded log2 of the distance ratio. Example: fingers going from 100 to 250 points apart
    // give log2 2.5 ≈ 1.32, so one level in. The result stays within kMinZoom … kMaxZoom.
    const int zoom = std::clamp(
        pinchZoom_ + static_cast<int>(std::lround(std::log2(distance / pinchDistance_))), kMinZoom, kMaxZoom);
    // Tiles are requested and the map redrawn only when the level actually changes.
    if (zoom == zoom_) return;
    zoom_ = zoom;
    requestTiles();
    setNeedsDisplay();
    setNeedsLayout();
    return;
  }
  if (!dragging_ || touches.empty()) return;
  const gfx::Point now = touches.front()->locationInView(this),
                   before = touches.front()->previousLocationInView(this);
  const gfx::Point c = worldPoint(center_, zoom_);
  const double world = kTileSize * (1 << zoom_);
  // The centre moves against the finger. x is not clamped (the longitude wraps below), but y is
  // clamped to the world, so the map cannot be dragged past its top or bottom edge.
  gfx::Point moved{c.x - (now.x - before.x), std::clamp(c.y - (now.y - before.y), 0.0, world)};
  GeoCoordinate center = coordinateAtWorldPoint(moved, zoom_);
  center.longitude = std::remainder(center.longitude, 360.0);
  // Goes through setCenterCoordinate, which requests tiles and redraws.
  setCenterCoordinate(center);
}

void MapView::touchesEnded(const ui::TouchSet&, const ui::Event&) {
  // Any lifted touch ends both the pinch and the drag.
  pinchDistance_ = 0;
  dragging_ = false;
}

void MapView::addAnnotation(const std::shared_ptr<MapAnnotation>& annotation) {
  // A null or already added annotation is ignored.
  if (!annotation || std::find(annotations_.begin(), annotations_.end(), annotation) != annotations_.end())
    return;
  annotations_.push_back(annotation);
  std::shared_ptr<MapPinView> pin;
  if (auto d = delegate()) pin = d->mapViewViewForAnnotation(*this, annotation);
  if (!pin) pin = std::make_shared<MapPinView>(annotation);
  // Set even on a delegate's pin, so that the pin marks this annotation.
  pin->setAnnotation(annotation);
  pins_.push_back(pin);
  addSubview(pin);
  // Laying out now gives the pin its resting centre before the drop animation reads it.
  layoutSubviews();
  if (pin->animatesDrop()) {
    const gfx::Point rest = pin->center();
    // The pin starts kDropHeight points above its resting place and eases in over kDropSeconds.
    pin->setCenter({rest.x, rest.y - kDropHeight});
    ui::animate(kDropSeconds, 0, ui::AnimationOptionCurveEaseIn, [&] { pin->setCenter(rest); });
  }
}

void MapView::removeAnnotation(const std::shared_ptr<MapAnnotation>& annotation) {
  annotations_.erase(std::remove(annotations_.begin(), annotations_.end(), annotation), annotations_.end());
  for (auto it = pins_.begin(); it != pins_.end();) {
    // Every pin of the annotation is removed, not only the first.
    if ((*it)->annotation() == annotation) {
      (*it)->removeFromSuperview();
      it = pins_.erase(it);
    } else {
      ++it;
    }
  }
}

std::shared_ptr<MapPinView> MapView::viewForAnnotation(
    const std::shared_ptr<MapAnnotation>& annotation) const {
  for (const auto& pin : pins_)
    if (pin->annotation() == annotation) return pin;
  return nullptr;
}

}  // namespace media
