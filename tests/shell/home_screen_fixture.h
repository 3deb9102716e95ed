// A home screen on a headless phone screen, launched as the application's root with a recording stand-in
// for the editor and the gallery and a recording browser.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "foundation/app_state.h"
#include "foundation/device_checks.h"
#include "foundation/network_checks.h"
#include "platform/core/run_loop.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/screen.h"
#include "shell/quiltorama_controller.h"
#include "shell/store_links.h"
#include "tests/shell/shell_test_support.h"

namespace shell_test {

class HomeScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    resetApplicationData();
    quilt::resetRatingGateForTesting();
    quilt::setStoreBrowserOpener(browser);
  }
  void TearDown() override {
    quilt::setStoreBrowserOpener(nullptr);
    quilt::setCameraAvailabilityCheck(nullptr);
    quilt::setReachabilityService({});
    quilt::setRatingStoreHost("");
  }

  // Opens the window with the home screen, as the application does at launch, and lets the first turn of
  // the loop run.
  void launch(bool pipNotice = false) {
    quilt::AppState state;
    state.needsPIPChangeNotice = pipNotice;
    appState = std::make_unique<quilt::ScopedAppState>(state);
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    home = std::make_shared<quilt::QuiltoramaController>(screens);
    window->setRootViewController(home);
    window->makeKeyAndVisible();
    host.advance(0.05);
  }
  // Lets every animation of the screen end.
  void settle() { host.advance(2.0); }

  void tapButton(int tag) {
    auto button = home->buttonWithTag(tag);
    ASSERT_TRUE(button) << "no button " << tag;
    tapView(host, button);
  }

  host::HeadlessHost host{2, static_cast<double>(screenHeight())};
  std::shared_ptr<RecordingScreens> screens = std::make_shared<RecordingScreens>();
  std::shared_ptr<RecordingBrowser> browser = std::make_shared<RecordingBrowser>();
  std::unique_ptr<quilt::ScopedAppState> appState;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<quilt::QuiltoramaController> home;
};

}  // namespace shell_test
