// A serial queue of operations on a background thread of its own: one operation at a time, in the order
// added.
//
// Cancelling marks the running operation (which may look at isCancelled() and stop early) and drops the ones
// still waiting. The thread is started when work arrives and ends when the queue runs dry; destroying the
// queue cancels everything and does not wait for the running operation.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace core {

class Operation {
 public:
  bool isCancelled() const { return cancelled_.load(); }
  void cancel() { cancelled_.store(true); }

 private:
  std::atomic<bool> cancelled_{false};
};

class OperationQueue {
 public:
  explicit OperationQueue(std::string name);
  ~OperationQueue();
  OperationQueue(const OperationQueue&) = delete;
  OperationQueue& operator=(const OperationQueue&) = delete;

  void addOperation(std::function<void(const Operation&)> work);
  void cancelAllOperations();
  // Blocks until no operation is waiting or running. Never call it from one of the queue's operations.
  void waitUntilAllOperationsAreFinished();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace core
