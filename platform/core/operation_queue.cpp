#include "platform/core/operation_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/core/thread.h"

namespace core {

namespace {

struct QueuedOperation {
  std::shared_ptr<Operation> operation;
  std::function<void(const Operation&)> work;
};

}  // namespace

struct OperationQueue::Shared {
  std::string name;
  std::mutex mutex;
  std::condition_variable idle;
  std::deque<QueuedOperation> waiting;
  std::shared_ptr<Operation> running;
  bool workerActive = false;

  // The worker holds the shared state, so it may outlive the queue object.
  static void work(const std::shared_ptr<Shared>& self) {
    std::unique_lock<std::mutex> lock(self->mutex);
    while (!self->waiting.empty()) {
      QueuedOperation next = std::move(self->waiting.front());
      self->waiting.pop_front();
      self->running = next.operation;
      lock.unlock();
      {
        // Each operation gets its own cleanup scope, so what it leaves behind goes with it.
        CleanupScope scope;
        if (!next.operation->isCancelled()) next.work(*next.operation);
      }
      next.work = nullptr;  // release what the work captured before reporting idle
      lock.lock();
      self->running.reset();
    }
    self->workerActive = false;
    self->idle.notify_all();
  }
};

OperationQueue::OperationQueue(std::string name) : shared_(std::make_shared<Shared>()) {
  shared_->name = std::move(name);
}

OperationQueue::~OperationQueue() {
  cancelAllOperations();
}

void OperationQueue::addOperation(std::function<void(const Operation&)> work) {
  if (!work) return;
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->waiting.push_back({std::make_shared<Operation>(), std::move(work)});
  if (shared_->workerActive) return;
  shared_->workerActive = true;
  detachThread(shared_->name, [shared = shared_] { Shared::work(shared); });
}

void OperationQueue::cancelAllOperations() {
  std::deque<QueuedOperation> dropped;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->running) shared_->running->cancel();
    dropped.swap(shared_->waiting);
  }
  // The dropped work is destroyed here, outside the lock, in case what it captured has destructors of note.
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  shared_->idle.wait(lock, [this] { return !shared_->workerActive; });
}

}  // namespace core
