#include "share/kit/thumbnail_loader.h"

namespace quilt {

void ThumbnailLoader::load(const std::string& url, Finished finished, Failed failed) {
  cancel();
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
         // The connection ends here; keep it (and so these handlers) alive until they return.
         const auto ended = std::move(connection_);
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
  data_.clear();
}

}  // namespace quilt
