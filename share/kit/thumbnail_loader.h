// Loading one picture's bytes in the background for a thumbnail view: the bytes gather as they arrive
// and are handed over once the request has finished. A new load drops the one before it, so nothing of
// an earlier request reaches the view. Main thread only; reports come on the main run loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/http_client.h"

namespace quilt {

class ThumbnailLoader {
 public:
  static constexpr double kTimeoutSeconds = 60;
  static constexpr size_t kInitialRoom = 2048;

  using Finished = std::function<void(std::vector<uint8_t> data)>;
  using Failed = std::function<void(const net::HttpError& error)>;

  // Drops any earlier request and its partial bytes, then starts loading the address.
  void load(const std::string& url, Finished finished, Failed failed);
  // Stops the running request (nothing is reported) and drops its bytes.
  void cancel();
  bool isLoading() const { return connection_ != nullptr; }

 private:
  std::shared_ptr<net::HttpConnection> connection_;
  std::vector<uint8_t> data_;
};

}  // namespace quilt
