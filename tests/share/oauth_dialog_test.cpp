// The sign-in panels against a loopback browser: the slide up and out, the page opened in the browser,
// the verifier of an OAuth 1.0 callback and the token of an implicit grant, refusals, malformed
// callbacks, the cancel bar and the time-out. An HTTP client plays the browser.
#include "share/signin/oauth_dialog.h"

#include <gtest/gtest.h>

#include "foundation/service_settings.h"
#include "platform/net/web_auth_session.h"
#include "platform/ui/view_controller.h"
#include "share/kit/reply_parsing.h"
#include "share/kit/url_encoding.h"
#include "share/signin/renren_oauth_dialog.h"
#include "tests/net/net_test_support.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace {

using quilt::AuthDialogError;
using quilt::OAuthDialog;
using quilt::RenRenOAuthDialog;

// Everything the panels report, in order.
class DialogListener : public quilt::OAuthDialogDelegate, public quilt::RenRenOAuthDialogDelegate {
 public:
  void OAuthDialogDidGetVerifier(const std::shared_ptr<OAuthDialog>&, const std::string& verifier) override {
    events.push_back("verifier:" + verifier);
  }
  void OAuthDialogDidDisappeared(const std::shared_ptr<OAuthDialog>&) override {
    events.push_back("disappeared");
  }
  void OAuthDialogDidCancel(const std::shared_ptr<OAuthDialog>&) override { events.push_back("cancel"); }
  void OAuthDialogDidFailWithError(const std::shared_ptr<OAuthDialog>&,
                                   const AuthDialogError& error) override {
    events.push_back("failed:" + std::to_string(error.kind));
  }
  void RenRenOAuthDialogDidGetAccessToken(const std::shared_ptr<RenRenOAuthDialog>&,
                                          const std::string& token) override {
    events.push_back("token:" + token);
  }
  void RenRenOAuthDialogDidDisappeared(const std::shared_ptr<RenRenOAuthDialog>&) override {
    events.push_back("disappeared");
  }
  void RenRenOAuthDialogDidCancel(const std::shared_ptr<RenRenOAuthDialog>&) override {
    events.push_back("cancel");
  }
  void RenRenOAuthDialogDidFailWithError(const std::shared_ptr<RenRenOAuthDialog>&,
                                         const AuthDialogError& error) override {
    events.push_back("failed:" + std::to_string(error.kind));
  }
  std::vector<std::string> events;
};

struct SignInPanel : share_test::HeadlessShareScreen {
  std::shared_ptr<net_test::RecordingBrowserOpener> browser =
      std::make_shared<net_test::RecordingBrowserOpener>();
  std::shared_ptr<DialogListener> listener = std::make_shared<DialogListener>();
  std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();

  void SetUp() override {
    net::setBrowserOpener(browser);
    window->setRootViewController(root);
  }
  void TearDown() override {
    net::setBrowserOpener(nullptr);
    share_test::removeDefaults({quilt::kWebSignInTimeoutSetting});
    share_test::HeadlessShareScreen::TearDown();
  }

  std::shared_ptr<OAuthDialog> showOAuth(const std::string& token = "req+tok/1") {
    auto dialog = std::make_shared<OAuthDialog>();
    dialog->setDelegate(listener);
    dialog->setURL("https://api.example.com/oauth/authorize");
    dialog->setToken(token);
    dialog->setCallbackURL("http://www.example.com/oauth/callback");
    dialog->show();
    host.advance(quilt::WebAuthDialog::kSlideDuration);
    return dialog;
  }
  // The browser comes back to the loopback address with this query (as a redirect would).
  void browserReturns(const std::shared_ptr<quilt::WebAuthDialog>& dialog, const std::string& query) {
    const auto page = net_test::sendFromWorker(net_test::get(dialog->redirectURI() + "?" + query));
    ASSERT_TRUE(page) << page.error().message << " " << dialog->redirectURI();
    EXPECT_EQ(page->statusCode, 200);
    host.runPending();
  }
  // The browser comes back with this fragment: it gets the callback page, whose script posts it back.
  void browserReturnsWithFragment(const std::shared_ptr<quilt::WebAuthDialog>& dialog,
                                  const std::string& fragment) {
    const auto page = net_test::sendFromWorker(net_test::get(dialog->redirectURI()));
    ASSERT_TRUE(page);
    const auto post = net_test::callbackPagePost(dialog->redirectURI(), page->bodyText(), fragment);
    ASSERT_TRUE(post);
    const auto posted = net_test::sendFromWorker(*post);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->statusCode, 204);
    host.runPending();
  }
  void waitFor(size_t count) {
    core::RunLoop::main().runUntil([&] { return listener->events.size() >= count; }, 10);
  }
};

