/*
 * A Registry, owned by the center and held only weakly by tokens, keeps observers in adding order
 * behind one mutex. Posting copies the matching observers under the lock, then calls each without
 * it, recording the calling thread in the observer's delivering list. Removal from another thread
 * waits on the condition variable until those calls return. A token removes its observer on reset
 * or destruction, and does nothing when the registry is already gone.
 */
#include "platform/core/notification_center.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/run_loop.h"

namespace core {

namespace {

struct Observer {
  uint64_t id;
  std::string name;
  NotificationCallback callback;
  // Both guarded by the registry's mutex.
  bool active = true;
  // A vector, not a set: one thread can be inside the same callback twice when a callback posts
  // its own name again.
  std::vector<std::thread::id> delivering;  // threads inside the callback now (one entry per nesting level)
};

}  // namespace

struct ObserverToken::Registry {
  std::mutex mutex;
  std::condition_variable delivered;
  std::vector<std::shared_ptr<Observer>> observers;  // in the order they were added
  uint64_t nextId = 1;

  uint64_t add(std::string name, NotificationCallback callback) {
    std::lock_guard<std::mutex> lock(mutex);
    auto observer = std::make_shared<Observer>();
    observer->id = nextId++;
    observer->name = std::move(name);
    observer->callback = std::move(callback);
    observers.push_back(std::move(observer));
    // Ids start at 1 so that 0 can mark an empty token.
    return observers.back()->id;
  }

  void remove(uint64_t id) {
    std::unique_lock<std::mutex> lock(mutex);
    auto it = std::find_if(observers.begin(), observers.end(), [id](const auto& o) { return o->id == id; });
    if (it == observers.end()) return;
    std::shared_ptr<Observer> observer = *it;
    observers.erase(it);
    observer->active = false;
    // A delivery on this very thread (removal from inside the callback) cannot be waited for.
    const auto self = std::this_thread::get_id();
    // After the erase and active = false, no new delivery to this observer starts, so the wait
    // ends once entries of other threads are gone; each finished call notifies.
    delivered.wait(lock, [&] {
      return std::all_of(observer->delivering.begin(), observer->delivering.end(),
                         [&](std::thread::id t) { return t == self; });
    });
  }

  void deliver(const Notification& notification) {
    std::vector<std::shared_ptr<Observer>> targets;
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Copied under the lock so that callbacks may add or remove observers while the loop runs;
      // an observer added during this delivery only sees later posts.
      for (const auto& observer : observers)
        if (observer->name == notification.name) targets.push_back(observer);
    }
    const auto self = std::this_thread::get_id();
    for (const auto& observer : targets) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (!observer->active) continue;  // removed by an earlier callback of this delivery
        observer->delivering.push_back(self);
      }
      // Runs without the mutex held, so the callback may post, add or remove observers without
      // deadlocking.
      observer->callback(notification);
      {
        std::lock_guard<std::mutex> lock(mutex);
        auto& threads = observer->delivering;
        // Removes a single entry, keeping those of outer nested calls on this thread.
        threads.erase(std::find(threads.begin(), threads.end(), self));
        delivered.notify_all();
      }
    }
  }
};

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
  if (this != &other) {
    reset();
    registry_ = std::move(other.registry_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

ObserverToken::~ObserverToken() {
  reset();
}

void ObserverToken::reset() {
  const uint64_t id = std::exchange(id_, 0);
  if (id == 0) return;
  // When the registry has already been destroyed there is nothing to remove from.
  if (auto registry = registry_.lock()) registry->remove(id);
  registry_.reset();
}

NotificationCenter& NotificationCenter::defaultCenter() {
  // Never destroyed: observers and late posts from workers may outlive static destruction.
  static NotificationCenter* const center = new NotificationCenter();
  return *center;
}

NotificationCenter::NotificationCenter() : registry_(std::make_shared<ObserverToken::Registry>()) {}
NotificationCenter::~NotificationCenter() = default;

ObserverToken NotificationCenter::addObserver(std::string name, NotificationCallback callback) {
  // An empty callback gets an empty token (id 0): it tests false and its reset does nothing.
  if (!callback) return {};
  return ObserverToken(registry_, registry_->add(std::move(name), std::move(callback)));
}

void NotificationCenter::post(const std::string& name, const Dictionary& userInfo) {
  registry_->deliver(Notification{name, userInfo});
}

void NotificationCenter::postOnMainThread(std::string name, Dictionary userInfo) {
  std::weak_ptr<ObserverToken::Registry> registry = registry_;
  // Holds the registry only weakly, so a queued post whose center has since been destroyed
  // delivers nothing.
  RunLoop::main().post([registry, notification = Notification{std::move(name), std::move(userInfo)}] {
    if (auto alive = registry.lock()) alive->deliver(notification);
  });
}

}  // namespace core
