#include "share/kit/thumbnail_loader.h"

namespace quilt {

ThumbnailLoader::ThumbnailLoader(std::shared_ptr<LoadLimiter> limiter) : limiter_(std::move(limiter)) {}

ThumbnailLoader::~ThumbnailLoader() {
  cancel();
}

void ThumbnailLoader::load(const std::string& url, Finished finished, Failed failed) {
  cancel();
  // The place dies with this loader (or the next cancel), and a waiting load that loses its place never
  // starts, so the function never runs on a loader that is gone.
  place_ =
      limiter_->enqueue([this, url, finished = std::move(finished), failed = std::move(failed)]() mutable {
        start(url, std::move(finished), std::move(failed));
      });
}

void ThumbnailLoader::start(const std::string& url, Finished finished, Failed failed) {
  net::HttpRequest request;
  request.url = url;
  request.timeoutSeconds = kTimeoutSeconds;
  // The handlers run on the main thread while this loader holds the connection; a dropped connection
  // reports nothing, so they never outlive the loader's owner.
  connection_ = net::HttpConnection::start(
      request,
      {[this](std::span<const uint8_t> chunk) {
         if (data_.empty()) data_.reserve(kInitialRoom);
         data_.insert(data_.end(), chunk.begin(), chunk.end());
       },
       [this, finished = std::move(finished), failed = std::move(failed)](const net::HttpResult& reply) {
         // The connection ends here; keep it (and so these handlers) alive until they return. Its place
         // goes first, so the next load in line starts.
         const auto ended = std::move(connection_);
         place_.reset();
         std::vector<uint8_t> data = std::move(data_);
         data_.clear();
         if (reply)
           finished(std::move(data));
         else
           failed(reply.error());
       }});
}

void ThumbnailLoader::cancel() {
  if (connection_) connection_->cancel();
  connection_.reset();
  place_.reset();
  data_.clear();
}

}  // namespace quilt