// A loopback authorisation server: its authorise page sends the browser straight back to the callback
// address, with a verifier (OAuth 1.0) or with a token in the fragment (implicit grant).
struct AuthorisationServer {
  net_test::FakeService fake;
  AuthorisationServer() {
    fake.route("/oauth/authorize", [](const net::HttpServerRequest& request) {
      const auto query = quilt::parseAmpersandQuery(request.query);
      auto redirect = net::HttpServerResponse::text(302, "text/plain", "");
      if (query.count("oauth_callback")) {
        redirect.headers.emplace_back(
            "Location", quilt::decode_url(query.at("oauth_callback")).value_or("") + "?oauth_token=" +
                            quilt::encode_url(quilt::decode_url(query.at("oauth_token")).value_or("")) +
                            "&oauth_verifier=8273619");
      } else {
        redirect.headers.emplace_back(
            "Location", query.at("redirect_uri") + "#access_token=195%7C5f2c%7C6d2e&expires_in=3600");
      }
      return redirect;
    });
  }
};

TEST_F(SignInPanel, SlidesUpOpensThePageAndHandsOverTheVerifier) {
  AuthorisationServer server;
  auto navigating = std::make_shared<net_test::NavigatingBrowser>();
  net::setBrowserOpener(navigating);
  auto dialog = std::make_shared<OAuthDialog>();
  dialog->setDelegate(listener);
  dialog->setURL(server.fake.url("/oauth/authorize"));
  dialog->setToken("req+tok/1");
  dialog->setCallbackURL("http://www.example.com/oauth/callback");
  dialog->show();
  // Over everything, one own height down, sliding up in 0.3 s.
  EXPECT_EQ(dialog->superview(), root->view());
  EXPECT_EQ(dialog->frame().size, ui::Screen::main().bounds().size);
  EXPECT_EQ(dialog->transform(), gfx::AffineTransform::identity());  // the model value
  EXPECT_EQ(dialog->presentationTransform(), gfx::AffineTransform::translation(0, 480));
  EXPECT_EQ(dialog->cancelBar()->frame(), gfx::Rect(0, 436, 320, 44));
  EXPECT_EQ(dialog->pageArea()->frame(), gfx::Rect(0, 0, 320, 436));
  EXPECT_TRUE(dialog->spinner()->isAnimating());
  EXPECT_TRUE(navigating->opened.empty());  // the page opens on the next turn of the loop
  host.advance(quilt::WebAuthDialog::kSlideDuration);
  EXPECT_EQ(dialog->presentationTransform(), gfx::AffineTransform::identity());

  const std::string redirect = dialog->redirectURI();
  ASSERT_EQ(redirect.rfind("http://127.0.0.1:", 0), 0u);
  // The loopback path is the session's own, not the service's.
  EXPECT_EQ(redirect.find("/callback"), std::string::npos);
  ASSERT_EQ(navigating->opened.size(), 1u);
  EXPECT_EQ(navigating->opened[0],
            server.fake.url("/oauth/authorize") +
                "?oauth_token=req+tok/1&oauth_callback=" + quilt::encode_url(redirect));

  // The browser signs in and the server sends it back with the request token (escaped) and the verifier.
  ASSERT_TRUE(runBoth([&] { return !listener->events.empty(); }));
  EXPECT_EQ(listener->events, std::vector<std::string>{"verifier:8273619"});
  EXPECT_FALSE(dialog->spinner()->isAnimating());
  EXPECT_EQ(dialog->superview(), root->view());  // the owner closes it
  dialog->dismiss();
  host.advance(quilt::WebAuthDialog::kSlideDuration);
  EXPECT_FALSE(dialog->superview());
  EXPECT_EQ(listener->events, (std::vector<std::string>{"verifier:8273619", "disappeared"}));
  navigating->waitUntilIdle();
  EXPECT_EQ(navigating->pagesShown, 1);
  // Nobody listens any more.
  EXPECT_FALSE(net_test::sendFromWorker(net_test::get(redirect + "?oauth_token=x&oauth_verifier=y")));
}

