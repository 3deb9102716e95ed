// Sign-in in the browser: the loopback callback on its unguessable path for redirects with a query and for
// fragments posted back by the page with its state, requests that are not the callback or not from the
// page, one callback per session, the time-out and cancelling. An HTTP client
// plays the browser.
#include "platform/net/web_auth_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

#include "tests/net/net_test_support.h"

namespace {

using net_test::get;
using net_test::sendFromWorker;

constexpr auto kQuery = net::WebAuthSession::ResultIn::Query;
constexpr auto kFragment = net::WebAuthSession::ResultIn::Fragment;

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
  // The script of the page served on the redirect address posts the fragment back: it is taken, and
  // reported as the graph service's callback.
  void pagePostsBack(const std::string& redirect, const std::string& page, const std::string& fragment) {
    const auto post = net_test::callbackPagePost(redirect, page, fragment);
    ASSERT_TRUE(post);
    const auto posted = sendFromWorker(*post);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->statusCode, 204);
    waitForCallbacks(1);
    EXPECT_EQ(listener->callbacks,
              std::vector<std::string>{"http://graph.example.com/oauth/login_success.html#" + fragment});
  }
};

TEST_F(WebAuthSessionTest, RedirectWithAQueryIsReportedAsTheServicesCallback) {
  net::WebAuthSession session("http://www.example.com/Oauth/Callback.html?ignored=1", 60, kQuery);
  const std::string redirect = session.redirectURI();
  ASSERT_EQ(redirect.rfind("http://127.0.0.1:", 0), 0u);
  ASSERT_TRUE(session.open("https://auth.example.com/authorize?oauth_token=t", listener));
  EXPECT_EQ(browser->opened, std::vector<std::string>{"https://auth.example.com/authorize?oauth_token=t"});

  // Anything that is not the callback's path on the loopback address is not found and not reported.
  const std::string base = net_test::originOf(redirect);
  const std::string path = redirect.substr(base.size());
  std::string otherCase = path;
  for (char& c : otherCase)
    c = std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c);
  net::HttpRequest otherHost = get(redirect + "?oauth_token=t&oauth_verifier=v");
  otherHost.headers.emplace_back("Host", "quiltorama.example.com:" + base.substr(base.rfind(':') + 1));
  for (const net::HttpRequest& request :
       {get(base + "/favicon.ico"), get(base + "/Oauth/Callback.html?oauth_token=t&oauth_verifier=v"),
        get(base + otherCase + "?oauth_token=t&oauth_verifier=v"), otherHost}) {
    const auto reply = sendFromWorker(request);
    ASSERT_TRUE(reply) << request.url;
    EXPECT_EQ(reply->statusCode, 404) << request.url;
  }
  const auto page = sendFromWorker(get(redirect + "?oauth_token=t&oauth_verifier=v"));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->statusCode, 200);
  waitForCallbacks(1);
  EXPECT_EQ(listener->callbacks,
            std::vector<std::string>{
                "http://www.example.com/Oauth/Callback.html?ignored=1&oauth_token=t&oauth_verifier=v"});
  EXPECT_TRUE(session.hasCompleted());
  // A second return is shown a page without the state, and not taken.
  const auto again = sendFromWorker(get(redirect + "?oauth_token=t&oauth_verifier=w"));
  ASSERT_TRUE(again);
  core::RunLoop::main().runUntil([] { return false; }, 0.1);
  EXPECT_EQ(listener->callbacks.size(), 1u);
}

TEST_F(WebAuthSessionTest, PathAndStateAreFreshAndUnguessableForEverySession) {
  std::set<std::string> paths, states;
  for (int i = 0; i < 3; ++i) {
    net::WebAuthSession session("http://www.example.com/oauth/callback", 60, kQuery);
    const std::string redirect = session.redirectURI();
    const std::string path = redirect.substr(net_test::originOf(redirect).size());
    // "/" and 128 random bits in 22 URL-safe characters.
    ASSERT_EQ(path.size(), 23u) << path;
    EXPECT_TRUE(std::all_of(path.begin() + 1, path.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    })) << path;
    paths.insert(path);
    const auto page = sendFromWorker(get(redirect));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->header("Cache-Control"), "no-store");
    const auto post = net_test::callbackPagePost(redirect, page->bodyText(), "x");
    ASSERT_TRUE(post);
    const std::string body = std::string(post->body.begin(), post->body.end());
    states.insert(body.substr(0, body.find('&')));
    EXPECT_EQ(body.substr(0, body.find('&')).size(), std::string("state=").size() + 22) << body;
  }
  EXPECT_EQ(paths.size(), 3u);
  EXPECT_EQ(states.size(), 3u);
}

