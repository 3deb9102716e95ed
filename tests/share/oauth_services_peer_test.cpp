// The four services that sign in on their web page, each on its road through the real view against a
// standard OAuth provider (oauthlib, tests/share/oauth_provider): the token steps and the authorise page
// are the provider's (reached through the loopback fake, which hands them on unchanged, so what the view
// signed is what the provider checks), the service's own calls go to the fake and each signed one is
// checked by the provider as it arrived. The implicit grant of the social network is the provider's too.
#include <gtest/gtest.h>

#include "foundation/service_settings.h"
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

TEST_F(ProviderRoads, WeiboSignsInPostsTrickyStatusesSignsOutAndInAgain) {
  serveWeibo();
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
  serveTumblr();
  const auto view =
      quilt::ShareView::create<quilt::Tumblr2>(gfx::Rect(0, 0, 320, 480), freshDatabase("tumblr-peer"));
  place(view);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(signIn(view)) << round;
    EXPECT_EQ(view->blog(), "quilts.tumblr.com");
    for (const std::string& caption : texts(round)) {
      view->textView("caption")->setText(caption);
      EXPECT_EQ(send(*view), localizedText("UPLOAD_COMPLETE")) << caption;
      const auto verdict = verifyTumblrPost(fake.requests().back(), caption);
      EXPECT_TRUE(verdict.valid) << caption << ": " << verdict.reason;
    }
    expectAllSigned("/v2/user/info");
    view->loginButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  }
}

TEST_F(ProviderRoads, EgloosSignsInPicksACategoryPostsAndSignsInAgain) {
  serveEgloos();
  // The access token ends as awkwardly as its secret: every call, the post too, writes it escaped once.
  provider.endAccessTokensWith(share_test::kAwkwardSecretEnding);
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
  // The service answers in XML, as it does when the call names no format.
  fake.onPath(
      "/restserver.do",
      CannedReply::text(200, "<photos_upload_response><pid>1</pid></photos_upload_response>", "text/xml"));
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