TEST_F(SignInPanel, RefusalsAndCallbacksWithoutAVerifierKeepItOpen) {
  for (const char* query : {"oauth_problem=user_refused&oauth_token=req%2Btok%2F1&oauth_verifier=1",
                            "oauth_token=req%2Btok%2F1"}) {
    auto dialog = showOAuth();
    browserReturns(dialog, query);
    core::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(listener->events.empty()) << query;
    EXPECT_TRUE(dialog->superview()) << query;
  }
}

// The dialog itself, with the reader of the user-agent flow and its one completion callback: a refusal
// is told as a cancel and leaves the dialog to its owner; the token comes unescaped from the fragment, and
// a token in a query is not taken.
TEST_F(SignInPanel, TellsItsOneCompletionWhatItsReaderRead) {
  const auto outcomes = std::make_shared<std::vector<std::string>>();
  const auto open = [&] {
    auto dialog = std::make_shared<quilt::WebAuthDialog>();
    dialog->setCallbackReader(quilt::readUserAgentToken, net::WebAuthSession::ResultIn::Fragment);
    dialog->setCompletion([outcomes](const quilt::SignInOutcome& outcome) {
      outcomes->push_back(std::to_string(outcome.kind) + ":" + outcome.result);
    });
    dialog->setCallbackURL("http://www.example.com/connect/login_success.html");
    dialog->setURL("https://graph.example.com/oauth/authorize");
    dialog->show();
    host.advance(quilt::WebAuthDialog::kSlideDuration);
    return dialog;
  };
  auto refused = open();
  browserReturns(refused, "error_reason=user_denied&error=access_denied");
  core::RunLoop::main().runUntil([&] { return !outcomes->empty(); }, 10);
  EXPECT_EQ(*outcomes, std::vector<std::string>{"1:"});
  EXPECT_TRUE(refused->superview());
  refused->dismiss();
  host.advance(quilt::WebAuthDialog::kSlideDuration);
  EXPECT_EQ(*outcomes, (std::vector<std::string>{"1:", "3:"}));

  outcomes->clear();
  auto granted = open();
  const auto inQuery =
      net_test::sendFromWorker(net_test::get(granted->redirectURI() + "?access_token=from-elsewhere"));
  ASSERT_TRUE(inQuery);
  EXPECT_EQ(inQuery->statusCode, 403);
  browserReturnsWithFragment(granted, "access_token=195%7Cabc%20d&expires_in=0");
  core::RunLoop::main().runUntil([&] { return !outcomes->empty(); }, 10);
  core::RunLoop::main().runUntil([] { return false; }, 0.2);
  EXPECT_EQ(*outcomes, std::vector<std::string>{"0:195|abc d"});
  granted->dismiss();
  host.advance(quilt::WebAuthDialog::kSlideDuration);
}

