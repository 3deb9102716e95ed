// How the microblog forms look, compared with stored captures (tests/fixtures/share) on the 480- and the
// 568-point phone: the Twitter form with its counter grey, orange and red (the send button off below
// zero), its image host list, the Me2Day form and its login panel, and the older Tumblr form.
// QUILT_UPDATE_FIXTURES=1 writes the captures anew.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/service_endpoints.h"
#include "platform/core/user_defaults.h"
#include "platform/net/web_auth_session.h"
#include "share/kit/account_store.h"
#include "share/services/legacy_tumblr.h"
#include "share/services/me2day.h"
#include "share/services/twitter.h"
#include "tests/net/net_test_support.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/share_capture_screen.h"
#include "tests/share/share_test_environment.h"

namespace {

using share_fakes::CannedReply;

// Each test places one service view on the capture window, drives its form and compares the screen
// with a stored capture named in matchesScreen. TallMicroblogCaptures reruns every capture at a
// screen height of 568.
class MicroblogCaptures : public share_test::ShareCaptureScreen {
 protected:
  void SetUp() override {
    ShareCaptureScreen::SetUp();
    // When the base fixture has skipped the test, none of the hooks below are installed. TearDown
    // still runs and clears the opener and the setting either way.
    if (IsSkipped()) return;
    // The recording opener only notes the URLs it is asked to open, so the Me2Day login can be
    // checked without a browser.
    net::setBrowserOpener(browser);
    // The Me2Day API host points at the loopback fake, so the login request in captureMe2Day
    // reaches the reply set there.
    core::UserDefaults::standard().set(quilt::kMe2DayAPIHostSetting, core::Value(fake.baseURL()));
    database = share_test::scratchRoot() + "/microblog_captures.sqlite";
    // The file is deleted first so accounts stored by an earlier run cannot change how the forms
    // look. Removing a file that is not there just returns false.
    std::filesystem::remove(database);
    quilt::AccountStore(database).query("create table uploadsite (site, key, secret)");
  }
  void TearDown() override {
    // The view is released first, while the browser opener and the Me2Day host setting are still
    // in place.
    view.reset();
    net::setBrowserOpener(nullptr);
    core::UserDefaults::standard().remove(quilt::kMe2DayAPIHostSetting);
    ShareCaptureScreen::TearDown();
  }
  template <class Service>
  std::shared_ptr<Service> place() {
    // Only one service view stays on the window: any earlier one is taken off before the new one
    // is added.
    if (view) view->removeFromSuperview();
    auto service = quilt::ShareView::create<Service>(ui::Screen::main().bounds(), database);
    view = service;
    window->addSubview(view);
    // Runs the work queued by adding the view, so the form is laid out before the test types into
    // it.
    host->runPending();
    return service;
  }
  // Clears the caption, then enters the text through the first responder with insertText, as typed
  // input rather than a plain setText.
  static void type(quilt::FormShareView& form, const std::string& caption) {
    const auto text = form.textView("caption");
    text->setText("");
    text->becomeFirstResponder();
    text->insertText(caption);
    text->resignFirstResponder();
  }

  void captureTwitter() {
    const auto twitter = place<quilt::Twitter>();
    twitter->textField("user")->setText("quiltmaker");
    twitter->textField("password")->setText("secret");
    type(*twitter, "Our spring quilt, pieced from garden photos");
    EXPECT_TRUE(matchesScreen("twitter_form_grey"));
    // Worked numbers: 99 characters leave 15, so the counter's limit is 99 + 15 = 114. The
    // 117-character caption below then leaves 114 - 117 = -3.
    type(*twitter, std::string(99, 'q'));  // 15 left
    EXPECT_TRUE(matchesScreen("twitter_form_orange"));
    type(*twitter, std::string(117, 'q'));  // -3 left, send off
    EXPECT_FALSE(twitter->sendButton()->isEnabled());
    EXPECT_TRUE(matchesScreen("twitter_form_red"));
    // A short caption brings the counter back into range before the host list is captured.
    type(*twitter, "Our spring quilt");
    // yfrog chosen once, so the list shows its mark when it opens again.
    for (int opening = 0; opening < 2; ++opening) {
      twitter->rowButton("host")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
      // Moves the host clock past the picker's slide time, plus a margin, so the list is in place
      // before it is checked.
      host->advance(quilt::Twitter::kPickerSlideSeconds + 0.1);
      ASSERT_TRUE(twitter->picker());
      if (opening == 0) {
        // Only the first opening picks row 2 of section 0 and waits another slide time. The second
        // opening leaves the list open for the capture.
        twitter->picker()->didSelectRowAtIndexPath(*twitter->picker()->tableView(), {0, 2});
        host->advance(quilt::Twitter::kPickerSlideSeconds + 0.1);
      }
    }
    EXPECT_TRUE(matchesScreen("twitter_host_list"));
  }
  void captureMe2Day() {
    const auto me2day = place<quilt::Me2Day>();
    type(*me2day, "Our spring quilt");
    EXPECT_TRUE(matchesScreen("me2day_form"));
    // Gives the fake an auth-url reply whose URL and token the login button goes on to use.
    fake.onPath(
        "/api/get_auth_url.xml",
        CannedReply::text(200, "<auth_token><url>http://login.example/p</url><token>t</token></auth_token>",
                          "text/xml"));
    me2day->loginButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // Waits until the recording opener has been asked to open at least one page.
    ASSERT_TRUE(runBoth([&] { return !browser->opened.empty(); }));
    // Lets the login panel finish sliding in, with half a second to spare, before the capture.
    host->advance(quilt::WebLoginPanel::kSlideDuration + 0.5);
    EXPECT_TRUE(matchesScreen("me2day_login_panel"));
  }
  void captureLegacyTumblr() {
    const auto tumblr = place<quilt::Tumblr>();
    tumblr->textField("user")->setText("maker@example.org");
    tumblr->textField("password")->setText("secret");
    EXPECT_TRUE(matchesScreen("tumblr_password_form"));
  }

  // Loopback fake whose base URL serves as the Me2Day API host.
  share_fakes::FakeService fake;
  std::shared_ptr<net_test::RecordingBrowserOpener> browser =
      std::make_shared<net_test::RecordingBrowserOpener>();
  std::shared_ptr<quilt::ShareView> view;
  std::string database;
};

class TallMicroblogCaptures : public MicroblogCaptures {
 protected:
  // Same captures at a height of 568 points; each test below runs once per fixture.
  double screenHeight() const override { return 568; }
};

TEST_F(MicroblogCaptures, TwitterFormCounterColoursAndHostList) {
  captureTwitter();
}

TEST_F(TallMicroblogCaptures, TwitterFormCounterColoursAndHostList) {
  captureTwitter();
}

TEST_F(MicroblogCaptures, Me2DayFormAndLoginPanel) {
  captureMe2Day();
}

TEST_F(TallMicroblogCaptures, Me2DayFormAndLoginPanel) {
  captureMe2Day();
}

TEST_F(MicroblogCaptures, OlderTumblrForm) {
  captureLegacyTumblr();
}

TEST_F(TallMicroblogCaptures, OlderTumblrForm) {
  captureLegacyTumblr();
}

}  // namespace
