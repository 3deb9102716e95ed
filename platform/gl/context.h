// OpenGL ES 1.1 contexts made without a window, and the guard that makes one current.
//
// Contexts live on a headless EGL display (Mesa's surfaceless platform when there is one, else the default
// display with a small pbuffer). The display is shared by every context of the process and stays open
// until the process ends. Every GL call needs the right context current on the calling thread, so code
// that may run with another (or none) current takes a CurrentContext guard first. A context is used on
// the thread that made it (its owner; the main thread in the application) and nowhere else: making it
// current on another thread is refused, so GL state is never touched from two threads. The owner may hand
// the context over to another thread (a context made and readied on a worker, then drawn with on the main
// thread); from then on that thread is the owner. GL object names
// (textures, framebuffers) belong to the context that made them and die with it; a texture let go on
// another thread is deleted by the owner the next time it makes the context current.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <tl/expected.hpp>

namespace gl {

// The steps of making a surface, in order; a failure names the step that failed.
enum class SetupStep { Display, Initialize, Config, Context, MakeCurrent, Framebuffer };
const char* setupStepName(SetupStep step);

struct SetupError {
  SetupStep step = SetupStep::Display;
  std::string message;  // says what failed, with the EGL or GL error code
};

struct Display;

class Context {
 public:
  // A new OpenGL ES 1.1 context; not current yet. simulatedFailure makes the given step fail as if the
  // system had refused it (tests of the callers' fallback use it).
  static tl::expected<std::shared_ptr<Context>, SetupError> create(
      std::optional<SetupStep> simulatedFailure = std::nullopt);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Whether this context is current on the calling thread.
  bool isCurrent() const;
  // Whether the calling thread is the one that made this context.
  bool isOwnedByCallingThread() const { return std::this_thread::get_id() == owner_.load(); }
  // Owner thread: makes the context current on no thread and `thread` its owner. False (logged) on a
  // thread other than the owner.
  bool handOverTo(std::thread::id thread);
  // Makes this context current on the calling thread; false (logged) on a thread other than the owner
  // and when EGL refuses. Deletes the textures let go elsewhere since the last time.
  bool makeCurrent() const;
  // From any thread: the texture name is deleted on the owner thread with this context current, at once
  // when that is the calling thread, else the next time the owner makes the context current.
  void deleteTexture(unsigned name) const;
  // The context of ours current on the calling thread; null when none is.
  static std::shared_ptr<Context> current();

 private:
  Context() = default;
  void deletePendingTextures() const;  // owner thread, context current
  std::shared_ptr<Display> display_;
  std::atomic<std::thread::id> owner_{std::this_thread::get_id()};
  mutable std::mutex pendingMutex_;
  mutable std::vector<unsigned> pendingTextures_;  // let go on other threads, not deleted yet
  void* config_ = nullptr;                         // EGLConfig
  void* context_ = nullptr;                        // EGLContext
  void* pbuffer_ = nullptr;  // EGLSurface: only on displays that cannot make a context current without one
  friend class CurrentContext;
};

// Makes a context current on the calling thread for the guard's lifetime, then puts back whatever was
// current before (or nothing). Check ok() before any GL call: it is false on a thread that does not own
// the context.
class CurrentContext {
 public:
  explicit CurrentContext(const Context& context);
  ~CurrentContext();
  CurrentContext(const CurrentContext&) = delete;
  CurrentContext& operator=(const CurrentContext&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
  bool switched_ = false;
  void* previousDisplay_ = nullptr;
  void* previousDraw_ = nullptr;
  void* previousRead_ = nullptr;
  void* previousContext_ = nullptr;
};

}  // namespace gl
