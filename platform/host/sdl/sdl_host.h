// The application's window: the phone screen shown at its scale in an SDL window, with the mouse as a
// finger, a mirrored second finger for pinching and turning, keys and input-method text for the first
// responder, the shake on a key (F5 or Ctrl+S) and the end of the application on Ctrl+Q.
//
// The whole application runs on the main run loop, which sleeps while nothing happens: SDL's events are
// taken when its display connection has something to read (X11), right after each frame is shown, and
// for a short while after each event at the old polling rate, which picks up what arrives on SDL's
// other channels (the input method's replies). A driver with no connection to watch and no outside
// events (offscreen, dummy) is not looked at unprompted; any other is looked at a few times a second.
// Frames are drawn only when the application asks for one.
#pragma once

#include <functional>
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

struct RunOptions {
  // Once the first frame is on screen, writes "first frame <nanoseconds since the epoch>" to standard
  // output and ends the application as a close would: for timing the start.
  bool exitAfterFirstFrame = false;
  // Called once SDL's video system has started, before the window and its renderer are made: work to
  // overlap with opening the window starts here. Not earlier, because starting the video system may fork
  // (the session bus's autolaunch), and a fork while another thread holds an allocator lock leaves the
  // child stuck before it can exec, and the start waiting on it for ever.
  std::function<void()> videoStarted;
};

class SdlHost : public ui::Host {
 public:
  explicit SdlHost(RunOptions options = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Opens the window at the screen's size in points times its scale; false (logged) when SDL cannot.
  bool open();

  // ui::Host
  void requestRedraw() override;
  int run() override;

  // While events keep coming, SDL is looked at this often, and for this long after the last one.
  static constexpr double kPollInterval = 1.0 / 120;
  static constexpr double kPollAfterEvents = 0.25;
  // How often SDL is looked at when its driver offers no connection to watch and may have outside events.
  static constexpr double kIdlePollInterval = 0.25;

  // How many times SDL has been asked for events (for tests of the idle loop).
  uint64_t eventChecks() const { return eventChecks_; }

 private:
  // Starts whichever way of learning about new events the driver allows.
  void listenForEvents();
  void pumpEvents();
  void keepPolling(bool on);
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
  uint64_t displayWatch_ = 0;
  uint64_t idlePollTimer_ = 0;
  uint64_t pollTimer_ = 0;
  double lastEventTime_ = 0;
  uint64_t eventChecks_ = 0;
  bool redrawPosted_ = false;
  RunOptions options_;
  bool presented_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  MouseFingers fingers_;
};

// Starts the application with the delegate in an SDL window sized by the device profile and runs it
// until it terminates; answers the process's exit status.
int runApplication(std::shared_ptr<ui::ApplicationDelegate> delegate, RunOptions options = {});

}  // namespace host
