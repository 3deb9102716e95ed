#include "platform/host/sdl/sdl_host.h"

#include "platform/host/sdl/utf8_offsets.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/device_profile.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/ui/compositor.h"
#include "platform/ui/screen.h"

namespace host {

SdlHost::SdlHost() : scale_(ui::Screen::main().scale()) {}

SdlHost::~SdlHost() {
  *alive_ = false;
  ui::Application::shared()->setHost(nullptr);
  if (pollTimer_) core::RunLoop::main().invalidateTimer(pollTimer_);
  if (surface_) cairo_surface_destroy(surface_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (window_ || renderer_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlHost::open() {
  // Termination signals are the main loop's to handle, so that they end the application like a close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    core::log("SDL cannot start its video: %s", SDL_GetError());
    return false;
  }
  const gfx::Size pixels = ui::Screen::main().pixelSize();
  const int width = static_cast<int>(pixels.width), height = static_cast<int>(pixels.height);
  window_ = SDL_CreateWindow("Quiltorama", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  if (!window_) {
    core::log("SDL cannot open a window: %s", SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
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
  std::weak_ptr<bool> alive = alive_;
  pollTimer_ = core::RunLoop::main().scheduleTimer(kPollInterval, true, [this, alive] {
    if (alive.lock()) pollEvents();
  });
  requestRedraw();
  return true;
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
}

int SdlHost::run() {
  core::RunLoop::main().run();
  return 0;
}

void SdlHost::pollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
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

int runApplication(std::shared_ptr<ui::ApplicationDelegate> delegate) {
  const core::DeviceProfile& profile = core::deviceProfile();
  ui::Screen::main().configure(profile.scale, profile.screenHeight);
  SdlHost host;
  if (!host.open()) return 1;
  auto app = ui::Application::shared();
  app->setDelegate(std::move(delegate));
  const int status = app->run();
  app->reset();
  return status;
}

}  // namespace host