TEST_F(WebAuthSessionTest, FragmentIsPostedBackByTheCallbackPage) {
  net::WebAuthSession session("http://graph.example.com/oauth/login_success.html", 60, kFragment);
  ASSERT_TRUE(session.open("https://graph.example.com/oauth/authorize?response_type=token", listener));
  // The browser lands on the page with the token in its fragment, which it does not send.
  const auto page = sendFromWorker(get(session.redirectURI()));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->statusCode, 200);
  EXPECT_EQ(page->header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page->bodyText().find("location.hash"), std::string::npos);
  core::RunLoop::main().runUntil([] { return false; }, 0.1);
  EXPECT_TRUE(listener->callbacks.empty());
  // Its script posts the fragment back with the page's state.
  pagePostsBack(session.redirectURI(), page->bodyText(), "access_token=195%7Cabc%7Cdef&expires_in=3600");
}

// Posts that any program of the machine, or a page of another site in the user's browser, could make
// are refused and report nothing; then the page's own post is taken, once.
TEST_F(WebAuthSessionTest, PostsWithoutThePagesStateOrOriginAreRefused) {
  net::WebAuthSession session("http://graph.example.com/oauth/login_success.html", 60, kFragment);
  ASSERT_TRUE(session.open("https://graph.example.com/oauth/authorize?response_type=token", listener));
  const std::string redirect = session.redirectURI();
  const std::string origin = net_test::originOf(redirect);
  const auto page = sendFromWorker(get(redirect));
  ASSERT_TRUE(page);
  const std::string fragment = "access_token=chosen-by-someone-else";
  const auto right = net_test::callbackPagePost(redirect, page->bodyText(), fragment);
  ASSERT_TRUE(right);
  const std::string rightBody = std::string(right->body.begin(), right->body.end());
  const std::string state = rightBody.substr(0, rightBody.find('&'));

  // Each case: what is changed in the page's own post, and the status it gets.
  struct Case {
    const char* what;
    std::function<void(net::HttpRequest&)> change;
    long status;
  };
  const auto withBody = [](const std::string& body) {
    return [body](net::HttpRequest& post) { post.body.assign(body.begin(), body.end()); };
  };
  const auto withHeader = [](const std::string& name, const std::string& value) {
    return [name, value](net::HttpRequest& post) {
      std::erase_if(post.headers, [&](const auto& header) { return header.first == name; });
      if (!value.empty()) post.headers.emplace_back(name, value);
    };
  };
  std::string wrongState = state;
  wrongState.back() = wrongState.back() == 'A' ? 'B' : 'A';
  const std::vector<Case> cases = {
      {"no state", withBody("fragment=" + fragment), 403},
      {"an empty state", withBody("state=&fragment=" + fragment), 403},
      {"a wrong state", withBody(wrongState + "&fragment=" + fragment), 403},
      {"the state cut short", withBody(state.substr(0, state.size() - 1) + "&fragment=" + fragment), 403},
      {"the bare fragment", withBody(fragment), 403},
      {"an empty fragment", withBody(state + "&fragment="), 403},
      {"a fragment of two lines", withBody(state + "&fragment=a=1\r\nb=2"), 403},
      {"a fragment over 8 KB", withBody(state + "&fragment=a=" + std::string(9000, 'x')), 403},
      {"a huge body", withBody(state + "&fragment=a=" + std::string(1 << 20, 'x')), 413},
      {"a wrong path", [&](net::HttpRequest& post) { post.url = origin + "/oauth/login_success.html"; }, 404},
      {"another host name", withHeader("Host", "evil.example.com" + origin.substr(origin.rfind(':'))), 404},
      {"a foreign Origin", withHeader("Origin", "https://evil.example.com"), 403},
      {"another loopback port", withHeader("Origin", "http://127.0.0.1:1"), 403},
      {"an Origin of null", withHeader("Origin", "null"), 403},
      {"neither Origin nor Referer", withHeader("Origin", ""), 403},
  };
  for (const Case& refused : cases) {
    net::HttpRequest post = *right;
    refused.change(post);
    const auto reply = sendFromWorker(post);
    if (reply) {
      EXPECT_EQ(reply->statusCode, refused.status) << refused.what;
    } else {
      // The server may end the connection before a huge body is all sent.
      EXPECT_EQ(refused.status, 413) << refused.what << ": " << reply.error().message;
    }
  }
  core::RunLoop::main().runUntil([] { return false; }, 0.1);
  EXPECT_TRUE(listener->callbacks.empty());
  EXPECT_FALSE(session.hasCompleted());

  // Without Origin, a Referer from the page does; then the page's post is taken once.
  net::HttpRequest fromReferer = *right;
  withHeader("Origin", "")(fromReferer);
  fromReferer.headers.emplace_back("Referer", redirect);
  const auto taken = sendFromWorker(fromReferer);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->statusCode, 204);
  waitForCallbacks(1);
  EXPECT_EQ(listener->callbacks,
            std::vector<std::string>{"http://graph.example.com/oauth/login_success.html#" + fragment});
  const auto second = sendFromWorker(*right);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->statusCode, 409);
  core::RunLoop::main().runUntil([] { return false; }, 0.1);
  EXPECT_EQ(listener->callbacks.size(), 1u);
}

