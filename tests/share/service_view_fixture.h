// What the tests of a service view that signs in through the browser share: the loopback fake, a browser
// that follows the service's redirects back to the sign-in's loopback callback, the screen's root view the
// service view sits on (the sign-in panels go over it), a fresh account store, and the view made and
// tapped as the share screen and the user would.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/localized_text.h"
#include "platform/net/web_auth_session.h"
#include "platform/ui/view_controller.h"
#include "tests/net/net_test_support.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace share_test {

inline share_fakes::CannedReply jsonReply(int status, std::string body) {
  return share_fakes::CannedReply::text(status, std::move(body), "application/json");
}

// An alert's title and message as dismissAlert() answers them.
inline std::string alertText(const std::string& title, const std::string& message) {
  return quilt::localizedText(title) + "|" + quilt::localizedText(message);
}

template <class Service>
struct ServiceViewTest : HeadlessShareScreen {
  share_fakes::FakeService fake;
  std::shared_ptr<net_test::NavigatingBrowser> browser = std::make_shared<net_test::NavigatingBrowser>();
  std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
  std::string database;
  std::shared_ptr<Service> view;

  explicit ServiceViewTest(const std::string& databaseName) : database(scratchRoot() + "/" + databaseName) {}

  void SetUp() override {
    setOnline(true);
    net::setBrowserOpener(browser);
    window->setRootViewController(root);
    std::filesystem::remove(database);
  }
  void TearDown() override {
    if (view) view->removeFromSuperview();
    view.reset();
    browser->waitUntilIdle();
    net::setBrowserOpener(nullptr);
    HeadlessShareScreen::TearDown();
  }
  // Makes the view as the share screen does and puts it on the screen's view.
  void open() {
    if (view) view->removeFromSuperview();
    view = quilt::ShareView::create<Service>(gfx::Rect(0, 0, 320, 480), database);
    view->setDelegate(recorder);
    view->setPhoto(solidPhoto(64, 48));
    view->setBoundary("Larkstone_Boundary");
    root->view()->addSubview(view);
    host.runPending();
  }
  bool idle() { return !view->progressHUD(); }
  void tap(const std::shared_ptr<ui::View>& control) {
    ASSERT_TRUE(control);
    host.tap(control->convertRectToView(control->bounds(), nullptr).center());
    host.runPending();
  }
  std::string loginTitle() { return view->loginButton()->titleForState(ui::ControlStateNormal); }
};

}  // namespace share_test
