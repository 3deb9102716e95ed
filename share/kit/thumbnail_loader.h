// Loading one thumbnail for a view: its bytes gather in the background, and once the request has ended
// well they are decoded on a worker, no larger than the box the view shows them in, and the picture is
// handed over on the main loop. A new load drops the one before it, so nothing of an earlier request
// reaches the view. Loads take their turn in a limiter (load_limiter.h), so a grid of thumbnails opens
// only a few connections at once, and each connection starts in a turn of the main loop of its own, so
// that a page of twenty asked for together does not hold the window while they start.
//
// What is not a thumbnail fails: a transport failure, a status outside 2xx (a 404 page is no picture), a
// reply longer than kMaxBytes (a host serving whole photos), bytes that do not decode. Main thread only;
// reports come on the main run loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <tl/expected.hpp>

#include "platform/graphics/image.h"
#include "platform/net/http_client.h"
#include "share/kit/load_limiter.h"

namespace quilt {

// Where a thumbnail is shown: a box in points on a screen of that scale (pixels per point).
struct ThumbnailBox {
  double width = 0;
  double height = 0;
  double scale = 1;
};

struct ThumbnailFailure {
  enum Kind {
    Transport,    // no reply, or a reply cut off or too long
    Status,       // a reply outside 2xx
    Empty,        // a reply with no bytes
    NotAPicture,  // bytes that do not decode
  };
  Kind kind = Transport;
  std::string detail;
};

// Logs what went wrong with a thumbnail, as the thumbnail views log it: a reply with no bytes says nothing,
// and the failure's text names what went wrong, never the address.
void logThumbnailFailure(const ThumbnailFailure& failure);

// The picture of the bytes for the box: shown in points at the size it would have on a scale-1 screen
// (its own size when it fits the box, else reduced into the box, aspect kept), with as many of its pixels
// as the screen can show there. A picture larger than the box's pixels is reduced to them and takes the
// box's scale; one between the box's points and its pixels keeps every pixel and takes the scale that
// fits it into the box (a 100-pixel picture in a 75-point box at scale 2 shows at 75 points, scale 4/3);
// one within the box's points stays at scale 1. Any thread.
tl::expected<gfx::ImagePtr, std::string> decodeThumbnail(const uint8_t* bytes, size_t size,
                                                         const ThumbnailBox& box);

class ThumbnailLoader {
 public:
  static constexpr double kTimeoutSeconds = 60;
  static constexpr size_t kInitialRoom = 2048;
  // A thumbnail is a few kilobytes; a reply longer than this is no thumbnail and is not kept.
  static constexpr size_t kMaxBytes = size_t{1} << 20;

  using Finished = std::function<void(gfx::ImagePtr picture)>;
  using Failed = std::function<void(const ThumbnailFailure& failure)>;

  explicit ThumbnailLoader(std::shared_ptr<LoadLimiter> limiter = LoadLimiter::shared());
  ~ThumbnailLoader();
  ThumbnailLoader(const ThumbnailLoader&) = delete;
  ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

  // Drops any earlier load (its request, bytes or decode), then loads the address when the limiter lets
  // it and decodes it for the box.
  void load(const std::string& url, const ThumbnailBox& box, Finished finished, Failed failed);
  // Stops the load, waiting, running or decoding (nothing is reported), and drops its bytes.
  void cancel();
  // Waiting for its turn, loading or decoding.
  bool isLoading() const { return load_ != nullptr; }
  // Later loads take their turn in this limiter.
  void setLimiter(std::shared_ptr<LoadLimiter> limiter) { limiter_ = std::move(limiter); }

 private:
  // The load under way, held by the loader alone from load() until it reports or is dropped: work posted
  // for it (its start, its decoded picture) finds it only while the loader still holds it.
  struct Load;
  void connect(const std::shared_ptr<Load>& load);
  void received(std::span<const uint8_t> chunk);
  void ended(const net::HttpResult& reply);
  void decoded(const std::shared_ptr<Load>& load, tl::expected<gfx::ImagePtr, std::string> picture);
  void fail(ThumbnailFailure failure);

  std::shared_ptr<LoadLimiter> limiter_;
  std::shared_ptr<Load> load_;
  std::unique_ptr<LoadLimiter::Place> place_;
  std::shared_ptr<net::HttpConnection> connection_;
  std::vector<uint8_t> data_;
};

}  // namespace quilt
