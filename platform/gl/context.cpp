/*
 * Makes windowless OpenGL ES 1 contexts on one EGL display that the first create() opens and
 * keeps. create() runs the setup steps in order, any of which a caller can make fail, and only at
 * the end records the context in a map from EGL handle to weak pointer, which current() searches.
 * makeCurrent(), handOverTo() and deleteTexture() check the owner thread first. Textures let go
 * elsewhere wait in a list that the owner drains on each makeCurrent(). CurrentContext switches to
 * a context and restores the previous EGL state when it ends.
 */
#include "platform/gl/context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/core/log.h"
#include "platform/gl/gles.h"

namespace gl {

const char* setupStepName(SetupStep step) {
  switch (step) {
    case SetupStep::Display:
      return "display";
    case SetupStep::Initialize:
      return "initialize";
    case SetupStep::Config:
      return "config";
    case SetupStep::Context:
      return "context";
    case SetupStep::MakeCurrent:
      return "make current";
    case SetupStep::Framebuffer:
      return "framebuffer";
  }
  return "unknown";
}

// The process's headless EGL display, opened with the first context and kept until the process ends.
struct Display {
  EGLDisplay display = EGL_NO_DISPLAY;
  bool needsPbuffer = true;  // no EGL_KHR_surfaceless_context: contexts need a surface to be current
};

namespace {

// Matches whole space-separated names only: in "EGL_KHR_foo_bar EGL_KHR_foo", looking for
// "EGL_KHR_foo" skips the first hit, whose next character is '_', and accepts the second.
bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t length = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
    const bool startsWord = p == list || p[-1] == ' ';
    const bool endsWord = p[length] == ' ' || p[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

SetupError eglFailure(SetupStep step, const char* what) {
  char message[160];
  std::snprintf(message, sizeof message, "%s failed (EGL error 0x%04X)", what, eglGetError());
  return {step, message};
}

SetupError simulated(SetupStep step) {
  return {step, std::string("simulated failure at the ") + setupStepName(step) + " step"};
}

// Mesa's surfaceless platform first: it needs no window system and no device. The default display (a
// window system's, where there is one) is the fallback. Gives an initialised display.
tl::expected<EGLDisplay, SetupError> openDisplay(std::optional<SetupStep> simulatedFailure) {
  std::vector<EGLDisplay> candidates;
  // Queried with EGL_NO_DISPLAY, EGL lists its client extensions, which is where platform
  // extensions appear.
  if (hasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
      EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      if (display != EGL_NO_DISPLAY) candidates.push_back(display);
    }
  }
  if (EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY); display != EGL_NO_DISPLAY)
    candidates.push_back(display);
  if (candidates.empty()) return tl::unexpected(eglFailure(SetupStep::Display, "eglGetDisplay"));
  // A simulated Initialize failure comes before any eglInitialize call, so it leaves no display
  // initialised.
  if (simulatedFailure == SetupStep::Initialize) return tl::unexpected(simulated(SetupStep::Initialize));

