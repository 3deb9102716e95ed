// The microblog's view: the OAuth 1.0 sign-in in the browser, the signed upload with its status in the
// address and the body, the XML replies' results (the duplicate code shows "Duplicated"), the status cut
// at 140, the sign-out and a sign-in afresh. The loopback fake checks every signature as a provider does.
#include "share/services/weibo.h"

#include <gtest/gtest.h>

#include <regex>

#include "foundation/service_settings.h"
#include "share/kit/account_store.h"
#include "share/kit/oauth_signing.h"
#include "share/services/share_services.h"
#include "tests/share/fakes/oauth_header.h"
#include "tests/share/oauth_view_test_support.h"

namespace {

using quilt::localizedText;
using quilt::Weibo;
using share_fakes::CannedReply;
using share_test::FakeOAuthProvider;

constexpr const char* kKey = "2730468915";
constexpr const char* kSecret = "9f2c1a2d77a15e80a3a1c0d8e06c8f57";
constexpr const char* kUploadPath = "/statuses/upload.xml";

struct WeiboView : share_test::OAuthViewScreen {
  FakeOAuthProvider provider{fake, "/oauth", kKey, kSecret};
  std::string database = freshDatabase("weibo");
  std::shared_ptr<Weibo> view;

  void SetUp() override {
    OAuthViewScreen::SetUp();
    setSetting(quilt::kWeiboAPIHostSetting, fake.baseURL());
    view = quilt::ShareView::create<Weibo>(gfx::Rect(0, 0, 320, 480), database);
    place(view);
  }
  bool signIn() {
    return tapLogin(*view->loginButton(),
                    [&] { return view->isLogined() && view->dialog() && !view->dialog()->superview(); });
  }
  const share_fakes::RecordedRequest* lastUpload() const {
    const auto uploads = fake.requestsTo("path:" + std::string(kUploadPath));
    return uploads.empty() ? nullptr : &fake.requests()[fake.requests().size() - 1];
  }
};

TEST_F(WeiboView, SignsInPostsSignsOutAndSignsInAfresh) {
  EXPECT_FALSE(view->isLogined());
  EXPECT_EQ(view->loginButton()->titleForState(ui::ControlStateNormal), localizedText("LOGIN"));
  EXPECT_EQ(view->loginButton()->frame(), gfx::Rect(100, 230, 120, 28));
  EXPECT_EQ(view->textView("caption")->text(), "Created with Quiltorama");

  ASSERT_TRUE(signIn());
  EXPECT_TRUE(provider.refused().empty());
  ASSERT_EQ(browser->opened.size(), 1u);
  EXPECT_EQ(browser->opened[0].rfind(fake.url("/oauth/authorize?oauth_token=req1tok&oauth_callback="), 0),
            0u);
  EXPECT_EQ(view->loginButton()->titleForState(ui::ControlStateNormal), localizedText("LOGOUT"));
  const quilt::AccountStore store(database);
  EXPECT_EQ(store.getFromDB(Weibo::kTable, "token", false), "acc1tok");
  EXPECT_EQ(store.getFromDB(Weibo::kTable, "secret", false), "acc1sec");
  EXPECT_EQ(store.getFromDB(Weibo::kTable, "verifier", false), "ver1");
  // The request token step names no token and no verifier; the access token step both, in the order sent.
  const auto tokenSteps = fake.requests();
  ASSERT_GE(tokenSteps.size(), 3u);
  EXPECT_TRUE(std::regex_match(
      *tokenSteps[0].header("Authorization"),
      std::regex(R"(OAuth realm="", oauth_consumer_key="2730468915", )"
                 R"(oauth_signature_method="HMAC-SHA1", oauth_signature="[^"]+", )"
                 R"(oauth_timestamp="\d+", oauth_nonce="[-0-9A-F]{36}", oauth_version="1.0")")));
  EXPECT_TRUE(std::regex_match(
      *tokenSteps[2].header("Authorization"),
      std::regex(R"(OAuth realm="", oauth_consumer_key="2730468915", oauth_token="req1tok", )"
                 R"(oauth_signature_method="HMAC-SHA1", oauth_signature="[^"]+", )"
                 R"(oauth_timestamp="\d+", oauth_nonce="[^"]+", oauth_version="1.0", )"
                 R"(oauth_verifier="ver1")")));

  fake.onPath(kUploadPath, CannedReply::text(200, "<status><id>11</id><text>ok</text></status>"));
  // While a call runs the login button sleeps with the rest of the panel.
  view->sleepView(false);
  EXPECT_FALSE(view->loginButton()->isEnabled());
  view->sleepView(true);
  EXPECT_TRUE(view->loginButton()->isEnabled());
  const std::string status = "Pieced \xe5\xb8\x83 & quilted #patchwork#";
  view->textView("caption")->setText(status);
  EXPECT_EQ(send(*view), localizedText("UPLOAD_COMPLETE"));
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  const auto* upload = lastUpload();
  ASSERT_TRUE(upload);
  EXPECT_EQ(upload->method, "POST");
  const auto query = share_fakes::decodeFormURLEncoded(upload->query);
  ASSERT_TRUE(query);
  EXPECT_EQ(*query, (share_fakes::FormFields{{"source", kKey}, {"status", status}}));
  EXPECT_TRUE(share_test::oauthSignedRequest(*upload, fake.url(kUploadPath), kKey, kSecret, "acc1sec"));
  const auto header = share_fakes::parseOAuthAuthorization(*upload->header("Authorization"));
  ASSERT_TRUE(header);
  EXPECT_EQ(*header->find("oauth_token"), "acc1tok");
  EXPECT_EQ(*header->find("oauth_verifier"), "ver1");
  const auto body = share_fakes::decodeMultipart(*upload->header("Content-Type"), upload->body);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->boundary, "Larkstone_Boundary");
  ASSERT_EQ(body->parts.size(), 3u);
  EXPECT_EQ(body->parts[0].name, "source");
  EXPECT_EQ(body->parts[0].text(), kKey);
  EXPECT_EQ(body->parts[1].name, "status");
  EXPECT_EQ(body->parts[1].text(), status);
  EXPECT_EQ(body->parts[2].name, "pic");
  EXPECT_EQ(body->parts[2].fileName, "larkstone.jpg");
  EXPECT_EQ(body->parts[2].header("Content-Type"), "image/jpeg");
  EXPECT_TRUE(share_test::isJpeg(body->parts[2].bytes));
  EXPECT_EQ(upload->header("Content-Length"), std::to_string(upload->body.size()));

