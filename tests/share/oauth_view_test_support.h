// The screen the OAuth service views are tested on: the loopback fake serving the provider's token steps
// and the service, a browser that follows the authorise page back to the sign-in panel, the view's
// account store, and the steps of a road (sign in, send, read the result).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/localized_text.h"
#include "platform/core/user_defaults.h"
#include "platform/net/web_auth_session.h"
#include "platform/ui/view_controller.h"
#include "share/form/form_share_view.h"
#include "share/form/share_view.h"
#include "tests/net/net_test_support.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/fakes/false_successes.h"
#include "tests/share/oauth_views_fake.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace share_test {

struct OAuthViewScreen : HeadlessShareScreen {
  share_fakes::FakeService fake;
  std::shared_ptr<net_test::NavigatingBrowser> browser = std::make_shared<net_test::NavigatingBrowser>();
  std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
  std::vector<std::string> settings;  // the settings the test pointed at the fake

  void SetUp() override {
    setOnline(true);
    net::setBrowserOpener(browser);
    window->setRootViewController(root);
  }
  void TearDown() override {
    net::setBrowserOpener(nullptr);
    browser->waitUntilIdle();
    for (const std::string& key : settings) core::UserDefaults::standard().remove(key);
    HeadlessShareScreen::TearDown();
  }
  void setSetting(const std::string& key, const std::string& value) {
    core::UserDefaults::standard().set(key, core::Value(value));
    settings.push_back(key);
  }
  std::string freshDatabase(const std::string& name) {
    const std::string path = scratchRoot() + "/" + name + ".sqlite";
    std::filesystem::remove(path);
    return path;
  }
  template <class View>
  void place(const std::shared_ptr<View>& view) {
    view->setDelegate(recorder);
    view->setPhoto(solidPhoto(64, 48));
    view->setBoundary("Larkstone_Boundary");
    root->view()->addSubview(view);
    host.runPending();
  }
  // Taps the login button and lets the sign-in run (the browser goes to the authorise page and back)
  // until `done` holds.
  bool tapLogin(ui::Control& login, const std::function<bool()>& done, double seconds = 20) {
    login.sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    const bool ok = runBoth(done, seconds);
    browser->waitUntilIdle();
    host.advance(1);
    return ok;
  }
  // Taps a row of the form's open list and lets the list slide out.
  void tapRow(const quilt::FormShareView& view, int row) {
    const auto cell = view.picker()->tableView()->cellForRowAtIndexPath({0, row});
    ASSERT_TRUE(cell);
    host.tap(cell->convertRectToView(cell->bounds(), nullptr).center());
    host.advance(view.picker()->style().slideSeconds + 0.1);
  }
  // Sends and answers the overlay's last label; "" when nothing was sent (an alert said why).
  std::string send(const quilt::ShareView& view) { return sendAndAwaitResult(view); }
  // Sends against each reply of the table of false successes (share_fakes::falseSuccesses) on the post's
  // path: each ends in the "FAILED" mark and closes nothing; then the success reply still posts.
  void expectOnlyTheSuccessPosts(const quilt::ShareView& view, const std::string& path,
                                 const share_fakes::CannedReply& success,
                                 const share_fakes::CannedReply& ownFailure) {
    for (const auto& each : share_fakes::falseSuccesses(fake, success, ownFailure)) {
      SCOPED_TRACE(each.name);
      fake.onPath(path, each.reply);
      EXPECT_EQ(send(view), quilt::localizedText("FAILED"));
      EXPECT_TRUE(recorder->results.empty());
    }
    fake.onPath(path, success);
    EXPECT_EQ(send(view), quilt::localizedText("UPLOAD_COMPLETE"));
    EXPECT_EQ(recorder->results, std::vector<bool>{true});
  }
};

inline bool isJpeg(const std::vector<uint8_t>& bytes) {
  return bytes.size() > 4 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

// Texts the signing must carry through unchanged: non-ASCII, reserved characters, "+", "%", blanks,
// what looks like a repeated field, a topic between "#" marks.
inline const std::vector<std::string>& trickyTexts() {
  static const std::vector<std::string> texts = {
      "\xe8\x8d\x89\xe8\x8e\x93 quilt \xe2\x9c\x82 caf\xc3\xa9",
      "a&b=c?d/e;f:g@h,i$j",
      "1+1 = 2 + more",
      "100% done %41 %zz",
      "two  blanks\tand a tab",
      "status=again&status=twice",
      "#patchwork# new!*'()[]~",
  };
  return texts;
}

}  // namespace share_test
