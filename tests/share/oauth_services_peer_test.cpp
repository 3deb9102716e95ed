// The four services that sign in on their web page, each on its road through the real view against a
// standard OAuth provider (oauthlib, tests/share/oauth_provider): the token steps and the authorise page
// are the provider's (reached through the loopback fake, which hands them on unchanged, so what the view
// signed is what the provider checks), the service's own calls go to the fake and each signed one is
// checked by the provider as it arrived. The implicit grant of the social network is the provider's too.
#include <gtest/gtest.h>
#include <strings.h>

#include <map>
#include <thread>

#include "foundation/service_settings.h"
#include "platform/net/http_client.h"
#include "share/kit/reply_parsing.h"
#include "share/kit/url_encoding.h"
#include "share/services/egloos.h"
#include "share/services/renren.h"
#include "share/services/tumblr2.h"
#include "share/services/weibo.h"
#include "tests/share/oauth_provider_client.h"
#include "tests/share/oauth_view_test_support.h"

namespace {

using quilt::localizedText;
using share_fakes::CannedReply;
using share_fakes::RecordedRequest;
using share_test::OAuthProvider;

// The request as it reached the fake, sent on to the provider at `path` (its own path unless given) with
// the same method, header fields (the Host field too, so the provider reads the address the view signed)
// and body; the provider's answer comes back as the fake's.
CannedReply handOn(const OAuthProvider& provider, const RecordedRequest& request,
                   const std::string& path = "") {
  net::HttpRequest forwarded;
  forwarded.method = request.method;
  forwarded.url = provider.url +
                  (path.empty() ? request.target : path + (request.query.empty() ? "" : "?" + request.query));
  forwarded.headers = request.headers;
  forwarded.body = request.body;
  forwarded.followRedirects = false;
  net::HttpResult reply = tl::unexpected(net::HttpError{});
  // The HTTP client keeps off the main thread, which serves the fake; the provider needs neither.
  std::thread([&] { reply = net::sendSynchronousRequest(forwarded); }).join();
  if (!reply) return CannedReply::text(502, "the provider did not answer");
  CannedReply answer =
      CannedReply::text(static_cast<int>(reply->statusCode), reply->bodyText(),
                        net::findHeader(reply->headers, "Content-Type").value_or("text/plain"));
  if (const auto location = net::findHeader(reply->headers, "Location"))
    answer.headers.emplace_back("Location", *location);
  return answer;
}

// The same request with its multipart text fields as the URL-encoded form a provider signs: the photo blog
// signs the caption and the type of its multipart post with the OAuth entries.
RecordedRequest withSignedFormFields(RecordedRequest request, const share_fakes::FormFields& fields) {
  std::string form;
  for (const auto& [name, value] : fields)
    form +=
        (form.empty() ? "" : "&") + quilt::encodeOAuthString(name) + "=" + quilt::encodeOAuthString(value);
  request.body.assign(form.begin(), form.end());
  for (auto& [name, value] : request.headers)
    if (strcasecmp(name.c_str(), "Content-Type") == 0) value = "application/x-www-form-urlencoded";
  return request;
}

struct ProviderRoads : share_test::OAuthViewScreen {
  OAuthProvider provider;

