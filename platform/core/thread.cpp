#include "platform/core/thread.h"

#include <pthread.h>

#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace core {

namespace {

thread_local CleanupScope* innermostScope = nullptr;

// Cleanups registered with no scope open; run when the thread ends.
struct ThreadExitCleanups {
  std::vector<std::function<void()>> cleanups;
  ~ThreadExitCleanups() {
    while (!cleanups.empty()) {
      auto cleanup = std::move(cleanups.back());
      cleanups.pop_back();
      cleanup();
    }
  }
};
thread_local ThreadExitCleanups threadExitCleanups;

std::function<void()> runInScope(std::string name, std::function<void()> body) {
  return [name = std::move(name), body = std::move(body)] {
    nameCurrentThread(name);
    CleanupScope scope;
    body();
  };
}

}  // namespace

CleanupScope::CleanupScope() : enclosing_(innermostScope) {
  innermostScope = this;
}

CleanupScope::~CleanupScope() {
  // Closed first, so that cleanups registered by these cleanups go to the enclosing scope.
  innermostScope = enclosing_;
  for (auto it = cleanups_.rbegin(); it != cleanups_.rend(); ++it) (*it)();
}

void CleanupScope::atEnd(std::function<void()> cleanup) {
  if (!cleanup) return;
  if (innermostScope)
    innermostScope->cleanups_.push_back(std::move(cleanup));
  else
    threadExitCleanups.cleanups.push_back(std::move(cleanup));
}

Thread::Thread(std::string name, std::function<void()> body)
    : thread_(runInScope(std::move(name), std::move(body))) {}

Thread& Thread::operator=(Thread&& other) noexcept {
  if (this != &other) {
    join();
    thread_ = std::move(other.thread_);
  }
  return *this;
}

Thread::~Thread() {
  join();
}

void Thread::join() {
  if (thread_.joinable()) thread_.join();
}

void detachThread(std::string name, std::function<void()> body) {
  std::thread(runInScope(std::move(name), std::move(body))).detach();
}

void nameCurrentThread(const std::string& name) {
  setThreadLogName(name.c_str());
  // The kernel keeps at most 15 bytes of a thread's name.
  pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

}  // namespace core
