#include "shell/album_loader.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/graphics/image_codecs.h"

namespace quilt {

struct AlbumLoader::State {
  explicit State(Deliver deliverImage) : deliver(std::move(deliverImage)) {}

  const Deliver deliver;
  mutable std::mutex lock;
  std::condition_variable changed;
  std::deque<AlbumLoadRequest> queue;
  bool exit = false;
  bool busy = false;  // a page has been taken and is not yet set on the main thread
};

AlbumLoader::AlbumLoader(Deliver deliver) : state_(std::make_shared<State>(std::move(deliver))) {}

AlbumLoader::~AlbumLoader() {
  stop();
  if (thread_.joinable()) thread_.join();
}

void AlbumLoader::start() {
  if (thread_.joinable()) return;
  auto state = state_;
  thread_ = core::Thread("album loader", [state] { run(state); });
}

void AlbumLoader::replaceQueue(std::vector<AlbumLoadRequest> requests) {
  {
    std::lock_guard guard(state_->lock);
    state_->queue.assign(std::make_move_iterator(requests.begin()), std::make_move_iterator(requests.end()));
  }
  state_->changed.notify_all();
}

void AlbumLoader::stop() {
  {
    std::lock_guard guard(state_->lock);
    state_->exit = true;
    state_->queue.clear();
  }
  state_->changed.notify_all();
}

bool AlbumLoader::isStopped() const {
  std::lock_guard guard(state_->lock);
  return state_->exit;
}

bool AlbumLoader::isIdle() const {
  std::lock_guard guard(state_->lock);
  return state_->queue.empty() && !state_->busy;
}

size_t AlbumLoader::queuedCount() const {
  std::lock_guard guard(state_->lock);
  return state_->queue.size();
}

void AlbumLoader::run(const std::shared_ptr<State>& state) {
  std::unique_lock guard(state->lock);
  for (;;) {
    state->changed.wait(guard, [&] { return state->exit || !state->queue.empty(); });
    if (state->exit) break;
    AlbumLoadRequest request = std::move(state->queue.front());
    state->queue.pop_front();
    state->busy = true;
    guard.unlock();

    core::CleanupScope pass;
    gfx::ImagePtr image;
    if (auto loaded = gfx::loadImageFile(request.imagePath))
      image = std::move(*loaded);
    else
      core::log("gallery: %s", loaded.error().c_str());

    guard.lock();
    if (state->exit) break;
    // The main thread sets the image; this thread waits for that (or for the end) before the next page.
    core::RunLoop::main().post([state, image = std::move(image), button = std::move(request.button)] {
      bool deliver = false;
      {
        std::lock_guard inner(state->lock);
        deliver = !state->exit;
      }
      if (deliver) state->deliver(image, button);
      {
        std::lock_guard inner(state->lock);
        state->busy = false;
      }
      state->changed.notify_all();
    });
    state->changed.wait(guard, [&] { return state->exit || !state->busy; });
    if (state->exit) break;
  }
  state->busy = false;
  guard.unlock();
  core::log("album thread end");
}

}  // namespace quilt
