// The application's window: the phone screen shown at its scale in an SDL window, with the mouse as a
// finger, a mirrored second finger for pinching and turning, keys and input-method text for the first
// responder, and the shake on a key.
//
// SDL's events are taken from a timer on the main run loop, so the whole application runs on one loop.
// Frames are drawn only when the application asks for one.
#pragma once

#include <memory>
#include <optional>

#include <cairo.h>

#include "platform/graphics/geometry.h"
#include "platform/host/sdl/mouse_fingers.h"
#include "platform/ui/application.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace host {

class SdlHost : public ui::Host {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Opens the window at the screen's size in points times its scale; false (logged) when SDL cannot.
  bool open();

  // ui::Host
  void requestRedraw() override;
  int run() override;

  static constexpr double kPollInterval = 1.0 / 120;

 private:
  void pollEvents();
  void handle(const SDL_Event& event);
  void handleMouse(const SDL_Event& event);
  void handleKey(const SDL_Event& event);
  void draw();
  gfx::Point toPoints(int x, int y) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  cairo_surface_t* surface_ = nullptr;
  double scale_ = 2;
  uint64_t pollTimer_ = 0;
  bool redrawPosted_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  MouseFingers fingers_;
};

// Starts the application with the delegate in an SDL window sized by the device profile and runs it
// until it terminates; answers the process's exit status.
int runApplication(std::shared_ptr<ui::ApplicationDelegate> delegate);

}  // namespace host
