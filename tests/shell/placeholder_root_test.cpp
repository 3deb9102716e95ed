// Until the home screen exists, launching opens the window on the paper-white screen with the name.
#include "shell/placeholder_root.h"

#include <gtest/gtest.h>

#include "platform/host/headless/headless_host.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "tests/ui/ui_test_support.h"

namespace {

// Premultiplied ARGB of the paper white.
constexpr uint32_t kPaperWhite = 0xFFFAF7F0;

TEST(PlaceholderRoot, LaunchingShowsTheNameInInkOnPaperWhite) {
  host::HeadlessHost host(1);
  auto app = ui::Application::shared();
  app->setDelegate(std::make_shared<quilt::PlaceholderApplicationDelegate>());
  app->finishLaunching();

  auto window = app->keyWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->rootViewController(), nullptr);
  const gfx::ImagePtr screen = host.captureScreen();
  EXPECT_EQ(ui_test::pixel(screen, {2, 2}), kPaperWhite);
  EXPECT_EQ(ui_test::pixel(screen, {318, 478}), kPaperWhite);
  // The name is drawn across the middle: some pixel of the middle row is dark ink.
  bool ink = false;
  for (double x = 100; x < 220 && !ink; x += 0.5) ink = (ui_test::pixel(screen, {x, 240}) & 0xFF) < 0x60;
  EXPECT_TRUE(ink);
}

}  // namespace