  // The loop runs at least once, since candidates is not empty here, so a failure reports the last
  // candidate's EGL error.
  SetupError failure{SetupStep::Initialize, "eglInitialize failed"};
  for (EGLDisplay display : candidates) {
    EGLint major = 0, minor = 0;
    if (eglInitialize(display, &major, &minor)) return display;
    failure = eglFailure(SetupStep::Initialize, "eglInitialize");
  }
  return tl::unexpected(failure);
}

tl::expected<std::shared_ptr<Display>, SetupError> sharedDisplay(std::optional<SetupStep> simulatedFailure) {
  // Kept open once opened: loading and setting up the driver is costly, and the surfaces of a canvas
  // come and go. (Closing it would also unload the driver with its one-time allocations still held,
  // which the leak checker then reports.)
  static std::mutex mutex;
  // A reference to a heap object that is never deleted, so the shared display is not released when
  // statics are destroyed at exit.
  static std::shared_ptr<Display>& shared = *new std::shared_ptr<Display>();
  std::lock_guard lock(mutex);
  // Simulated Display and Initialize failures are answered whether or not the display is open yet,
  // so either case gives the same result.
  if (simulatedFailure == SetupStep::Display) return tl::unexpected(simulated(SetupStep::Display));
  if (shared) {
    if (simulatedFailure == SetupStep::Initialize) return tl::unexpected(simulated(SetupStep::Initialize));
    return shared;
  }
  auto opened = openDisplay(simulatedFailure);
  if (!opened) return tl::unexpected(opened.error());
  auto display = std::make_shared<Display>();
  display->display = *opened;
  display->needsPbuffer =
      !hasExtension(eglQueryString(display->display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
  shared = display;
  return display;
}

// Which of our contexts each EGL context is, so that the current one can be found.
std::mutex registryMutex;
// Holds weak pointers, so the registry never keeps a context alive.
std::map<EGLContext, std::weak_ptr<Context>>& registry() {
  static std::map<EGLContext, std::weak_ptr<Context>> contexts;
  return contexts;
}

}  // namespace

tl::expected<std::shared_ptr<Context>, SetupError> Context::create(
    std::optional<SetupStep> simulatedFailure) {
  auto display = sharedDisplay(simulatedFailure);
  if (!display) return tl::unexpected(display.error());
  std::shared_ptr<Context> context(new Context());
  // The display is attached first, so on each early return below the destructor releases whatever
  // handles exist so far: none after a Config failure, the EGL context after a pbuffer failure.
  context->display_ = *display;
  EGLDisplay eglDisplay = context->display_->display;

  if (simulatedFailure == SetupStep::Config) return tl::unexpected(simulated(SetupStep::Config));
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // Only one configuration is asked for: the first EGL ranks among those with ES 1 rendering and
  // pbuffer support.
  if (!eglChooseConfig(eglDisplay, configAttributes, &config, 1, &count))
    return tl::unexpected(eglFailure(SetupStep::Config, "eglChooseConfig"));
  if (count < 1) return tl::unexpected(SetupError{SetupStep::Config, "no OpenGL ES 1 configuration"});
  context->config_ = config;

  if (simulatedFailure == SetupStep::Context) return tl::unexpected(simulated(SetupStep::Context));
  // EGL keeps the bound API per thread, so makeCurrent() binds it again on whichever thread uses
  // the context.
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return tl::unexpected(eglFailure(SetupStep::Context, "eglBindAPI"));
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
  EGLContext eglContext = eglCreateContext(eglDisplay, config, EGL_NO_CONTEXT, contextAttributes);
  if (eglContext == EGL_NO_CONTEXT) return tl::unexpected(eglFailure(SetupStep::Context, "eglCreateContext"));
  context->context_ = eglContext;

  if (context->display_->needsPbuffer) {
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    EGLSurface pbuffer = eglCreatePbufferSurface(eglDisplay, config, pbufferAttributes);
    if (pbuffer == EGL_NO_SURFACE)
      return tl::unexpected(eglFailure(SetupStep::Context, "eglCreatePbufferSurface"));
    context->pbuffer_ = pbuffer;
  }

  if (simulatedFailure == SetupStep::MakeCurrent) return tl::unexpected(simulated(SetupStep::MakeCurrent));
  {
    std::lock_guard lock(registryMutex);
    // Registered last, so a context that failed any step never turns up in current().
    registry()[eglContext] = context;
  }
  return context;
}

Context::~Context() {
  if (!display_) return;
  EGLDisplay display = display_->display;
  if (context_) {
    {
      std::lock_guard lock(registryMutex);
      registry().erase(context_);
    }
    // EGL frees a context that is still current only once it stops being current, so it is
    // released first when the calling thread has it.
    if (eglGetCurrentContext() == context_)
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context_);
  }
  if (pbuffer_) eglDestroySurface(display, pbuffer_);
}

bool Context::isCurrent() const {
  return context_ && eglGetCurrentContext() == context_;
}

bool Context::makeCurrent() const {
  if (!isOwnedByCallingThread()) {
    core::log("OpenGL ES: the context is not made current off the thread that made it");
    return false;
  }
  // Already current: eglMakeCurrent is skipped, but pending textures are still deleted.
  if (!isCurrent()) {
    eglBindAPI(EGL_OPENGL_ES_API);
    EGLSurface surface = pbuffer_ ? pbuffer_ : EGL_NO_SURFACE;
    if (!eglMakeCurrent(display_->display, surface, surface, context_)) {
      core::log("OpenGL ES: cannot make the context current (EGL error 0x%04X)", eglGetError());
      return false;
    }
  }
  deletePendingTextures();
  return true;
}

bool Context::handOverTo(std::thread::id thread) {
  if (!isOwnedByCallingThread()) {
    core::log("OpenGL ES: the context is handed over only by the thread that owns it");
    return false;
  }
  // Pending textures go while the context is still current, since deleting them needs it. It is
  // then released, because EGL lets a context be current on only one thread at a time.
  if (isCurrent()) {
    deletePendingTextures();
    eglMakeCurrent(display_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  owner_.store(thread);
  return true;
}

void Context::deleteTexture(unsigned name) const {
  if (name == 0) return;
  {
    std::lock_guard lock(pendingMutex_);
    pendingTextures_.push_back(name);
  }
  // Off the owner thread the name only waits; the owner's next makeCurrent() deletes it.
  if (!isOwnedByCallingThread()) return;
  CurrentContext current(*this);  // deletes it, with whatever else is pending
  if (!current.ok()) core::log("OpenGL ES: texture %u waits for its context to be made current", name);
}

void Context::deletePendingTextures() const {
  std::vector<unsigned> names;
  {
    std::lock_guard lock(pendingMutex_);
    // Swapped out under the lock so glDeleteTextures runs without holding it; names added
    // meanwhile wait for the next call.
    names.swap(pendingTextures_);
  }
  if (!names.empty()) glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
}

std::shared_ptr<Context> Context::current() {
  EGLContext eglContext = eglGetCurrentContext();
  if (eglContext == EGL_NO_CONTEXT) return nullptr;
  std::lock_guard lock(registryMutex);
  auto found = registry().find(eglContext);
  // Null also for an EGL context made elsewhere, and for one of ours whose last shared_ptr is
  // gone.
  return found == registry().end() ? nullptr : found->second.lock();
}

CurrentContext::CurrentContext(const Context& context) {
  // Already current: there is nothing to restore, so switched_ stays false and the destructor
  // leaves EGL alone.
  if (context.isCurrent()) {
    ok_ = context.makeCurrent();  // only deletes what is pending
    return;
  }
  if (!context.isOwnedByCallingThread()) {
    context.makeCurrent();  // logs the refusal
    return;
  }
  // The previous display, surfaces and context are saved so the destructor can put them back; each
  // is EGL_NO_* when nothing was current.
  previousDisplay_ = eglGetCurrentDisplay();
  previousDraw_ = eglGetCurrentSurface(EGL_DRAW);
  previousRead_ = eglGetCurrentSurface(EGL_READ);
  previousContext_ = eglGetCurrentContext();
  ok_ = context.makeCurrent();
  switched_ = ok_;
}

CurrentContext::~CurrentContext() {
  if (!switched_) return;
  if (previousContext_ != EGL_NO_CONTEXT) {
    eglMakeCurrent(previousDisplay_, previousDraw_, previousRead_, previousContext_);
  } else {
    // With nothing current before, the context is released instead, using the current display
    // because the saved one is EGL_NO_DISPLAY then.
    eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
}

}  // namespace gl
