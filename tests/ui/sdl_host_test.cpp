// The application window's host under SDL's offscreen driver: it sleeps while nothing happens, looks at
// SDL often only for a while after events, and still draws what the application asks for.
#include "platform/host/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/compositor.h"
#include "platform/ui/screen.h"

namespace {

class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL's software renderer and window surface: no OpenGL library is loaded (and unloaded again, which
    // hides its allocations from the leak checker).
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    core::RunLoop::main().useMonotonicClock();
    ui::Screen::main().configure(1, 480);
    ui::Application::shared()->reset();
    host_ = std::make_unique<host::SdlHost>();
    ASSERT_TRUE(host_->open());
  }
  void TearDown() override {
    host_.reset();
    ui::Application::shared()->reset();
    core::RunLoop::main().runPending();
  }
  // Runs the main loop for real seconds.
  static void runFor(double seconds) {
    core::RunLoop::main().runUntil([] { return false; }, seconds);
  }

  std::unique_ptr<host::SdlHost> host_;
};

// Opening the window brings the window system's first events (shown, exposed): the host looks at SDL
// again and again for a while after them, then stops.
TEST_F(SdlHostTest, LooksOftenForAWhileAfterEventsThenSleeps) {
  runFor(0.15);
  EXPECT_GT(host_->eventChecks(), 3u);
  runFor(0.5);  // quiet for longer than the host keeps looking
  const uint64_t settled = host_->eventChecks();
  runFor(0.5);
  // Polling 120 times a second would have looked 60 times.
  EXPECT_EQ(host_->eventChecks(), settled);
}

TEST_F(SdlHostTest, DrawsWhenAskedWhileIdle) {
  runFor(0.8);
  const uint64_t frames = ui::Compositor::stats().frames;
  ui::Application::shared()->setNeedsRedraw();
  runFor(0.1);
  EXPECT_EQ(ui::Compositor::stats().frames, frames + 1);
  runFor(0.1);
  EXPECT_EQ(ui::Compositor::stats().frames, frames + 1);  // once, not again while nothing changes
}

}  // namespace
