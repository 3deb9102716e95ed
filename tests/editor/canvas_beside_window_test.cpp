// The canvas's OpenGL ES context beside the real window in a real X server: the window's host must leave
// the main thread free for it, or the canvas could never draw its photos with it there.
#include <gtest/gtest.h>

#include "editor/gl_view.h"
#include "platform/core/run_loop.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "tests/core/scoped_env.h"
#include "tests/media/private_x_server.h"

namespace quilt::testing {
namespace {

using quilt_test::ScopedEnv;

TEST(CanvasBesideWindowTest, TheCanvasContextIsMadeCurrentOnTheMainThreadBesideTheWindow) {
  media_test::PrivateXServer server;
  ASSERT_TRUE(server.running()) << "no Xvfb";
  ScopedEnv display("DISPLAY", server.displayName().c_str());
  ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  // The host's own choice of how it presents is what is tested: nothing chosen in the environment.
  ScopedEnv renderer("SDL_RENDER_DRIVER", nullptr);
  ScopedEnv acceleration("SDL_FRAMEBUFFER_ACCELERATION", nullptr);
  core::RunLoop::main().useMonotonicClock();
  ui::Screen::main().configure(1, 480);
  ui::Application::shared()->reset();
  {
    host::SdlHost host;
    ASSERT_TRUE(host.open());
    ui::Application::shared()->setNeedsRedraw();
    core::RunLoop::main().runUntil([] { return false; }, 0.3);  // a frame on the screen

    const gfx::Rect frame{0, 0, 320, 400};
    GLView::SurfaceResult surface = GLView::makeSurfaceOnWorker(frame, false, nullptr).get();
    ASSERT_TRUE(surface) << surface.error().message;
    const auto view = GLView::initWithFrameSurface(frame, std::move(*surface));
    EXPECT_TRUE(view) << "the surface made on a worker cannot be made current beside the window";
  }
  ui::Application::shared()->reset();
  core::RunLoop::main().runPending();
}

}  // namespace
}  // namespace quilt::testing
