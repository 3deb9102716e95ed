// A value made by an operation of a queue's worker thread, for other threads to look at and take once it is
// in: work that would hold the window longer than a frame is made there, and the main thread picks the
// result up at a later turn.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/operation_queue.h"

namespace core {

// A queue for the process's whole life, for a static reference: never destroyed, since an operation may
// still be on its way when the process ends.
inline OperationQueue& lifelongQueue(std::string name) {
  return *new OperationQueue(std::move(name));
}

template <typename T>
class WorkerResult {
 public:
  // Runs make() on the queue's worker, then ready() there (when given) once the value is in. A result
  // that nobody holds any more by the time its operation's turn comes is not made at all.
  static std::shared_ptr<WorkerResult> start(OperationQueue& queue, std::function<T()> make,
                                             std::function<void()> ready = nullptr) {
    auto result = std::make_shared<WorkerResult>();
    queue.addOperation([weak = std::weak_ptr<WorkerResult>(result), make = std::move(make),
                        ready = std::move(ready)](const Operation&) {
      auto self = weak.lock();
      if (!self) return;
      T value = make();
      {
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->value_ = std::move(value);
      }
      self->done_.notify_all();
      self.reset();  // the value may go with its last holder here, before ready() is told
      if (ready) ready();
    });
    return result;
  }

  // Whether the value is in. Any thread.
  bool isReady() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return value_.has_value();
  }
  // The value, waiting for it. Any thread; the value is shared by everyone who holds the result.
  const T& wait() const {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return value_.has_value(); });
    return *value_;
  }
  // The value moved out, waiting for it: for the one holder that uses it up.
  T take() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return value_.has_value(); });
    return std::move(*value_);
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable done_;
  std::optional<T> value_;
};

}  // namespace core
