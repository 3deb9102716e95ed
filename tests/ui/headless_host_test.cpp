// The test host's driver: two-finger gestures land where they should, and the screen can be saved.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/core/run_loop.h"
#include "tests/ui/ui_test_support.h"

namespace {

using gfx::Point;
using gfx::Rect;
using ui_test::Log;

TEST(HeadlessHost, PinchAndRotateMoveTwoFingersAboutTheCentre) {
  host::HeadlessHost host(1);
  auto log = std::make_shared<Log>();
  auto window = ui_test::makeKeyWindow();
  auto pad = std::make_shared<ui_test::RecordingView>(Rect(0, 0, 320, 480), "pad", log);
  pad->setMultipleTouchEnabled(true);
  window->addSubview(pad);

  host.pinch({160, 240}, 100, 200, 0, 0, 2, 0.2);
  EXPECT_EQ(*log,
            (Log{"pad began 0@110.0,240.0 x1", "pad began 1@210.0,240.0 x1", "pad moved 0@85.0,240.0 x1",
                 "pad moved 1@235.0,240.0 x1", "pad moved 0@60.0,240.0 x1", "pad moved 1@260.0,240.0 x1",
                 "pad ended 0@60.0,240.0 x1", "pad ended 1@260.0,240.0 x1"}));
  host.advance(1);
  log->clear();
  host.rotate({160, 240}, 100, 0, M_PI / 2, 1, 0.1);  // a quarter turn clockwise
  ASSERT_EQ(log->size(), 6u);
  EXPECT_EQ(log->at(4), "pad ended 0@160.0,190.0 x1");
  EXPECT_EQ(log->at(5), "pad ended 1@160.0,290.0 x1");
}

TEST(HeadlessHost, WritesTheScreenAsAPngFile) {
  host::HeadlessHost host(1, 568);
  auto window = ui_test::makeKeyWindow();
  window->setBackgroundColor(gfx::Color::fromRGB255(0x6F, 0xB7, 0xE9));
  const auto path = std::filesystem::temp_directory_path() / "quiltorama_headless_screen.png";
  ASSERT_TRUE(host.writeScreenPNG(path.string()));
  cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(read), 320);
  EXPECT_EQ(cairo_image_surface_get_height(read), 568);
  cairo_surface_destroy(read);
  std::filesystem::remove(path);
  EXPECT_FALSE(host.writeScreenPNG("/nonexistent-folder/screen.png"));
}

// A test that runs after one with a host, in the same process, waits in real time again: a timer fires
// without anyone moving a clock. A host made while another lives keeps the clock virtual when it goes.
TEST(HeadlessHost, GivesTheMainLoopItsClockBackWhenItGoes) {
  auto& loop = core::RunLoop::main();
  loop.useMonotonicClock();
  {
    host::HeadlessHost outer(1);
    EXPECT_TRUE(loop.usesVirtualClock());
    { host::HeadlessHost inner(1); }
    EXPECT_TRUE(loop.usesVirtualClock());
  }
  EXPECT_FALSE(loop.usesVirtualClock());
  bool fired = false;
  loop.performAfterDelay(0.01, [&] { fired = true; });
  EXPECT_TRUE(loop.runUntil([&] { return fired; }, 10));
}

}  // namespace
