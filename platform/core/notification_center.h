// Program-wide events by name, with a dictionary payload.
//
// An observer stays registered while its ObserverToken lives. Delivery happens on the posting thread, in the
// order observers were added (postOnMainThread() delivers later on the main thread). Removing an observer is
// safe from inside any callback; removing it from another thread waits until a delivery to it that is under
// way on other threads has returned, so nothing the callback uses can vanish under it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/value.h"

namespace core {

struct Notification {
  std::string name;
  Dictionary userInfo;
};

using NotificationCallback = std::function<void(const Notification&)>;

class ObserverToken {
 public:
  ObserverToken() = default;
  ObserverToken(ObserverToken&& other) noexcept;
  ObserverToken& operator=(ObserverToken&& other) noexcept;
  ObserverToken(const ObserverToken&) = delete;
  ObserverToken& operator=(const ObserverToken&) = delete;
  ~ObserverToken();

  void reset();  // removes the observer now
  explicit operator bool() const { return id_ != 0; }

 private:
  friend class NotificationCenter;
  struct Registry;
  ObserverToken(std::weak_ptr<Registry> registry, uint64_t id) : registry_(std::move(registry)), id_(id) {}
  std::weak_ptr<Registry> registry_;
  uint64_t id_ = 0;
};

class NotificationCenter {
 public:
  static NotificationCenter& defaultCenter();

  NotificationCenter();
  ~NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  [[nodiscard]] ObserverToken addObserver(std::string name, NotificationCallback callback);

  // Delivers to the observers of the name before returning, on the calling thread.
  void post(const std::string& name, const Dictionary& userInfo = {});
  // Delivers on the main thread through its run loop; returns at once.
  void postOnMainThread(std::string name, Dictionary userInfo = {});

 private:
  std::shared_ptr<ObserverToken::Registry> registry_;
};

}  // namespace core
