// The four services that sign in on their web page, each on its road through the real view against a
// standard OAuth provider (oauthlib, tests/share/oauth_provider): the token steps and the authorise page
// are the provider's (reached through the loopback fake, which hands them on unchanged, so what the view
// signed is what the provider checks), the service's own calls go to the fake and each signed one is
// checked by the provider as it arrived. The implicit grant of the social network is the provider's too.
#include <gtest/gtest.h>
#include <strings.h>

#include "foundation/service_settings.h"
#include "share/kit/reply_parsing.h"
#include "share/kit/url_encoding.h"
#include "share/services/egloos.h"
#include "share/services/renren.h"
#include "share/services/tumblr2.h"
#include "share/services/weibo.h"
#include "tests/share/provider_roads.h"

namespace {

using quilt::localizedText;
using share_fakes::CannedReply;
using share_fakes::RecordedRequest;
using share_test::handOn;
using share_test::ProviderRoads;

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
