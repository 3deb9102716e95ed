// Runs work items on several background threads at once, with a cancel mark shared by every item.
//
// Once the queue is cancelled, items not yet started are dropped and new ones are refused; items already
// running can watch the mark through a CancelToken and stop early. Threads start as work arrives (up to the
// limit) and end when the queue runs dry; destroying the queue cancels it and does not wait for running
// items.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace core {

// A shared cancel mark; copies see the same mark.
class CancelToken {
 public:
  CancelToken() : cancelled_(std::make_shared<std::atomic<bool>>(false)) {}
  bool isCancelled() const { return cancelled_->load(); }
  void cancel() const { cancelled_->store(true); }

 private:
  std::shared_ptr<std::atomic<bool>> cancelled_;
};

class ConcurrentQueue {
 public:
  // maxThreads 0: one thread per processor.
  explicit ConcurrentQueue(std::string name, unsigned maxThreads = 0);
  ~ConcurrentQueue();
  ConcurrentQueue(const ConcurrentQueue&) = delete;
  ConcurrentQueue& operator=(const ConcurrentQueue&) = delete;

  void async(std::function<void()> work);
  void cancel();
  bool isCancelled() const { return token_.isCancelled(); }
  CancelToken cancelToken() const { return token_; }

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  CancelToken token_;
};

}  // namespace core
