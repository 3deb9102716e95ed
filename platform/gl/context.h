// OpenGL ES 1.1 contexts made without a window, and the guard that makes one current.
//
// Contexts live on a headless EGL display (Mesa's surfaceless platform when there is one, else the default
// display with a small pbuffer). The display is shared by every context of the process and stays open
// until the process ends. A context is current on one thread at a time; every GL call needs the right
// context current on the calling thread, so code that may run with another (or none) current takes a
// CurrentContext guard first. GL object names (textures, framebuffers) belong to the context that made
// them and die with it.
#pragma once

#include <memory>
#include <optional>
#include <string>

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
  // Makes this context current on the calling thread; false (logged) when EGL refuses, for instance
  // because the context is current on another thread.
  bool makeCurrent() const;
  // The context of ours current on the calling thread; null when none is.
  static std::shared_ptr<Context> current();

 private:
  Context() = default;
  std::shared_ptr<Display> display_;
  void* config_ = nullptr;   // EGLConfig
  void* context_ = nullptr;  // EGLContext
  void* pbuffer_ = nullptr;  // EGLSurface: only on displays that cannot make a context current without one
  friend class CurrentContext;
};

// Makes a context current on the calling thread for the guard's lifetime, then puts back whatever was
// current before (or nothing). Check ok() before any GL call.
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
