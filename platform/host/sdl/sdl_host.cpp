#include "platform/host/sdl/sdl_host.h"

#include "platform/host/sdl/utf8_offsets.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/core/device_profile.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/ui/compositor.h"
#include "platform/ui/screen.h"

namespace host {

SdlHost::SdlHost(RunOptions options) : scale_(ui::Screen::main().scale()), options_(options) {}

SdlHost::~SdlHost() {
  *alive_ = false;
  ui::Application::shared()->setHost(nullptr);
  core::RunLoop& loop = core::RunLoop::main();
  if (displayWatch_) loop.removeWatch(displayWatch_);
  if (idlePollTimer_) loop.invalidateTimer(idlePollTimer_);
  if (pollTimer_) loop.invalidateTimer(pollTimer_);
  if (surface_) cairo_surface_destroy(surface_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (window_ || renderer_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlHost::open() {
  // Termination signals are the main loop's to handle, so that they end the application like a close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's pixels are composed by cairo in memory; SDL only copies them to the screen, which its
  // software renderer and the window system's own framebuffer do without an OpenGL context. A GL context
  // of SDL's would be current on this thread, where the editor's canvas makes its own OpenGL ES context
  // current: beside one of GLX, no EGL context can be made current (the canvas would fall back to
  // cairo), and beside one of EGL the two would take each other's drawing. (A setting in the
  // environment still wins over these.)
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    core::log("SDL cannot start its video: %s", SDL_GetError());
    return false;
  }
  if (options_.videoStarted) options_.videoStarted();
  const gfx::Size pixels = ui::Screen::main().pixelSize();
  const int width = static_cast<int>(pixels.width), height = static_cast<int>(pixels.height);
  window_ = SDL_CreateWindow("Quiltorama", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  if (!window_) {
    core::log("SDL cannot open a window: %s", SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    core::log("SDL cannot draw into its window: %s", SDL_GetError());
    return false;
  }
  // cairo's ARGB32 is SDL's ARGB8888: both native-endian 32-bit words.
  texture_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (!texture_ || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    core::log("SDL cannot make the screen texture: %s", SDL_GetError());
    return false;
  }
  SDL_StartTextInput();
  ui::Application::shared()->setHost(this);
  listenForEvents();
  requestRedraw();
  return true;
}

namespace {

// The file descriptor of the driver's display connection, or -1 when it has none to offer.
int displayConnection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return ConnectionNumber(info.info.x11.display);
#endif
  return -1;
}

// Drivers that draw nowhere and hear of nothing from outside the process.
bool hasNoOutsideEvents() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

void SdlHost::listenForEvents() {
  core::RunLoop& loop = core::RunLoop::main();
  std::weak_ptr<bool> alive = alive_;
  const int fd = displayConnection(window_);
  if (fd >= 0) {
    displayWatch_ = loop.watchFd(fd, core::FdEvents::Readable, [this, alive](core::FdEvents) {
      if (alive.lock()) pumpEvents();
    });
  } else if (!hasNoOutsideEvents()) {
    idlePollTimer_ = loop.scheduleTimer(kIdlePollInterval, true, [this, alive] {
      if (alive.lock()) pumpEvents();
    });
  }
  // Whatever the window system sent while the window was opened.
  pumpEvents();
}

void SdlHost::keepPolling(bool on) {
  core::RunLoop& loop = core::RunLoop::main();
  if (on && !pollTimer_) {
    std::weak_ptr<bool> alive = alive_;
    pollTimer_ = loop.scheduleTimer(kPollInterval, true, [this, alive] {
      if (alive.lock()) pumpEvents();
    });
  } else if (!on && pollTimer_) {
    loop.invalidateTimer(pollTimer_);
    pollTimer_ = 0;
  }
}

void SdlHost::requestRedraw() {
  if (redrawPosted_ || !renderer_) return;
  redrawPosted_ = true;
  std::weak_ptr<bool> alive = alive_;
  core::RunLoop::main().post([this, alive] {
    if (alive.lock()) draw();
  });
}

void SdlHost::draw() {
  redrawPosted_ = false;
  if (!ui::Compositor::renderScreenIfNeeded(surface_, scale_)) return;
  SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(surface_),
                    cairo_image_surface_get_stride(surface_));
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  // Showing the frame talks to the display, which may read events into SDL's queue without the
  // connection staying readable: take them now.
  pumpEvents();
  if (!presented_ && options_.exitAfterFirstFrame) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("first frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    ui::Application::shared()->terminate();
  }
  presented_ = true;
}

int SdlHost::run() {
  core::RunLoop::main().run();
  return 0;
}

void SdlHost::pumpEvents() {
  ++eventChecks_;
  const double now = core::RunLoop::main().now();
  SDL_Event event;
  bool any = false;
  while (SDL_PollEvent(&event)) {
    any = true;
    handle(event);
  }
  if (any) lastEventTime_ = now;
  keepPolling(any || now - lastEventTime_ < kPollAfterEvents);
}

gfx::Point SdlHost::toPoints(int x, int y) const {
  return {x / scale_, y / scale_};
}

void SdlHost::handle(const SDL_Event& event) {
  auto app = ui::Application::shared();
  switch (event.type) {
    case SDL_QUIT:
      app->terminate();
      break;
    case SDL_WINDOWEVENT:
      // Closing the only window arrives as SDL_QUIT as well; that one ends the application.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) app->setNeedsRedraw();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      handleMouse(event);
      break;
    case SDL_KEYDOWN:
      handleKey(event);
      break;
    case SDL_TEXTINPUT:
      app->handleText(event.text.text);
      break;
    case SDL_TEXTEDITING:
      app->handleMarkedText(event.edit.text, byteOffsetOfCharacter(event.edit.text, event.edit.start));
      break;
    default:
      break;
  }
}

void SdlHost::handleMouse(const SDL_Event& event) {
  std::vector<ui::TouchInput> changes;
  if (event.type == SDL_MOUSEMOTION) {
    changes = fingers_.move(toPoints(event.motion.x, event.motion.y));
  } else if (event.button.button == SDL_BUTTON_LEFT) {
    const gfx::Point p = toPoints(event.button.x, event.button.y);
    changes = event.type == SDL_MOUSEBUTTONDOWN ? fingers_.press(p, (SDL_GetModState() & KMOD_CTRL) != 0)
                                                : fingers_.release(p);
  }
  if (!changes.empty()) ui::Application::shared()->handleTouches(changes);
}

void SdlHost::handleKey(const SDL_Event& event) {
  auto app = ui::Application::shared();
  const SDL_Keycode key = event.key.keysym.sym;
  const bool control = (event.key.keysym.mod & KMOD_CTRL) != 0;
  if (key == SDLK_F5 || (control && key == SDLK_s)) {
    if (!event.key.repeat) app->handleMotion(ui::MotionType::Shake);
    return;
  }
  if (control && key == SDLK_q) {
    app->terminate();
    return;
  }
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      app->handleKey(ui::Key::Return);
      break;
    case SDLK_BACKSPACE:
      app->handleKey(ui::Key::Backspace);
      break;
    case SDLK_DELETE:
      app->handleKey(ui::Key::Delete);
      break;
    case SDLK_TAB:
      app->handleKey(ui::Key::Tab);
      break;
    case SDLK_ESCAPE:
      app->handleKey(ui::Key::Escape);
      break;
    case SDLK_LEFT:
      app->handleKey(ui::Key::Left);
      break;
    case SDLK_RIGHT:
      app->handleKey(ui::Key::Right);
      break;
    case SDLK_UP:
      app->handleKey(ui::Key::Up);
      break;
    case SDLK_DOWN:
      app->handleKey(ui::Key::Down);
      break;
    case SDLK_HOME:
      app->handleKey(ui::Key::Home);
      break;
    case SDLK_END:
      app->handleKey(ui::Key::End);
      break;
    default:
      break;
  }
}

int runApplication(std::shared_ptr<ui::ApplicationDelegate> delegate, RunOptions options) {
  const core::DeviceProfile& profile = core::deviceProfile();
  ui::Screen::main().configure(profile.scale, profile.screenHeight);
  SdlHost host(options);
  if (!host.open()) return 1;
  auto app = ui::Application::shared();
  app->setDelegate(std::move(delegate));
  const int status = app->run();
  app->reset();
  return status;
}

}  // namespace host