// The callback's address stands on the browser's command line, where every program of the user can read
// it. Such a program's GET with a token in its query and no state is refused and spends nothing, so the
// browser's own return is still taken. The page with the state is served once: whoever asks for it again
// is told so and gets no state.
TEST_F(WebAuthSessionTest, AForgedGetWithATokenIsRefusedAndTheBrowsersReturnIsTaken) {
  net::WebAuthSession session("http://graph.example.com/oauth/login_success.html", 60, kFragment);
  ASSERT_TRUE(session.open("https://graph.example.com/oauth/authorize?response_type=token", listener));
  const std::string redirect = session.redirectURI();
  for (const char* query :
       {"access_token=forged", "expires_in=0&access_token=forged&state=guessed", "Access_Token=forged"}) {
    const auto forged = sendFromWorker(get(redirect + "?" + query));
    ASSERT_TRUE(forged) << query;
    EXPECT_EQ(forged->statusCode, 403) << query;
    EXPECT_FALSE(net_test::callbackPagePost(redirect, forged->bodyText(), "x")) << query;
  }
  core::RunLoop::main().runUntil([] { return false; }, 0.1);
  EXPECT_TRUE(listener->callbacks.empty());
  EXPECT_FALSE(session.hasCompleted());

  const auto page = sendFromWorker(get(redirect));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->statusCode, 200);
  pagePostsBack(redirect, page->bodyText(), "access_token=the-users-own&expires_in=3600");

  const auto again = sendFromWorker(get(redirect));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->statusCode, 409);
  EXPECT_NE(again->bodyText().find("already been opened"), std::string::npos);
  EXPECT_FALSE(net_test::callbackPagePost(redirect, again->bodyText(), "x"));
}

TEST_F(WebAuthSessionTest, TimesOutAndStops) {
  net::WebAuthSession session("http://example.com/cb", 0.2, kQuery);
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
  net::WebAuthSession session("http://example.com/cb", 0.2, kQuery);
  ASSERT_TRUE(session.open("https://example.com/authorize", listener));
  session.cancel();
  core::RunLoop::main().runUntil([] { return false; }, 0.4);
  EXPECT_EQ(listener->timeOuts, 0);

  browser->available = false;
  net::WebAuthSession noBrowser("http://example.com/cb", 60, kQuery);
  EXPECT_FALSE(noBrowser.open("https://example.com/authorize", listener));
}

}  // namespace
