#include "share/kit/thumbnail_loader.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/core/worker_result.h"
#include "platform/graphics/image_codecs.h"
#include "share/kit/reply_status.h"

namespace quilt {

namespace {

// One decode at a time: a page of big pictures never holds more than one of them decoded.
core::OperationQueue& decodeQueue() {
  static core::OperationQueue& queue = core::lifelongQueue("thumbnail decode");
  return queue;
}

int pixelsOf(double points, double scale) {
  return static_cast<int>(std::ceil(points * scale));
}

}  // namespace

void logThumbnailFailure(const ThumbnailFailure& failure) {
  if (failure.kind == ThumbnailFailure::NotAPicture)
    core::log("What's the matter");
  else if (failure.kind != ThumbnailFailure::Empty)
    core::log("Error = %s", failure.detail.c_str());
}

tl::expected<gfx::ImagePtr, std::string> decodeThumbnail(const uint8_t* bytes, size_t size,
                                                         const ThumbnailBox& box) {
  const double screenScale = std::max(box.scale, 1.0);
  auto picture = gfx::decodeImageFitted(bytes, size, pixelsOf(box.width, screenScale),
                                        pixelsOf(box.height, screenScale));
  if (!picture || !*picture) return picture;
  const gfx::Image& fitted = **picture;
  // How many times the box (in points) the picture is on its tighter side: at scale 1 it would be reduced
  // by that much, so that many pixels make a point. A picture within the box keeps one pixel a point; a
  // larger one never has more pixels a point than the screen shows.
  const double overBox = std::max(fitted.pixelWidth() / box.width, fitted.pixelHeight() / box.height);
  const double scale = std::clamp(overBox, 1.0, screenScale);
  if (scale == fitted.scale()) return picture;
  return gfx::Image::fromSurface(fitted.surface(), scale);
}

// The callbacks of a load and what it asked for; the worker only asks whether it is still wanted, so the
// callbacks stay on the main thread.
struct ThumbnailLoader::Load {
  ThumbnailLoader* owner;
  std::string url;
  ThumbnailBox box;
  Finished finished;
  Failed failed;
};

ThumbnailLoader::ThumbnailLoader(std::shared_ptr<LoadLimiter> limiter) : limiter_(std::move(limiter)) {}

ThumbnailLoader::~ThumbnailLoader() {
  cancel();
}

void ThumbnailLoader::load(const std::string& url, const ThumbnailBox& box, Finished finished,
                           Failed failed) {
  cancel();
  load_ = std::make_shared<Load>(Load{this, url, box, std::move(finished), std::move(failed)});
  // The place dies with the load, and a waiting load that loses its place never starts, so the function
  // never runs on a loader that is gone.
  place_ = limiter_->enqueue([weak = std::weak_ptr<Load>(load_)] {
    core::RunLoop::main().post([weak] {
      if (const auto load = weak.lock()) load->owner->connect(load);
    });
  });
}

void ThumbnailLoader::connect(const std::shared_ptr<Load>& load) {
  if (load != load_) return;
  net::HttpRequest request;
  request.url = load->url;
  request.timeoutSeconds = kTimeoutSeconds;
  request.maxResponseBytes = kMaxBytes;
  // The handlers run on the main thread while this loader holds the connection; a dropped connection
  // reports nothing, so they never outlive the loader's owner.
  connection_ =
      net::HttpConnection::start(request, {[this](std::span<const uint8_t> chunk) { received(chunk); },
                                           [this](const net::HttpResult& reply) { ended(reply); }});
}

void ThumbnailLoader::received(std::span<const uint8_t> chunk) {
  // The client ends a reply longer than the request's maxResponseBytes with an error of its own.
  if (data_.empty()) data_.reserve(kInitialRoom);
  data_.insert(data_.end(), chunk.begin(), chunk.end());
}

void ThumbnailLoader::ended(const net::HttpResult& reply) {
  // The connection ends here; keep it (and so these handlers) alive until they return. Its place goes
  // first, so the next load in line starts.
  const auto connection = std::move(connection_);
  place_.reset();
  std::vector<uint8_t> data = std::move(data_);
  data_ = {};
  if (!reply) return fail({ThumbnailFailure::Transport, reply.error().message});
  if (!isSuccessStatus(*reply))
    return fail({ThumbnailFailure::Status, "HTTP status " + std::to_string(reply->statusCode)});
  if (data.empty()) return fail({ThumbnailFailure::Empty, "no bytes"});

  // The worker never holds the load: it only asks whether it is still wanted.
  decodeQueue().addOperation(
      [weak = std::weak_ptr<Load>(load_), box = load_->box, data = std::move(data)](const core::Operation&) {
        if (weak.expired()) return;
        auto picture = decodeThumbnail(data.data(), data.size(), box);
        core::RunLoop::main().post([weak, picture = std::move(picture)]() mutable {
          if (const auto load = weak.lock()) load->owner->decoded(load, std::move(picture));
        });
      });
}

void ThumbnailLoader::decoded(const std::shared_ptr<Load>& load,
                              tl::expected<gfx::ImagePtr, std::string> picture) {
  if (load != load_) return;
  load_.reset();
  if (picture && *picture)
    load->finished(std::move(*picture));
  else
    load->failed({ThumbnailFailure::NotAPicture, picture ? "no picture" : picture.error()});
}

void ThumbnailLoader::fail(ThumbnailFailure failure) {
  const auto load = std::move(load_);
  if (load) load->failed(failure);
}

void ThumbnailLoader::cancel() {
  if (connection_) connection_->cancel();
  connection_.reset();
  place_.reset();
  data_ = {};
  load_.reset();
}

}  // namespace quilt