TEST_F(SignInPanel, MalformedCallbacksFailClearlyAndClose) {
  for (const char* query : {"oauth_verifier=123", "oauth_token=another&oauth_verifier=123",
                            "oauth_token=req%2Btok%2F1&oauth_verifier=1=2"}) {
    listener->events.clear();
    auto dialog = showOAuth();
    browserReturns(dialog, query);
    waitFor(1);
    host.advance(quilt::WebAuthDialog::kSlideDuration);
    EXPECT_EQ(listener->events, (std::vector<std::string>{"failed:2", "disappeared"})) << query;
    EXPECT_FALSE(dialog->superview());
  }
}

TEST_F(SignInPanel, CancelBarAndTimeOutEndTheSignIn) {
  auto cancelled = showOAuth();
  const std::string redirect = cancelled->redirectURI();
  cancelled->cancelBar()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(listener->events, std::vector<std::string>{"cancel"});
  host.advance(quilt::WebAuthDialog::kSlideDuration);
  EXPECT_EQ(listener->events, (std::vector<std::string>{"cancel", "disappeared"}));
  EXPECT_FALSE(cancelled->superview());
  EXPECT_FALSE(
      net_test::sendFromWorker(net_test::get(redirect + "?oauth_token=req%2Btok%2F1&oauth_verifier=1")));

  listener->events.clear();
  core::UserDefaults::standard().set(quilt::kWebSignInTimeoutSetting, 120.0);
  auto waiting = showOAuth();
  host.advance(119);
  EXPECT_TRUE(listener->events.empty());
  host.advance(1 + quilt::WebAuthDialog::kSlideDuration);
  EXPECT_EQ(listener->events, (std::vector<std::string>{"failed:0", "disappeared"}));
  EXPECT_FALSE(waiting->superview());

  listener->events.clear();
  browser->available = false;
  auto noBrowser = showOAuth();
  host.advance(quilt::WebAuthDialog::kSlideDuration);
  EXPECT_EQ(listener->events, (std::vector<std::string>{"failed:1", "disappeared"}));
}

TEST_F(SignInPanel, ImplicitGrantTokenComesBackFromTheFragment) {
  AuthorisationServer server;
  auto navigating = std::make_shared<net_test::NavigatingBrowser>();
  net::setBrowserOpener(navigating);
  auto dialog = std::make_shared<RenRenOAuthDialog>();
  dialog->setDelegate(listener);
  dialog->setCallbackURL("http://graph.example.com/oauth/login_success.html");
  // The caller builds the whole address with the loopback callback address in it.
  dialog->setURL(server.fake.url("/oauth/authorize") +
                 "?client_id=k&response_type=token&redirect_uri=" + dialog->redirectURI());
  auto view = std::make_shared<ui::View>(gfx::Rect(0, 0, 320, 480));
  window->addSubview(view);
  dialog->showAtView(view);
  host.advance(quilt::WebAuthDialog::kSlideDuration);
  EXPECT_EQ(dialog->superview(), view);
  ASSERT_EQ(navigating->opened.size(), 1u);
  EXPECT_EQ(navigating->opened[0], dialog->URL());

  // The server sends the browser to the callback page with the token in the fragment, which the browser
  // keeps to itself; the page's script posts it back.
  ASSERT_TRUE(runBoth([&] { return !listener->events.empty(); }));
  EXPECT_EQ(listener->events, std::vector<std::string>{"token:195%7C5f2c%7C6d2e"});
  dialog->dismiss();
  host.advance(quilt::WebAuthDialog::kSlideDuration);
  EXPECT_EQ(listener->events.back(), "disappeared");
  navigating->waitUntilIdle();
}

TEST(OAuthDialogParse, ParseTokenKeepsNameValuePieces) {
  EXPECT_EQ(OAuthDialog::parseToken("oauth_token=a&oauth_verifier=b&x&y=1=2&oauth_token=c"),
            (quilt::ReplyFields{{"oauth_token", "c"}, {"oauth_verifier", "b"}}));
}

}  // namespace
