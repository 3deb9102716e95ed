// Sign-in in the browser: the loopback callback for redirects with a query and for fragments posted
// back by the page, requests that are not the callback, the time-out and cancelling. An HTTP client
// plays the browser.
#include "platform/net/web_auth_session.h"

#include <gtest/gtest.h>

#include "tests/net/net_test_support.h"

namespace {

using net_test::get;
using net_test::sendFromWorker;

class Listener : public net::WebAuthSession::Delegate {
 public:
  void webAuthSessionDidReceiveCallback(const std::string& url) override { callbacks.push_back(url); }
  void webAuthSessionDidTimeOut() override { ++timeOuts; }
  std::vector<std::string> callbacks;
  int timeOuts = 0;
};

struct WebAuthSessionTest : ::testing::Test {
  std::shared_ptr<net_test::RecordingBrowserOpener> browser =
      std::make_shared<net_test::RecordingBrowserOpener>();
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  void SetUp() override { net::setBrowserOpener(browser); }
  void TearDown() override { net::setBrowserOpener(nullptr); }
  void waitForCallbacks(size_t count) {
    core::RunLoop::main().runUntil([&] { return listener->callbacks.size() >= count; }, 10);
  }
};

TEST_F(WebAuthSessionTest, RedirectWithAQueryIsReportedAsTheServicesCallback) {
  net::WebAuthSession session("http://www.example.com/Oauth/Callback.html?ignored=1", 60);
  const std::string redirect = session.redirectURI();
  ASSERT_EQ(redirect.rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_EQ(redirect.substr(redirect.find('/', 8)), "/Oauth/Callback.html");
  ASSERT_TRUE(session.open("https://auth.example.com/authorize?oauth_token=t", listener));
  EXPECT_EQ(browser->opened, std::vector<std::string>{"https://auth.example.com/authorize?oauth_token=t"});

  // Anything that is not the callback is not found and not reported; letter case does not matter.
  const std::string base = redirect.substr(0, redirect.find('/', 8));
  const auto favicon = sendFromWorker(get(base + "/favicon.ico"));
  ASSERT_TRUE(favicon);
  EXPECT_EQ(favicon->statusCode, 404);
  const auto page = sendFromWorker(get(base + "/oauth/callback.html?oauth_token=t&oauth_verifier=v"));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->statusCode, 200);
  waitForCallbacks(1);
  EXPECT_EQ(listener->callbacks,
            std::vector<std::string>{
                "http://www.example.com/Oauth/Callback.html?ignored=1&oauth_token=t&oauth_verifier=v"});
}

TEST_F(WebAuthSessionTest, FragmentIsPostedBackByTheCallbackPage) {
  net::WebAuthSession session("http://graph.example.com/oauth/login_success.html", 60);
  ASSERT_TRUE(session.open("https://graph.example.com/oauth/authorize?response_type=token", listener));
  // The browser lands on the page with the token in its fragment, which it does not send.
  const auto page = sendFromWorker(get(session.redirectURI()));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->statusCode, 200);
  EXPECT_EQ(page->header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page->bodyText().find("location.hash"), std::string::npos);
  core::RunLoop::main().runUntil([] { return false; }, 0.1);
  EXPECT_TRUE(listener->callbacks.empty());
  // Its script posts the fragment back.
  net::HttpRequest post = get(session.redirectURI());
  post.method = "POST";
  const std::string fragment = "access_token=195%7Cabc%7Cdef&expires_in=3600";
  post.body.assign(fragment.begin(), fragment.end());
  const auto posted = sendFromWorker(post);
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->statusCode, 204);
  waitForCallbacks(1);
  EXPECT_EQ(listener->callbacks,
            std::vector<std::string>{"http://graph.example.com/oauth/login_success.html#" + fragment});
}

TEST_F(WebAuthSessionTest, TimesOutAndStops) {
  net::WebAuthSession session("http://example.com/cb", 0.2);
  ASSERT_TRUE(session.open("https://example.com/authorize", listener));
  const std::string redirect = session.redirectURI();
  core::RunLoop::main().runUntil([&] { return listener->timeOuts > 0; }, 5);
  EXPECT_EQ(listener->timeOuts, 1);
  EXPECT_FALSE(session.isOpen());
  const auto late = sendFromWorker(get(redirect + "?oauth_verifier=v"));
  EXPECT_FALSE(late);  // nobody listens any more
  EXPECT_TRUE(listener->callbacks.empty());
}

TEST_F(WebAuthSessionTest, CancelledSessionReportsNothingAndNoBrowserMeansNoSession) {
  net::WebAuthSession session("http://example.com/cb", 0.2);
  ASSERT_TRUE(session.open("https://example.com/authorize", listener));
  session.cancel();
  core::RunLoop::main().runUntil([] { return false; }, 0.4);
  EXPECT_EQ(listener->timeOuts, 0);

  browser->available = false;
  net::WebAuthSession noBrowser("http://example.com/cb", 60);
  EXPECT_FALSE(noBrowser.open("https://example.com/authorize", listener));
}

TEST(WebAuthSessionPath, IsThePathOfTheCallbackAddress) {
  EXPECT_EQ(net::WebAuthSession::callbackPath("http://example.com/a/b?c=d#e"), "/a/b");
  EXPECT_EQ(net::WebAuthSession::callbackPath("http://example.com"), "/");
  EXPECT_EQ(net::WebAuthSession::callbackPath("myapp://callback"), "/");
  EXPECT_EQ(net::WebAuthSession::callbackPath("oob"), "/");
}

}  // namespace
