#include "platform/host/headless/headless_host.h"

#include <cmath>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/loop_turns.h"
#include "platform/core/run_loop.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/text_marks.h"
#include "platform/ui/compositor.h"
#include "platform/ui/screen.h"

namespace host {

namespace {
// The host that posted frame tasks may be gone when they run; they check it is still the live one.
HeadlessHost* liveHost = nullptr;
unsigned liveGeneration = 0;

gfx::Point fingerPosition(gfx::Point center, double distance, double angle, int finger) {
  const double half = distance / 2 * (finger == 0 ? -1 : 1);
  return {center.x + half * std::cos(angle), center.y + half * std::sin(angle)};
}
}  // namespace

HeadlessHost::HeadlessHost(double scale, double height) {
  // While a host lives, captures carry where their text lies, for the checks of what a person can read.
  gfx::setTextMarking(true);
  ui::Screen::main().configure(scale, height);
  scale_ = ui::Screen::main().scale();
  clockWasVirtual_ = core::RunLoop::main().usesVirtualClock();
  core::RunLoop::main().useVirtualClock();
  ui::Application::shared()->reset();
  ui::Application::shared()->setHost(this);
  const gfx::Size pixels = ui::Screen::main().pixelSize();
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(pixels.width),
                                        static_cast<int>(pixels.height));
  gfx::startTextMarks(surface_);
  liveHost = this;
  generation_ = ++liveGeneration;
  requestRedraw();
}

HeadlessHost::~HeadlessHost() {
  ui::Application::shared()->reset();
  ui::Application::shared()->setHost(nullptr);
  liveHost = nullptr;
  ++liveGeneration;
  core::RunLoop::main().runPending();
  // What runs after the host (the next test in the process) has the clock it had before.
  if (!clockWasVirtual_) core::RunLoop::main().useMonotonicClock();
  gfx::finishTextMarks(surface_);
  gfx::setTextMarking(false);
  cairo_surface_destroy(surface_);
}

void HeadlessHost::touches(const std::vector<ui::TouchInput>& changes) {
  // An event is a turn of the loop, as it is under a window.
  core::runAsMainLoopTurn([&] { ui::Application::shared()->handleTouches(changes); });
  runPending();
}

void HeadlessHost::touchDown(gfx::Point point, int finger) {
  touches({{finger, point, ui::TouchPhase::Began}});
}
void HeadlessHost::touchMove(gfx::Point point, int finger) {
  touches({{finger, point, ui::TouchPhase::Moved}});
}
void HeadlessHost::touchUp(gfx::Point point, int finger) {
  touches({{finger, point, ui::TouchPhase::Ended}});
}
void HeadlessHost::touchCancel(gfx::Point point, int finger) {
  touches({{finger, point, ui::TouchPhase::Cancelled}});
}

void HeadlessHost::tap(gfx::Point point, double hold) {
  touchDown(point);
  advance(hold);
  touchUp(point);
}

void HeadlessHost::doubleTap(gfx::Point point) {
  tap(point);
  advance(0.1);
  tap(point);
}

void HeadlessHost::drag(gfx::Point from, gfx::Point to, int steps, double duration, double restAfterDown,
                        double restBeforeUp) {
  steps = std::max(1, steps);
  touchDown(from);
  if (restAfterDown > 0) advance(restAfterDown);
  for (int i = 1; i <= steps; ++i) {
    advance(duration / steps);
    const double t = static_cast<double>(i) / steps;
    touchMove(from + (to - from) * t);
  }
  if (restBeforeUp > 0) advance(restBeforeUp);
  touchUp(to);
}

void HeadlessHost::pinch(gfx::Point center, double startDistance, double endDistance, double startAngle,
                         double endAngle, int steps, double duration) {
  steps = std::max(1, steps);
  auto at = [&](double t, int finger) {
    return fingerPosition(center, startDistance + (endDistance - startDistance) * t,
                          startAngle + (endAngle - startAngle) * t, finger);
  };
  touches({{0, at(0, 0), ui::TouchPhase::Began}, {1, at(0, 1), ui::TouchPhase::Began}});
  for (int i = 1; i <= steps; ++i) {
    advance(duration / steps);
    const double t = static_cast<double>(i) / steps;
    touches({{0, at(t, 0), ui::TouchPhase::Moved}, {1, at(t, 1), ui::TouchPhase::Moved}});
  }
  touches({{0, at(1, 0), ui::TouchPhase::Ended}, {1, at(1, 1), ui::TouchPhase::Ended}});
}

void HeadlessHost::rotate(gfx::Point center, double distance, double startAngle, double endAngle, int steps,
                          double duration) {
  pinch(center, distance, distance, startAngle, endAngle, steps, duration);
}

void HeadlessHost::shake() {
  core::runAsMainLoopTurn([&] { ui::Application::shared()->handleMotion(ui::MotionType::Shake); });
  runPending();
}

void HeadlessHost::typeText(const std::string& text) {
  core::runAsMainLoopTurn([&] { ui::Application::shared()->handleText(text); });
  runPending();
}

void HeadlessHost::setMarkedText(const std::string& text, int cursor) {
  core::runAsMainLoopTurn([&] { ui::Application::shared()->handleMarkedText(text, cursor); });
  runPending();
}

void HeadlessHost::pressKey(ui::Key key) {
  core::runAsMainLoopTurn([&] { ui::Application::shared()->handleKey(key); });
  runPending();
}

void HeadlessHost::advance(double seconds) {
  core::RunLoop::main().advanceBy(seconds);
  runPending();
}

void HeadlessHost::runPending() {
  core::RunLoop::main().runPending();
}

void HeadlessHost::requestRedraw() {
  if (redrawPosted_) return;
  redrawPosted_ = true;
  const unsigned generation = generation_;
  core::RunLoop::main().post([this, generation] {
    if (liveHost != this || liveGeneration != generation) return;
    drawIfNeeded();
  });
}

void HeadlessHost::drawIfNeeded() {
  redrawPosted_ = false;
  if (!ui::Application::shared()->needsRedraw()) return;
  // The surface's marks are those of the frame it shows.
  gfx::finishTextMarks(surface_);
  gfx::startTextMarks(surface_);
  if (ui::Compositor::renderScreenIfNeeded(surface_, scale_)) ++framesDrawn_;
}

gfx::ImagePtr HeadlessHost::captureScreen() {
  runPending();
  drawIfNeeded();
  gfx::ImagePtr image = gfx::Image::copyOfSurface(surface_, scale_);
  if (image) gfx::attachTextMarks(*image, gfx::textMarksSoFar(surface_));
  return image;
}

bool HeadlessHost::writeScreenPNG(const std::string& path) {
  auto png = gfx::encodePNG(*captureScreen());
  if (!png) {
    core::log("writeScreenPNG: %s", png.error().c_str());
    return false;
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  if (!out) {
    core::log("writeScreenPNG: cannot write %s", path.c_str());
    return false;
  }
  return true;
}

int HeadlessHost::run() {
  core::RunLoop::main().run();
  return 0;
}

}  // namespace host