  void SetUp() override {
    const int started = provider.start();
    if (started == share_test::kProviderSkipped) GTEST_SKIP() << "oauthlib is not installed";
    ASSERT_EQ(started, 0);
    OAuthViewScreen::SetUp();
  }
  // The provider's token steps and authorise page, reached at the fake under `prefix`.
  void handOnTokenSteps(const std::string& prefix) {
    for (const char* step : {"/request_token", "/authorize", "/access_token"})
      fake.onPath(prefix + step, [this, step](const RecordedRequest& request) {
        return handOn(provider, request, std::string("/oauth") + step);
      });
  }
  std::string signedURL(const RecordedRequest& request) const { return fake.url(request.target); }
  // The requests to the path since the last look, each checked by the provider as a call with the access
  // token (once: a second look would be a replay, which the provider refuses).
  void expectAllSigned(const std::string& path) {
    const auto calls = fake.requestsTo("path:" + path);
    size_t& checked = checked_[path];
    ASSERT_GT(calls.size(), checked) << path;
    for (; checked < calls.size(); ++checked) {
      const auto verdict = provider.verifyResource(calls[checked], signedURL(calls[checked]));
      EXPECT_TRUE(verdict.valid) << path << ": " << verdict.reason;
    }
  }
  std::map<std::string, size_t> checked_;
  // Every awkward text on the first road, one on the road after signing in again.
  static std::vector<std::string> texts(int round) {
    const auto& all = share_test::trickyTexts();
    return round == 0 ? all : std::vector<std::string>{all.back()};
  }
  // Taps the login button until the view is signed in and its panel has gone.
  template <class View>
  bool signIn(const std::shared_ptr<View>& view) {
    return tapLogin(*view->loginButton(), [&] {
      return view->isLogined() && view->dialog() && !view->dialog()->superview() &&
             !(view->progressHUD() && view->progressHUD()->taskInProgress());
    });
  }
};

TEST_F(ProviderRoads, WeiboSignsInPostsTrickyStatusesSignsOutAndInAgain) {
  provider.addClient("2730468915", "9f2c1a2d77a15e80a3a1c0d8e06c8f57");
  setSetting(quilt::kWeiboAPIHostSetting, fake.baseURL());
  handOnTokenSteps("/oauth");
  fake.onPath("/statuses/upload.xml", CannedReply::text(200, "<status><id>5</id></status>"));
  const auto view =
      quilt::ShareView::create<quilt::Weibo>(gfx::Rect(0, 0, 320, 480), freshDatabase("weibo-peer"));
  place(view);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(signIn(view)) << round;
    for (const std::string& status : texts(round)) {
      view->textView("caption")->setText(status);
      EXPECT_EQ(send(*view), localizedText("UPLOAD_COMPLETE")) << status;
    }
    expectAllSigned("/statuses/upload.xml");
    view->loginButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_FALSE(view->isLogined());
  }
  EXPECT_EQ(browser->opened.size(), 2u);
}

TEST_F(ProviderRoads, TumblrSignsInListsBlogsPostsAndSignsInAgain) {
  provider.addClient("Vt7Lm2QxRb9Nw4KpZs6Hc1YdJf8Ge3Ua5Tk0Wn2Xr7Bq4Mz9Pe",
                     "Hq3Zs8Wk1Lr6Tc0Nb5Vx9Pm2Jd7Fy4Gu8Ea3Ko1Ri6Sw5Dn0Yh");
  setSetting(quilt::kTumblrWebHostSetting, fake.baseURL());
  setSetting(quilt::kTumblrAPIHostSetting, fake.baseURL());
  handOnTokenSteps("/oauth");
  fake.onPath(
      "/v2/user/info",
      CannedReply::text(200, R"({"meta":{"status":200},"response":{"user":{"blogs":[{"name":"quilts"}]}}})",
                        "application/json"));
  fake.onPath("/v2/blog/quilts.tumblr.com/post", CannedReply::text(201, R"({"meta":{"status":201}})"));
  const auto view =
      quilt::ShareView::create<quilt::Tumblr2>(gfx::Rect(0, 0, 320, 480), freshDatabase("tumblr-peer"));
  place(view);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(signIn(view)) << round;
    EXPECT_EQ(view->blog(), "quilts.tumblr.com");
    for (const std::string& caption : texts(round)) {
      view->textView("caption")->setText(caption);
      EXPECT_EQ(send(*view), localizedText("UPLOAD_COMPLETE")) << caption;
      const RecordedRequest post = fake.requests().back();
      // The service signs the post's caption and type with the OAuth entries (a standard provider reads
      // no fields from a multipart body): read as the form the service signs, the provider takes it.
      const auto verdict = provider.verifyResource(
          withSignedFormFields(post, {{"type", "photo"}, {"caption", caption}}), signedURL(post));
      EXPECT_TRUE(verdict.valid) << caption << ": " << verdict.reason;
    }
    expectAllSigned("/v2/user/info");
    view->loginButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  }
}

