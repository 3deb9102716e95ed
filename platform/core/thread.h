// Named worker threads and the per-item cleanup scope their work runs in.
#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace core {

// Collects cleanups registered on its thread while it is the innermost open scope and runs them, newest
// first, when it closes. Wrap one item of a long loop in a scope so that what the item leaves behind goes
// with it. Scopes nest and belong to the thread that opened them.
class CleanupScope {
 public:
  CleanupScope();
  ~CleanupScope();
  CleanupScope(const CleanupScope&) = delete;
  CleanupScope& operator=(const CleanupScope&) = delete;

  // Registers with the innermost scope of the calling thread; with none open the cleanup runs when the thread
  // ends. A cleanup registered while a scope runs its cleanups goes to the enclosing scope.
  static void atEnd(std::function<void()> cleanup);

 private:
  CleanupScope* enclosing_;
  std::vector<std::function<void()>> cleanups_;
};

// A thread named for the log (and the system's thread list) whose body runs inside a CleanupScope.
// It is joined when destroyed, like std::jthread.
class Thread {
 public:
  Thread() = default;
  Thread(std::string name, std::function<void()> body);
  Thread(Thread&&) noexcept = default;
  Thread& operator=(Thread&& other) noexcept;
  ~Thread();

  bool joinable() const { return thread_.joinable(); }
  void join();

 private:
  std::thread thread_;
};

// Starts a named thread that nobody waits for. Its body must own (or share) everything it uses.
void detachThread(std::string name, std::function<void()> body);

// Names the calling thread for the log and the system's thread list (the latter cut to 15 bytes).
void nameCurrentThread(const std::string& name);

}  // namespace core