  // Signing out forgets the login in memory and in the store.
  view->loginButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_FALSE(view->isLogined());
  EXPECT_EQ(view->loginButton()->titleForState(ui::ControlStateNormal), localizedText("LOGIN"));
  for (const char* key : {"token", "secret", "verifier"})
    EXPECT_FALSE(store.getFromDB(Weibo::kTable, key, false)) << key;
  // A new view finds nobody signed in.
  EXPECT_FALSE(quilt::ShareView::create<Weibo>(gfx::Rect(0, 0, 320, 480), database)->isLogined());

  // Signing in again asks for a new request token and opens the authorise page afresh.
  ASSERT_TRUE(signIn());
  EXPECT_EQ(provider.rounds(), 2);
  EXPECT_EQ(browser->opened.size(), 2u);
  EXPECT_EQ(store.getFromDB(Weibo::kTable, "token", false), "acc2tok");
  EXPECT_TRUE(provider.refused().empty());
  // The next view reads the login back.
  EXPECT_TRUE(quilt::ShareView::create<Weibo>(gfx::Rect(0, 0, 320, 480), database)->isLogined());
}

TEST_F(WeiboView, TheUploadRepliesDecideTheMark) {
  view->setToken(quilt::OAuthCredentials{"acc9tok", "acc9sec", "ver9"});
  struct Case {
    int status;
    std::string reply;
    std::string label;
  };
  const std::vector<Case> cases = {
      {200, "<status><id>11</id></status>", "UPLOAD_COMPLETE"},
      {200,
       "<hash><request>/statuses/upload.xml</request><error>40093:Error: repeated weibo text!</error></hash>",
       "Duplicated"},
      {400, "<hash><error>40093</error></hash>", "Duplicated"},
      {200, "<hash><error>40028:Error: content too long</error><id>3</id></hash>", "FAILED"},
      {200, "<hash><error>400930:close but no</error></hash>", "FAILED"},
      {200, "<status><text>no id</text></status>", "FAILED"},
      {200, "<status><id></id><text>hi</text><user><id>9</id></user></status>", "FAILED"},
      {200, "<status><id/></status>", "FAILED"},
      {200, "{\"id\": 11}", "FAILED"},
      {200, "", "FAILED"},
      {500, "<html>Internal error</html>", "FAILED"},
      // An error page is no post, whatever it holds.
      {500, "<status><id>11</id></status>", "FAILED"},
  };
  for (const Case& c : cases) {
    fake.onPath(kUploadPath, CannedReply::text(c.status, c.reply, "text/xml"));
    EXPECT_EQ(send(*view), localizedText(c.label)) << c.reply;
    // The login is kept either way.
    EXPECT_TRUE(view->isLogined());
  }
  // Only the success closed the view.
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
}

