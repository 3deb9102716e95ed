// The screen the share captures are taken on: a headless host at scale 2 on the 480-point phone, or on the
// 568-point one for a fixture that overrides screenHeight() (run where the device profile is that phone;
// elsewhere the case skips itself), a black key window, the network on; and the comparison of the screen
// with its stored capture (tests/fixtures/share/<name>_<height>.png; QUILT_UPDATE_FIXTURES=1 writes it).
// A fixture calls SetUp() first and returns when IsSkipped(); its TearDown() lets its views go, then
// calls this one's.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "foundation/network_checks.h"
#include "platform/core/device_profile.h"
#include "platform/core/run_loop.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "share/photohosts/async_image_view.h"
#include "share/pickers/list_picker.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/share/share_view_test_support.h"

namespace share_test {

class ShareCaptureScreen : public testing::Test {
 protected:
  virtual double screenHeight() const { return 480; }

  void SetUp() override {
    if (core::deviceProfile().screenHeight != screenHeight())
      GTEST_SKIP() << "needs the " << screenHeight() << "-point device profile";
    host = std::make_unique<host::HeadlessHost>(2, screenHeight());
    setOnline(true);
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    window->setBackgroundColor(gfx::Color::black());
  }
  void TearDown() override {
    window.reset();
    host.reset();
    quilt::setReachabilityService({});
  }
  testing::AssertionResult matchesScreen(const std::string& name) {
    host->advance(1);
    const std::string suffix = screenHeight() == 568 ? "_568" : "_480";
    return matchesFixture(host->captureScreen(), "share/" + name + suffix);
  }
  // Real time and the virtual clock side by side until done() holds or `seconds` of real time pass.
  bool runBoth(const std::function<bool()>& done, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      host->advance(0.05);
      core::RunLoop::main().runUntil(done, 0.02);
    }
    return true;
  }

  // Whether the icon of a list row has come (a row without an icon view has nothing to wait for).
  static bool iconLoaded(quilt::ListPicker& picker, int row) {
    const auto cell = picker.tableView()->cellForRowAtIndexPath({0, row});
    const auto icon = cell ? std::dynamic_pointer_cast<quilt::AsyncImageView>(
                                 cell->contentView()->viewWithTag(quilt::ListPicker::kIconTag))
                           : nullptr;
    return !icon || icon->bComplete();
  }

  std::unique_ptr<host::HeadlessHost> host;
  std::shared_ptr<ui::Window> window;
};

}  // namespace share_test
