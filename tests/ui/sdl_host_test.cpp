// The application window's host under SDL's offscreen driver: it sleeps while nothing happens, looks at
// SDL often only for a while after events, and still draws what the application asks for.
//
// The host waits on the main loop's clock, which is virtual here: it stands still until the test moves
// it, so the looks counted over an interval are the same however busy the machine is.
#include "platform/host/sdl/sdl_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/compositor.h"
#include "platform/ui/screen.h"

namespace {

using host::SdlHost;

class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL's software renderer and window surface: no OpenGL library is loaded (and unloaded again, which
    // hides its allocations from the leak checker).
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    core::RunLoop::main().useVirtualClock();
    ui::Screen::main().configure(1, 480);
    ui::Application::shared()->reset();
    host_ = std::make_unique<SdlHost>();
    ASSERT_TRUE(host_->open());
  }
  void TearDown() override {
    host_.reset();
    ui::Application::shared()->reset();
    core::RunLoop::main().runPending();
    core::RunLoop::main().useMonotonicClock();
  }
  // Moves the main loop's clock on, running what falls due on the way.
  static void advance(double seconds) { core::RunLoop::main().advanceBy(seconds); }
  // How many looks polling takes in that much time (one fewer, for the rounding of the interval).
  static uint64_t looksIn(double seconds) {
    return static_cast<uint64_t>(seconds / SdlHost::kPollInterval) - 1;
  }

  std::unique_ptr<SdlHost> host_;
};

// Opening the window brings the window system's first events (shown, exposed): the host looks at SDL at
// the polling rate for a while after them, and for as long again after any later event, then stops.
TEST_F(SdlHostTest, LooksOftenForAWhileAfterEventsThenSleeps) {
  const uint64_t opened = host_->eventChecks();
  advance(0.15);
  EXPECT_GE(host_->eventChecks() - opened, looksIn(0.15)) << "looks at the polling rate after the events";

  // An event the polling picks up, just before the while after the first ones ends.
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  const uint64_t pushed = host_->eventChecks();
  advance(SdlHost::kPollAfterEvents);
  EXPECT_GE(host_->eventChecks() - pushed, looksIn(SdlHost::kPollAfterEvents))
      << "the while counts from the last event";

  advance(1);  // quiet for four times as long as the host keeps looking
  const uint64_t settled = host_->eventChecks();
  advance(1);
  // Polling 120 times a second would have looked 120 times.
  EXPECT_EQ(host_->eventChecks(), settled);
}

TEST_F(SdlHostTest, DrawsWhenAskedWhileIdle) {
  advance(0.8);
  const uint64_t frames = ui::Compositor::stats().frames;
  ui::Application::shared()->setNeedsRedraw();
  advance(0.1);
  EXPECT_EQ(ui::Compositor::stats().frames, frames + 1);
  advance(0.1);
  EXPECT_EQ(ui::Compositor::stats().frames, frames + 1);  // once, not again while nothing changes
}

}  // namespace
