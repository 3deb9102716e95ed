#include "tray/pick_queue.h"

#include <algorithm>

#include "foundation/file_utilities.h"

namespace quilt {

std::string describePickEntry(const PickEntry& entry) {
  struct Describe {
    std::string operator()(const FilePick& pick) const {
      return pick.name.empty() ? lastPathComponentOf(pick.path) : pick.name;
    }
    // A URL's query may carry a token: it is left out.
    std::string operator()(const URLPick& pick) const { return pick.url.substr(0, pick.url.find('?')); }
    std::string operator()(const ImagePick&) const { return "image"; }
    std::string operator()(const AssetPick& pick) const {
      return pick.asset ? pick.asset->displayName() : "library photo";
    }
  };
  return std::visit(Describe{}, entry);
}

void PickQueue::add(PickEntry entry) {
  std::lock_guard<std::mutex> lock(mutex_);
  items_.push_back({nextId_++, std::move(entry), State::Waiting});
}

size_t PickQueue::count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_.size();
}

void PickQueue::cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(items_, [](const Item& item) { return item.state == State::Waiting; });
}

bool PickQueue::claimWorker() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (workerActive_) return false;
  workerActive_ = true;
  return true;
}

bool PickQueue::workerActive() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return workerActive_;
}

std::optional<PickQueue::Taken> PickQueue::takeNext() {
  std::lock_guard<std::mutex> lock(mutex_);
  auto taken = takeOldestWaiting();
  if (!taken) workerActive_ = false;
  return taken;
}

std::optional<PickQueue::Taken> PickQueue::takeWaiting() {
  std::lock_guard<std::mutex> lock(mutex_);
  return takeOldestWaiting();
}

std::optional<PickQueue::Taken> PickQueue::takeOldestWaiting() {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [](const Item& item) { return item.state == State::Waiting; });
  if (it == items_.end()) return std::nullopt;
  it->state = State::Taken;
  return Taken{it->id, it->entry};
}

void PickQueue::finish(uint64_t id, bool loaded) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& item) { return item.id == id; });
  if (it == items_.end()) return;
  if (loaded)
    items_.erase(it);
  else
    it->state = State::Failed;
}

void PickQueue::removeFailed() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(items_, [](const Item& item) { return item.state == State::Failed; });
}

}  // namespace quilt