TEST_F(ProviderRoads, EgloosSignsInPicksACategoryPostsAndSignsInAgain) {
  provider.addClient("2c9e71b05a3f8d64e0b2c7a19f5d3e08b6a4c2e71", "e82b6d0f47a1c9355f0e8b2d716ca94b");
  // The service's token steps lie at the root of its API host: the host is the fake under "/oauth".
  setSetting(quilt::kEgloosAPIHostSetting, fake.url("/oauth"));
  handOnTokenSteps("/oauth");
  fake.onPath("/oauth/blog.xml", CannedReply::text(200, "<blog><domain>quilts</domain></blog>"));
  fake.onPath(
      "/oauth/quilts/category.xml",
      CannedReply::text(200,
                        "<category><item><category_no>4</category_no><category_name>Patchwork &amp; more"
                        "</category_name></item></category>"));
  fake.onPath("/oauth/quilts/attach.xml", CannedReply::text(200,
                                                            "<attach><file_url>http://pds.example.com/q.jpg"
                                                            "</file_url></attach>"));
  fake.onPath("/oauth/quilts/post.xml",
              CannedReply::text(200, "<post><post_url>http://x/1</post_url></post>"));
  const auto view =
      quilt::ShareView::create<quilt::Egloos>(gfx::Rect(0, 0, 320, 480), freshDatabase("egloos-peer"));
  place(view);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(signIn(view)) << round;
    ASSERT_TRUE(tapAndAwaitOverlay(*view, *view->rowButton("category")));
    ASSERT_TRUE(view->picker());
    tapRow(*view, 0);
    for (const std::string& text : texts(round)) {
      view->textField("title")->setText(text);
      view->textView("description")->setText(text + "\nsecond line");
      view->textField("tags")->setText(text);
      EXPECT_EQ(send(*view), localizedText("UPLOAD_COMPLETE")) << text;
      EXPECT_EQ(share_fakes::formField(fake.requests().back().formFields(), "category_no"), "4");
    }
    for (const char* path : {"/oauth/blog.xml", "/oauth/quilts/attach.xml", "/oauth/quilts/post.xml"})
      expectAllSigned(path);
    view->loginButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_FALSE(view->isLogined());
  }
}

TEST_F(ProviderRoads, RenRenTakesTheImplicitGrantAndPostsWithItsSessionKey) {
  provider.addClient("e4a07c5b19f63d82b7c0e5a14f9d2b36", "0f5d8a2c61e94b73a8d2c05e9b17f4a6");
  setSetting(quilt::kRenRenAuthHostSetting, fake.baseURL());
  setSetting(quilt::kRenRenAPIHostSetting, fake.baseURL());
  fake.onPath("/oauth/authorize", [this](const RecordedRequest& request) {
    return handOn(provider, request, "/oauth2/authorize");
  });
  fake.onPath("/restserver.do", CannedReply::text(200, R"({"pid":1})"));
  const auto view =
      quilt::ShareView::create<quilt::RenRen>(gfx::Rect(0, 0, 320, 480), freshDatabase("renren-peer"));
  place(view);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(tapLogin(*view->loginButton(), [&] { return view->isLogined() && !view->dialog(); }))
        << round;
    // The provider's tokens hold no "|": the whole token is the session key.
    ASSERT_TRUE(view->oauthToken());
    EXPECT_TRUE(provider.issuedBearerToken(*view->oauthToken()));
    EXPECT_EQ(send(*view), localizedText("UPLOAD_COMPLETE"));
    const auto body = share_fakes::decodeMultipart(*fake.requests().back().header("Content-Type"),
                                                   fake.requests().back().body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->parts[5].text(), *view->oauthToken());
    view->loginButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_FALSE(view->isLogined());
  }
}

}  // namespace
