// A headless screen for the UI kit tests: scale 1, a 480-point tall key window, a virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/run_loop.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace quilt_test {

struct HeadlessScreen : ::testing::Test {
  host::HeadlessHost host{1, 480};
  std::shared_ptr<ui::Window> window = makeWindow();

  static std::shared_ptr<ui::Window> makeWindow() {
    auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    return window;
  }
  static double now() { return core::RunLoop::main().now(); }
};

inline void expectTransformNear(const gfx::AffineTransform& actual, const gfx::AffineTransform& expected,
                                double tolerance = 1e-6) {
  EXPECT_NEAR(actual.a, expected.a, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.c, expected.c, tolerance);
  EXPECT_NEAR(actual.d, expected.d, tolerance);
  EXPECT_NEAR(actual.tx, expected.tx, tolerance);
  EXPECT_NEAR(actual.ty, expected.ty, tolerance);
}

}  // namespace quilt_test
