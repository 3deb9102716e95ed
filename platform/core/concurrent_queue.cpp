#include "platform/core/concurrent_queue.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/thread.h"

namespace core {

struct ConcurrentQueue::Shared {
  std::string name;
  unsigned maxThreads = 1;
  CancelToken token;
  std::mutex mutex;
  std::deque<std::function<void()>> waiting;
  unsigned threads = 0;
  unsigned busy = 0;

  // Each worker holds the shared state, so it may outlive the queue object.
  static void work(const std::shared_ptr<Shared>& self) {
    std::unique_lock<std::mutex> lock(self->mutex);
    while (!self->waiting.empty()) {
      std::function<void()> next = std::move(self->waiting.front());
      self->waiting.pop_front();
      ++self->busy;
      lock.unlock();
      {
        CleanupScope scope;
        if (!self->token.isCancelled()) next();
        next = nullptr;  // release what the work captured inside its scope
      }
      lock.lock();
      --self->busy;
    }
    --self->threads;
  }
};

ConcurrentQueue::ConcurrentQueue(std::string name, unsigned maxThreads)
    : shared_(std::make_shared<Shared>()) {
  shared_->name = std::move(name);
  shared_->maxThreads = maxThreads ? maxThreads : std::max(1u, std::thread::hardware_concurrency());
  shared_->token = token_;
}

ConcurrentQueue::~ConcurrentQueue() {
  cancel();
}

void ConcurrentQueue::async(std::function<void()> work) {
  if (!work || token_.isCancelled()) return;
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->waiting.push_back(std::move(work));
  // A new thread only when every running one is busy and the limit allows.
  const unsigned idle = shared_->threads - shared_->busy;
  if (idle >= shared_->waiting.size() || shared_->threads >= shared_->maxThreads) return;
  ++shared_->threads;
  detachThread(shared_->name, [shared = shared_] { Shared::work(shared); });
}

void ConcurrentQueue::cancel() {
  token_.cancel();
  std::deque<std::function<void()>> dropped;
  std::lock_guard<std::mutex> lock(shared_->mutex);
  dropped.swap(shared_->waiting);
}

}  // namespace core