TEST_F(WeiboView, AnUploadCountsOnlyOnTheServicesAnswerOfSuccess) {
  view->setToken(quilt::OAuthCredentials{"acc9tok", "acc9sec", "ver9"});
  const CannedReply taken = CannedReply::text(
      200,
      "<status><id>11</id><created_at>Tue May 31 17:46:55 +0800 2011</created_at><text>ok</text></status>",
      "text/xml");
  const CannedReply refused =
      CannedReply::text(400, "<hash><error>40028:Error: content too long</error></hash>", "text/xml");
  expectOnlyTheSuccessPosts(*view, kUploadPath, taken, refused);
}

TEST_F(WeiboView, TrickyStatusesTravelAndAreSignedUnchanged) {
  view->setToken(quilt::OAuthCredentials{"acc9tok", "acc9sec", "ver9"});
  fake.onPath(kUploadPath, CannedReply::text(200, "<status><id>11</id></status>"));
  for (const std::string& status : share_test::trickyTexts()) {
    view->textView("caption")->setText(status);
    EXPECT_EQ(send(*view), localizedText("UPLOAD_COMPLETE")) << status;
    const auto* upload = lastUpload();
    ASSERT_TRUE(upload);
    EXPECT_EQ(share_fakes::formField(upload->formFields(), "status"), status);
    EXPECT_TRUE(share_test::oauthSignedRequest(*upload, fake.url(kUploadPath), kKey, kSecret, "acc9sec"))
        << status;
  }
}

TEST_F(WeiboView, WithoutALoginTheSendWarnsAndSendsNothing) {
  EXPECT_EQ(send(*view), "");
  EXPECT_EQ(dismissAlert(), localizedText("WARNING") + "|" + localizedText("WARNING_LOGIN_MSG"));
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(WeiboView, OfflineTheLoginSaysSoAndARefusedAccessTokenKeepsThePanelOpen) {
  share_test::setOnline(false);
  view->loginButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(dismissAlert(), "|" + localizedText("NEED_CONNECTION"));
  EXPECT_TRUE(fake.requests().empty());

  share_test::setOnline(true);
  provider.refuseAccess(true);
  tapLogin(*view->loginButton(), [&] { return fake.requestsTo("path:/oauth/access_token").size() == 1; });
  runBoth([] { return false; }, 0.5);
  EXPECT_FALSE(view->isLogined());
  ASSERT_TRUE(view->dialog());
  EXPECT_TRUE(view->dialog()->superview());  // the user may cancel it
  view->dialog()->cancel();
  host.advance(1);
  EXPECT_FALSE(view->dialog()->superview());
  EXPECT_FALSE(view->isLogined());
}

TEST_F(WeiboView, TheStatusIsCutAt140) {
  const auto caption = view->textView("caption");
  struct Case {
    std::string pasted;
    std::string kept;
  };
  const std::string chinese = "\xe5\xb8\x83";   // one unit
  const std::string clip = "\xf0\x9f\x93\x8e";  // two units
  std::string longChinese, keptChinese;
  for (int i = 0; i < 200; ++i) longChinese += chinese;
  for (int i = 0; i < 140; ++i) keptChinese += chinese;
  std::string clips, keptClips;
  for (int i = 0; i < 71; ++i) clips += clip;
  for (int i = 0; i < 70; ++i) keptClips += clip;
  const std::vector<Case> cases = {{std::string(200, 'a'), std::string(140, 'a')},
                                   {std::string(140, 'b'), std::string(140, 'b')},
                                   {longChinese, keptChinese},
                                   {"x" + clips, "x" + keptClips.substr(0, keptClips.size() - clip.size())},
                                   {clips, keptClips}};
  for (const Case& c : cases) {
    caption->setText(c.pasted);
    view->textViewDidChange(*caption);
    EXPECT_EQ(caption->text(), c.kept) << c.pasted.size();
  }
  view->clearCaptionButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(caption->text(), "");
  EXPECT_EQ(view->clearCaptionButton()->frame().origin, (gfx::Point{280, 202}));
}

// The share screen's service switch makes the view for its code (the screen gives the code no button:
// there is no system composer here).
TEST_F(WeiboView, TheShareScreensSwitchMakesTheView) {
  quilt::ShareServiceRegistry registry;
  quilt::registerShareServices(registry);
  const auto made = std::dynamic_pointer_cast<Weibo>(
      registry.make(quilt::kShareWeibo, gfx::Rect(0, 0, 320, 480), database));
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->needInitialKeyboardOpen());
}

}  // namespace
