// Logins an earlier version stored, against the standard OAuth provider (oauthlib,
// tests/share/oauth_provider): that version kept the access token and its secret as the provider's form reply
// spelled them, where a sign-in now keeps them decoded. Each service that keeps an OAuth 1.0 login signs in
// once, its rows are written back as the earlier version wrote them from the same reply, and a view opened on
// that store posts with calls the provider takes.
#include <gtest/gtest.h>

#include <mutex>

#include "share/kit/account_store.h"
#include "share/kit/reply_parsing.h"
#include "share/services/egloos.h"
#include "share/services/tumblr2.h"
#include "share/services/weibo.h"
#include "share/signin/spelled_tokens.h"
#include "tests/share/provider_roads.h"

namespace {

using quilt::localizedText;
using share_fakes::CannedReply;
using share_fakes::RecordedRequest;

constexpr const char* kText = "1+1 = 2 & more";

struct EarlierLogins : share_test::ProviderRoads {
  std::mutex mutex;
  std::string accessReply;  // the last access token reply, as the provider spelled it

  void SetUp() override {
    ProviderRoads::SetUp();
    if (IsSkipped()) return;
    // Token and secret both spelled with escapes and "+" in the reply.
    provider.endAccessTokensWith(share_test::kAwkwardSecretEnding);
  }
  // The access token's reply (of the token steps handed on under "/oauth") kept as it came.
  void keepTheAccessReply() {
    fake.onPath("/oauth/access_token", [this](const RecordedRequest& request) {
      CannedReply reply = share_test::handOn(provider, request, "/oauth/access_token");
      const std::lock_guard lock(mutex);
      accessReply.assign(reply.body.begin(), reply.body.end());
      return reply;
    });
  }
  // The login rows as the earlier version wrote them: the reply's pairs as it read them (split, not
  // decoded), stored as they stood, and no mark of their form. Its verifier row was the same as now.
  void storeAsTheEarlierVersion(const std::string& database, const std::string& table) {
    quilt::ReplyFields spelled;
    {
      const std::lock_guard lock(mutex);
      spelled = quilt::parseAmpersandQuery(accessReply);
    }
    ASSERT_NE(spelled["oauth_token"].find('%'), std::string::npos) << "the reply escapes the token";
    ASSERT_NE(spelled["oauth_token_secret"].find('+'), std::string::npos) << "the reply writes a blank as +";
    const quilt::AccountStore store(database);
    ASSERT_TRUE(store.setToDB(table, "token", spelled["oauth_token"], false));
    ASSERT_TRUE(store.setToDB(table, "secret", spelled["oauth_token_secret"], false));
    ASSERT_TRUE(store.setToDB(table, quilt::kTokenFormKey, std::nullopt, false));
  }
  // Signs in on one view, writes the login back as the earlier version stored it, and answers a view of
  // the service opened on that store.
  template <class View>
  std::shared_ptr<View> viewOnTheEarlierStore(const std::string& name, const char* table) {
    const std::string database = freshDatabase(name);
    const auto first = quilt::ShareView::create<View>(gfx::Rect(0, 0, 320, 480), database);
    place(first);
    EXPECT_TRUE(signIn(first));
    first->removeFromSuperview();
    storeAsTheEarlierVersion(database, table);
    const auto view = quilt::ShareView::create<View>(gfx::Rect(0, 0, 320, 480), database);
    place(view);
    EXPECT_TRUE(view->isLogined());
    // Read once as spelled, then kept as issued.
    EXPECT_EQ(quilt::AccountStore(database).getFromDB(table, quilt::kTokenFormKey, false),
              quilt::kTokenFormIssued);
    return view;
  }
};

TEST_F(EarlierLogins, WeiboPostsWithTheStoredLogin) {
  serveWeibo();
  keepTheAccessReply();
  const auto view = viewOnTheEarlierStore<quilt::Weibo>("weibo-earlier", quilt::Weibo::kTable);
  view->textView("caption")->setText(kText);
  EXPECT_EQ(send(*view), localizedText("UPLOAD_COMPLETE"));
  expectAllSigned("/statuses/upload.xml");
}

TEST_F(EarlierLogins, TumblrPostsWithTheStoredLogin) {
  serveTumblr();
  keepTheAccessReply();
  const auto view = viewOnTheEarlierStore<quilt::Tumblr2>("tumblr-earlier", quilt::Tumblr2::kTable);
  view->textView("caption")->setText(kText);
  EXPECT_EQ(send(*view), localizedText("UPLOAD_COMPLETE"));
  const auto verdict = verifyTumblrPost(fake.requests().back(), kText);
  EXPECT_TRUE(verdict.valid) << verdict.reason;
}

TEST_F(EarlierLogins, EgloosPostsWithTheStoredLogin) {
  serveEgloos();
  keepTheAccessReply();
  const auto view = viewOnTheEarlierStore<quilt::Egloos>("egloos-earlier", quilt::Egloos::kTable);
  view->textField("title")->setText(kText);
  EXPECT_EQ(send(*view), localizedText("UPLOAD_COMPLETE"));
  for (const char* path : {"/oauth/blog.xml", "/oauth/quilts/attach.xml", "/oauth/quilts/post.xml"})
    expectAllSigned(path);
}

}  // namespace
