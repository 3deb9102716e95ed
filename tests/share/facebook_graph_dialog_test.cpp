// The social network's sign-in panel: its frame and the layout of its title bar, icon, close button and
// page area, the pop-in and the fade-out, the authorise address with and without the photo permission,
// and the token of the browser's return handed over unescaped.
#include "share/signin/facebook_graph_dialog.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/service_settings.h"
#include "platform/core/user_defaults.h"
#include "platform/net/web_auth_session.h"
#include "platform/ui/view_controller.h"
#include "tests/net/net_test_support.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace {

using quilt::FacebookGraphDialog;

class Listener : public quilt::FacebookGraphDialogDelegate {
 public:
  void dialogDidSucceedWithData(const std::shared_ptr<FacebookGraphDialog>&,
                                const std::string& token) override {
    events.push_back("token:" + token);
  }
  void dialogDidCancel(const std::shared_ptr<FacebookGraphDialog>&) override { events.push_back("cancel"); }
  void dialogDidDisappear(const std::shared_ptr<FacebookGraphDialog>&) override { events.push_back("gone"); }
  std::vector<std::string> events;
};

struct FacebookDialog : share_test::HeadlessShareScreen {
  std::shared_ptr<net_test::RecordingBrowserOpener> browser =
      std::make_shared<net_test::RecordingBrowserOpener>();
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();

  void SetUp() override {
    net::setBrowserOpener(browser);
    window->setRootViewController(root);
    core::UserDefaults::standard().set(quilt::kFacebookAPIHostSetting,
                                       core::Value("https://graph.example.com"));
  }
  void TearDown() override {
    net::setBrowserOpener(nullptr);
    share_test::removeDefaults({quilt::kFacebookAPIHostSetting});
    share_test::HeadlessShareScreen::TearDown();
  }
  std::shared_ptr<FacebookGraphDialog> show(bool fullPermission) {
    auto dialog = std::make_shared<FacebookGraphDialog>(fullPermission);
    dialog->setDelegate(listener);
    dialog->show();
    return dialog;
  }
  double scaleNow(const ui::View& view) { return view.presentationTransform().a; }
};

TEST_F(FacebookDialog, ThePanelSitsInsideTheApplicationFrame) {
  EXPECT_EQ(FacebookGraphDialog::panelFrame(480), gfx::Rect(10, 30, 300, 440));
  EXPECT_EQ(FacebookGraphDialog::panelFrame(568), gfx::Rect(10, 30, 300, 528));

  const auto dialog = show(false);
  host.advance(0.6);  // popped in
  EXPECT_EQ(dialog->superview(), root->view());
  EXPECT_EQ(dialog->frame(), gfx::Rect(10, 30, 300, 440));
  EXPECT_EQ(dialog->title(), "Connect to Facebook");
  // The title bar is as tall as the title's text and 8 points; the rest follows from it.
  const double titleHeight = dialog->titleLabel()->frame().size.height;
  EXPECT_GT(titleHeight, 8 + 12);
  const double icon = 32;  // the icon's art, shown at half its size
  EXPECT_EQ(dialog->iconView()->frame(),
            gfx::Rect(18, std::floor(titleHeight / 2 - icon / 4) + 11, icon / 2, icon / 2));
  EXPECT_EQ(dialog->titleLabel()->frame().origin, (gfx::Point{icon + 26, 10}));
  EXPECT_EQ(dialog->closeButton()->frame(), gfx::Rect(300 - titleHeight - 10, 10, titleHeight, titleHeight));
  EXPECT_EQ(dialog->pageArea()->frame(), gfx::Rect(11, titleHeight + 10, 278, 440 - titleHeight - 21));
  EXPECT_EQ(dialog->spinner()->center(), dialog->pageArea()->bounds().center());
  EXPECT_TRUE(dialog->spinner()->isAnimating());
}

TEST_F(FacebookDialog, PopsInAndFadesOut) {
  const auto dialog = show(false);
  host.advance(0);
  EXPECT_LT(scaleNow(*dialog), 0.01);
  host.advance(FacebookGraphDialog::kGrowSeconds);
  EXPECT_NEAR(scaleNow(*dialog), 1.1, 0.01);
  host.advance(FacebookGraphDialog::kShrinkSeconds);
  EXPECT_NEAR(scaleNow(*dialog), 0.9, 0.01);
  host.advance(FacebookGraphDialog::kSettleSeconds + 0.05);
  EXPECT_NEAR(scaleNow(*dialog), 1.0, 1e-9);

  dialog->dismiss();
  host.advance(FacebookGraphDialog::kFadeSeconds / 2);
  EXPECT_GT(dialog->presentationAlpha(), 0.1);
  EXPECT_LT(dialog->presentationAlpha(), 0.9);
  EXPECT_TRUE(listener->events.empty());
  host.advance(FacebookGraphDialog::kFadeSeconds);
  EXPECT_FALSE(dialog->superview());
  EXPECT_EQ(listener->events, std::vector<std::string>{"gone"});
}

TEST_F(FacebookDialog, TheAuthoriseAddressAsksForPhotosOnlyWithFullPermission) {
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full);
    browser->opened.clear();
    const auto dialog = show(full);
    host.advance(0.6);
    ASSERT_EQ(browser->opened.size(), 1u);
    const std::string expected =
        "https://graph.example.com/oauth/authorize?client_id=304917562238406&redirect_uri=" +
        dialog->redirectURI() +
        "&type=user_agent&display=touch&scope=publish_stream,user_about_me,"
        "user_groups,read_stream" +
        (full ? ",user_photos" : "");
    EXPECT_EQ(browser->opened[0], expected);
    EXPECT_EQ(dialog->redirectURI().rfind("http://127.0.0.1:", 0), 0u);
    dialog->dismiss();
    host.advance(1);
  }
}

TEST_F(FacebookDialog, TheBrowsersReturnGivesTheTokenUnescapedOrACancel) {
  const struct {
    const char* returned;
    const char* event;
  } cases[] = {
      {"#access_token=AA%7Cbb%2Fcc&expires_in=5183999", "token:AA|bb/cc"},
      {"#expires_in=0&access_token=last%20one", "token:last one"},
      {"?error_reason=user_denied&error=access_denied&error_description=The+user+denied", "cancel"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.returned);
    listener->events.clear();
    const auto dialog = show(false);
    host.advance(0.6);
    const std::string back = dialog->redirectURI() + each.returned;
    const std::string fragment = each.returned[0] == '#' ? std::string(each.returned + 1) : "";
    if (fragment.empty()) {
      ASSERT_TRUE(net_test::sendFromWorker(net_test::get(back)));
    } else {
      const auto page = net_test::sendFromWorker(net_test::get(dialog->redirectURI()));
      ASSERT_TRUE(page);
      const auto post = net_test::callbackPagePost(dialog->redirectURI(), page->bodyText(), fragment);
      ASSERT_TRUE(post);
      ASSERT_TRUE(net_test::sendFromWorker(*post));
    }
    core::RunLoop::main().runUntil([&] { return !listener->events.empty(); }, 10);
    ASSERT_EQ(listener->events.size(), 1u);
    EXPECT_EQ(listener->events[0], each.event);
    // Once it has the token, the panel takes no more touches.
    EXPECT_EQ(dialog->isUserInteractionEnabled(), each.event[0] != 't');
    dialog->dismiss();
    host.advance(1);
  }
}

}  // namespace
