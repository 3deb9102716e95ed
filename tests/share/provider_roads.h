// The OAuth service views on their roads against the standard OAuth provider (oauthlib,
// tests/share/oauth_provider): the provider's token steps and authorise pages reached through the loopback
// fake, which hands them on unchanged (so what the view signed is what the provider checks), and the
// service's own calls checked by the provider as they arrived.
#pragma once

#include <strings.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/service_settings.h"
#include "share/kit/url_encoding.h"
#include "tests/share/oauth_provider_client.h"
#include "tests/share/oauth_view_test_support.h"

namespace share_test {

// The same request with its multipart text fields as the URL-encoded form a provider signs: the photo blog
// signs the caption and the type of its multipart post with the OAuth entries.
inline share_fakes::RecordedRequest withSignedFormFields(share_fakes::RecordedRequest request,
                                                         const share_fakes::FormFields& fields) {
  std::string form;
  for (const auto& [name, value] : fields)
    form +=
        (form.empty() ? "" : "&") + quilt::encodeOAuthString(name) + "=" + quilt::encodeOAuthString(value);
  request.body.assign(form.begin(), form.end());
  for (auto& [name, value] : request.headers)
    if (strcasecmp(name.c_str(), "Content-Type") == 0) value = "application/x-www-form-urlencoded";
  return request;
}

struct ProviderRoads : OAuthViewScreen {
  OAuthProvider provider;

  void SetUp() override {
    const int started = provider.start();
    if (started == kProviderSkipped) GTEST_SKIP() << "oauthlib is not installed";
    ASSERT_EQ(started, 0);
    // Every road signs with token secrets that only a client decoding the replies once signs right.
    provider.endSecretsWith(kAwkwardSecretEnding);
    OAuthViewScreen::SetUp();
  }
  // The provider's token steps and authorise page, reached at the fake under `prefix`.
  void handOnTokenSteps(const std::string& prefix) {
    for (const char* step : {"/request_token", "/authorize", "/access_token"})
      fake.onPath(prefix + step, [this, step](const share_fakes::RecordedRequest& request) {
        return handOn(provider, request, std::string("/oauth") + step);
      });
  }
  std::string signedURL(const share_fakes::RecordedRequest& request) const {
    return fake.url(request.target);
  }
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

  // Each service that signs in on its web page, as its roads meet it: its consumer known to the provider,
  // its hosts at the fake, its token steps handed on under "/oauth" and its own calls answered.
  void serveWeibo() {
    provider.addClient("2730468915", "9f2c1a2d77a15e80a3a1c0d8e06c8f57");
    setSetting(quilt::kWeiboAPIHostSetting, fake.baseURL());
    handOnTokenSteps("/oauth");
    fake.onPath("/statuses/upload.xml", share_fakes::CannedReply::text(200, "<status><id>5</id></status>"));
  }
  // The user's one blog is "quilts".
  void serveTumblr() {
    provider.addClient("Vt7Lm2QxRb9Nw4KpZs6Hc1YdJf8Ge3Ua5Tk0Wn2Xr7Bq4Mz9Pe",
                       "Hq3Zs8Wk1Lr6Tc0Nb5Vx9Pm2Jd7Fy4Gu8Ea3Ko1Ri6Sw5Dn0Yh");
    setSetting(quilt::kTumblrWebHostSetting, fake.baseURL());
    setSetting(quilt::kTumblrAPIHostSetting, fake.baseURL());
    handOnTokenSteps("/oauth");
    fake.onPath("/v2/user/info",
                share_fakes::CannedReply::text(
                    200, R"({"meta":{"status":200},"response":{"user":{"blogs":[{"name":"quilts"}]}}})",
                    "application/json"));
    fake.onPath("/v2/blog/quilts.tumblr.com/post",
                share_fakes::CannedReply::text(201, R"({"meta":{"status":201}})"));
  }
  // The service's token steps lie at the root of its API host: the host is the fake under "/oauth". The
  // blog "quilts" has one category, number 4.
  void serveEgloos() {
    provider.addClient("2c9e71b05a3f8d64e0b2c7a19f5d3e08b6a4c2e71", "e82b6d0f47a1c9355f0e8b2d716ca94b");
    setSetting(quilt::kEgloosAPIHostSetting, fake.url("/oauth"));
    handOnTokenSteps("/oauth");
    fake.onPath("/oauth/blog.xml",
                share_fakes::CannedReply::text(200, "<blog><domain>quilts</domain></blog>"));
    fake.onPath("/oauth/quilts/category.xml",
                share_fakes::CannedReply::text(
                    200,
                    "<category><item><category_no>4</category_no><category_name>Patchwork &amp; more"
                    "</category_name></item></category>"));
    fake.onPath("/oauth/quilts/attach.xml",
                share_fakes::CannedReply::text(
                    200, "<attach><file_url>http://pds.example.com/q.jpg</file_url></attach>"));
    fake.onPath("/oauth/quilts/post.xml",
                share_fakes::CannedReply::text(200, "<post><post_url>http://x/1</post_url></post>"));
  }
  // The photo blog's post as the provider reads it: the service signs the post's caption and type with the
  // OAuth entries (a standard provider reads no fields from a multipart body), so it is checked as the
  // form the service signs.
  OAuthProvider::Verdict verifyTumblrPost(const share_fakes::RecordedRequest& post,
                                          const std::string& caption);
  // Every awkward text on the first road, one on the road after signing in again.
  static std::vector<std::string> texts(int round) {
    const auto& all = trickyTexts();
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

inline OAuthProvider::Verdict ProviderRoads::verifyTumblrPost(const share_fakes::RecordedRequest& post,
                                                              const std::string& caption) {
  return provider.verifyResource(withSignedFormFields(post, {{"type", "photo"}, {"caption", caption}}),
                                 signedURL(post));
}

}  // namespace share_test
