#include "share/kit/load_limiter.h"

#include <algorithm>

namespace quilt {

struct LoadLimiter::Place::Entry {
  std::function<void()> start;
  bool running = false;
};

LoadLimiter::Place::Place(std::weak_ptr<LoadLimiter> limiter, std::shared_ptr<Entry> entry)
    : limiter_(std::move(limiter)), entry_(std::move(entry)) {}

LoadLimiter::Place::~Place() {
  if (auto limiter = limiter_.lock()) limiter->release(entry_);
}

bool LoadLimiter::Place::isRunning() const {
  return entry_->running;
}

const std::shared_ptr<LoadLimiter>& LoadLimiter::shared() {
  static const std::shared_ptr<LoadLimiter> limiter = create(kDefaultLoadsAtOnce);
  return limiter;
}

std::shared_ptr<LoadLimiter> LoadLimiter::create(size_t loadsAtOnce) {
  return std::shared_ptr<LoadLimiter>(new LoadLimiter(loadsAtOnce));
}

std::unique_ptr<LoadLimiter::Place> LoadLimiter::enqueue(std::function<void()> start) {
  auto entry = std::make_shared<Place::Entry>();
  entry->start = std::move(start);
  std::unique_ptr<Place> place(new Place(weak_from_this(), entry));
  waiting_.push_back(std::move(entry));
  startWaiting();
  return place;
}

void LoadLimiter::release(const std::shared_ptr<Place::Entry>& entry) {
  if (entry->running) {
    entry->running = false;
    --running_;
    startWaiting();
  } else {
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), entry), waiting_.end());
  }
}

void LoadLimiter::startWaiting() {
  // A load that starts may give up its place at once (a failure reported on the spot), which comes back
  // here; the outer call goes on with the line.
  if (starting_) return;
  starting_ = true;
  while (running_ < loadsAtOnce_ && !waiting_.empty()) {
    std::shared_ptr<Place::Entry> next = std::move(waiting_.front());
    waiting_.pop_front();
    next->running = true;
    ++running_;
    // Its own copy: starting may drop the place and with it the entry's function.
    const std::function<void()> start = std::move(next->start);
    start();
  }
  starting_ = false;
}

}  // namespace quilt
