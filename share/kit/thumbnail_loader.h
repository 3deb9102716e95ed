// Loading one picture's bytes in the background for a thumbnail view: the bytes gather as they arrive
// and are handed over once the request has finished. A new load drops the one before it, so nothing of
// an earlier request reaches the view. Loads take their turn in a limiter (load_limiter.h), so a grid
// of thumbnails opens only a few connections at once. Main thread only; reports come on the main run
// loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/http_client.h"
#include "share/kit/load_limiter.h"

namespace quilt {

class ThumbnailLoader {
 public:
  static constexpr double kTimeoutSeconds = 60;
  static constexpr size_t kInitialRoom = 2048;

  using Finished = std::function<void(std::vector<uint8_t> data)>;
  using Failed = std::function<void(const net::HttpError& error)>;

  explicit ThumbnailLoader(std::shared_ptr<LoadLimiter> limiter = LoadLimiter::shared());
  ~ThumbnailLoader();
  ThumbnailLoader(const ThumbnailLoader&) = delete;
  ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

  // Drops any earlier request and its partial bytes, then loads the address when the limiter lets it.
  void load(const std::string& url, Finished finished, Failed failed);
  // Stops the request, waiting or running (nothing is reported), and drops its bytes.
  void cancel();
  // Waiting for its turn or loading.
  bool isLoading() const { return place_ != nullptr; }
  // Later loads take their turn in this limiter.
  void setLimiter(std::shared_ptr<LoadLimiter> limiter) { limiter_ = std::move(limiter); }

 private:
  void start(const std::string& url, Finished finished, Failed failed);

  std::shared_ptr<LoadLimiter> limiter_;
  std::unique_ptr<LoadLimiter::Place> place_;
  std::shared_ptr<net::HttpConnection> connection_;
  std::vector<uint8_t> data_;
};

}  // namespace quilt
