// The application without a window, for tests: a virtual clock, synthetic fingers, keys and shakes, and
// the screen captured as an image.
//
// Making a HeadlessHost configures the screen, switches the main run loop to a virtual clock and starts
// the application from a clean state; destroying it drops every window and animation. Every input call
// runs what is pending on the loop afterwards, so its effects can be checked right away. Time moves only
// through advance().
#pragma once

#include <string>
#include <vector>

#include <cairo.h>

#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"
#include "platform/ui/application.h"

namespace host {

class HeadlessHost : public ui::Host {
 public:
  explicit HeadlessHost(double scale = 2, double height = 480);
  ~HeadlessHost() override;
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // --- fingers (window coordinates; finger numbers are the caller's) ---
  void touchDown(gfx::Point point, int finger = 0);
  void touchMove(gfx::Point point, int finger = 0);
  void touchUp(gfx::Point point, int finger = 0);
  void touchCancel(gfx::Point point, int finger = 0);
  // Several fingers changing in one event.
  void touches(const std::vector<ui::TouchInput>& changes);

  // Down and up at the point, `hold` seconds apart.
  void tap(gfx::Point point, double hold = 0.05);
  // Two taps 0.1 s apart: the second has tap count 2.
  void doubleTap(gfx::Point point);
  // One finger down at `from`, resting `restAfterDown` seconds, then `steps` moves to `to` spread over
  // `duration`, resting `restBeforeUp` seconds, then up. A finger that rests before it lifts has no speed.
  void drag(gfx::Point from, gfx::Point to, int steps = 10, double duration = 0.3, double restAfterDown = 0,
            double restBeforeUp = 0);
  // Two fingers about `center`: their distance goes from startDistance to endDistance and the line
  // between them turns from startAngle to endAngle (radians), in `steps` moves over `duration`.
  void pinch(gfx::Point center, double startDistance, double endDistance, double startAngle = 0,
             double endAngle = 0, int steps = 10, double duration = 0.3);
  void rotate(gfx::Point center, double distance, double startAngle, double endAngle, int steps = 10,
              double duration = 0.3);

  // --- other input ---
  void shake();
  void typeText(const std::string& text);
  void setMarkedText(const std::string& text, int cursor);
  void pressKey(ui::Key key);

  // --- time and frames ---
  // Moves the virtual clock on, firing timers and delayed calls on the way and drawing frames when asked.
  void advance(double seconds);
  void runPending();
  // The current screen (drawn now if anything changed).
  gfx::ImagePtr captureScreen();
  // Writes the current screen as a PNG file; false (and logged) when it cannot.
  bool writeScreenPNG(const std::string& path);
  int framesDrawn() const { return framesDrawn_; }

  // ui::Host
  void requestRedraw() override;
  int run() override;

 private:
  void drawIfNeeded();

  double scale_;
  cairo_surface_t* surface_ = nullptr;
  bool redrawPosted_ = false;
  int framesDrawn_ = 0;
  unsigned generation_ = 0;
  bool clockWasVirtual_ = false;
};

}  // namespace host
