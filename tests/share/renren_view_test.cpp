// The social network's view: the implicit grant in the browser through the loopback callback (the token's
// middle piece is the session key), the MD5-signed REST upload with its fields in order, the replies'
// results, the caption cut at 140, the sign-out and a sign-in afresh.
#include "share/services/renren.h"

#include <gtest/gtest.h>

#include <regex>

#include "foundation/service_settings.h"
#include "share/kit/account_store.h"
#include "share/kit/reply_parsing.h"
#include "share/kit/web_request.h"
#include "share/services/share_services.h"
#include "tests/share/oauth_view_test_support.h"

namespace {

using quilt::localizedText;
using quilt::RenRen;
using share_fakes::CannedReply;

constexpr const char* kAPIKey = "e4a07c5b19f63d82b7c0e5a14f9d2b36";
constexpr const char* kSecretKey = "0f5d8a2c61e94b73a8d2c05e9b17f4a6";

struct RenRenView : share_test::OAuthViewScreen {
  std::string database = freshDatabase("renren");
  std::shared_ptr<RenRen> view;
  int grants = 0;
  std::string grantedToken;  // as the next grant sends it, already escaped

  void SetUp() override {
    OAuthViewScreen::SetUp();
    setSetting(quilt::kRenRenAuthHostSetting, fake.baseURL());
    setSetting(quilt::kRenRenAPIHostSetting, fake.baseURL());
    // The authorise page grants at once: back to the redirect address with the token in the fragment.
    fake.onPath("/oauth/authorize", [this](const share_fakes::RecordedRequest& request) {
      ++grants;
      const auto query = quilt::parseAmpersandQuery(request.query);
      CannedReply redirect = CannedReply::text(302, "");
      redirect.headers.emplace_back("Location", query.at("redirect_uri") + "#access_token=" + grantedToken +
                                                    "&expires_in=2592000&scope=photo_upload");
      return redirect;
    });
    view = quilt::ShareView::create<RenRen>(gfx::Rect(0, 0, 320, 480), database);
    place(view);
  }
  bool signIn(const std::string& token) {
    grantedToken = token;
    return tapLogin(*view->loginButton(), [&] { return view->isLogined() && view->dialog() == nullptr; });
  }
};

TEST_F(RenRenView, SignsInPostsSignsOutAndSignsInAfresh) {
  EXPECT_EQ(view->loginButton()->titleForState(ui::ControlStateNormal), localizedText("LOGIN"));
  ASSERT_TRUE(signIn("195%7C6.5f2c0d.2592000.1300000000-4242%7C2592000"));
  EXPECT_EQ(view->oauthToken(), "6.5f2c0d.2592000.1300000000-4242");
  EXPECT_EQ(view->loginButton()->titleForState(ui::ControlStateNormal), localizedText("LOGOUT"));
  const quilt::AccountStore store(database);
  EXPECT_EQ(store.getFromDB(RenRen::kTable, "token", false), "6.5f2c0d.2592000.1300000000-4242");
  ASSERT_EQ(browser->opened.size(), 1u);
  const std::string opened = browser->opened[0];
  const std::string prefix = fake.url("/oauth/authorize") + "?client_id=" + kAPIKey +
                             "&response_type=token&redirect_uri=http://127.0.0.1:";
  EXPECT_EQ(opened.rfind(prefix, 0), 0u) << opened;
  // The redirect address is the loopback one the panel listens on, written as it is.
  EXPECT_TRUE(std::regex_match(opened.substr(prefix.size()),
                               std::regex(R"(\d+/[A-Za-z0-9_-]+&display=touch&scope=photo_upload)")))
      << opened;

  fake.onPath("/restserver.do",
              CannedReply::text(200, R"({"pid":7261,"aid":0,"src":"http://x/p.jpg"})", "application/json"));
  const std::string caption = "Pieced & quilted = \xe5\xb8\x83";
  view->textView("caption")->setText(caption);
  EXPECT_EQ(send(*view), localizedText("UPLOAD_COMPLETE"));
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  const auto uploads = fake.requestsTo("path:/restserver.do");
  ASSERT_EQ(uploads.size(), 1u);
  const auto& upload = uploads[0];
  EXPECT_EQ(upload.method, "POST");
  EXPECT_FALSE(upload.header("Authorization"));
  const auto body = share_fakes::decodeMultipart(*upload.header("Content-Type"), upload.body);
  ASSERT_TRUE(body);
  ASSERT_EQ(body->parts.size(), 9u);
  const std::vector<std::string> names = {"api_key",     "method", "call_id", "v",     "sig",
                                          "session_key", "aid",    "caption", "upload"};
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(body->parts[i].name, names[i]);
  const std::string callId = body->parts[2].text();
  EXPECT_EQ(body->parts[0].text(), kAPIKey);
  EXPECT_EQ(body->parts[1].text(), "photos.upload");
  EXPECT_EQ(body->parts[3].text(), "1.0");
  EXPECT_EQ(body->parts[5].text(), "6.5f2c0d.2592000.1300000000-4242");
  EXPECT_EQ(body->parts[6].text(), "0");
  EXPECT_EQ(body->parts[7].text(), caption);
  // The service's own check: the sorted parameters without separators, the secret key at the end.
  EXPECT_EQ(body->parts[4].text(),
            quilt::md5HexString(
                "aid=0api_key=" + std::string(kAPIKey) + "call_id=" + callId + "caption=" + caption +
                "method=photos.uploadsession_key=6.5f2c0d.2592000.1300000000-4242v=1.0" + kSecretKey));
  EXPECT_EQ(body->parts[8].fileName, "larkstone.jpg");
  EXPECT_EQ(body->parts[8].header("Content-Type"), "image/jpeg");
  EXPECT_TRUE(share_test::isJpeg(body->parts[8].bytes));

  view->loginButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_FALSE(view->isLogined());
  EXPECT_FALSE(store.getFromDB(RenRen::kTable, "token", false));
  EXPECT_FALSE(quilt::ShareView::create<RenRen>(gfx::Rect(0, 0, 320, 480), database)->isLogined());

  ASSERT_TRUE(signIn("195%7Csecond-session%7C2592000"));
  EXPECT_EQ(grants, 2);
  EXPECT_EQ(browser->opened.size(), 2u);
  EXPECT_EQ(quilt::ShareView::create<RenRen>(gfx::Rect(0, 0, 320, 480), database)->oauthToken(),
            "second-session");
}

// A sign-in the account store cannot keep (its folder is gone) holds for now, and one alert says it was not
// saved; a store that keeps it says nothing.
TEST_F(RenRenView, ASignInTheStoreCannotKeepHoldsAndOneAlertSaysSo) {
  struct Case {
    const char* name;
    std::string database;
    std::string alert;
  };
  const Case cases[] = {
      {"a store that keeps it", database, ""},
      {"a store that cannot", share_test::scratchRoot() + "/no-such-folder/renren.sqlite",
       localizedText("WARNING") + "|" + localizedText("ERROR_LOGIN_NOT_SAVED_MSG")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->removeFromSuperview();
    view = quilt::ShareView::create<RenRen>(gfx::Rect(0, 0, 320, 480), c.database);
    place(view);
    ASSERT_TRUE(signIn("195%7Cthis-session%7C2592000"));
    EXPECT_EQ(view->oauthToken(), "this-session");
    host.runPending();
    EXPECT_EQ(dismissAlert(), c.alert);
    EXPECT_EQ(dismissAlert(), "");  // one alert only
    EXPECT_EQ(quilt::AccountStore(c.database).getFromDB(RenRen::kTable, "token", false),
              c.alert.empty() ? std::optional<std::string>("this-session") : std::nullopt);
    view->loginButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);  // signs out
  }
}

// The service's answer to the upload as it writes it: XML when the call names no format (as this one does),
// JSON when asked for it.
constexpr const char* kXmlUploaded =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<photos_upload_response xmlns=\"http://api.example/1.0/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "  <pid>7261</pid>\n  <aid>0</aid>\n  <src>http://x/p.jpg</src>\n  <caption>my stupid cat</caption>\n"
    "</photos_upload_response>\n";
constexpr const char* kXmlRefused =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<error_response xmlns=\"http://api.example/1.0/\">\n"
    "  <error_code>10600</error_code>\n  <error_msg>caption refused: my stupid cat</error_msg>\n"
    "  <request_args><arg><key>pid</key><value>1</value></arg></request_args>\n"
    "</error_response>\n";

TEST_F(RenRenView, OnlyThePhotoIdOfTheServicesAnswerIsASuccess) {
  view->setToken(std::string("sess"));
  struct Case {
    int status;
    std::string reply;
    std::string label;
  };
  const std::vector<Case> cases = {
      {201, R"({"pid":7261})", "UPLOAD_COMPLETE"},
      {200, R"({"pid":"7261","aid":0})", "UPLOAD_COMPLETE"},
      {200, kXmlUploaded, "UPLOAD_COMPLETE"},
      {200, "<photos_upload_response><pid>1</pid></photos_upload_response>", "UPLOAD_COMPLETE"},
      // The service's refusal in either form, also where it echoes the caption or the call's arguments.
      {200, kXmlRefused, "FAILED"},
      {200, R"({"error_code":10600,"error_msg":"caption refused: my stupid cat"})", "FAILED"},
      {200, R"({"error_code":10600,"pid":1})", "FAILED"},
      {200, "<photos_upload_response><pid>1</pid><error_code>1</error_code></photos_upload_response>",
       "FAILED"},
      // An answer without a photo id, or with an empty one.
      {200, "<photos_upload_response><pid>  </pid><aid>0</aid></photos_upload_response>", "FAILED"},
      {200, "<photos_upload_response><aid>0</aid><photo><pid>1</pid></photo></photos_upload_response>",
       "FAILED"},
      {200, "<users_getInfo_response><pid>1</pid></users_getInfo_response>", "FAILED"},
      {200, "<photos_upload_response><pid>1</pid>", "FAILED"},  // cut short
      // A reply that merely holds the letters is no photo: a reply that is neither form, a photo id
      // without a value.
      {200, R"({"aid":0,"caption":"pid"})", "FAILED"},
      {200, R"({"pid":""})", "FAILED"},
      {200, R"({"pid":null})", "FAILED"},
      {200, R"([{"pid":1}])", "FAILED"},
      // An error page is no upload, whatever it mentions.
      {500, "error near pid", "FAILED"},
      {403, R"({"error_code":450,"error_msg":"session key invalid","request_args":[{"pid":0}]})", "FAILED"},
      {200, R"({"error_code":202,"error_msg":"session expired"})", "FAILED"},
      {200, "", "FAILED"},
      {200, "\xff\xfe pid", "FAILED"},
      {200, "PID in capitals", "FAILED"},
  };
  for (const Case& c : cases) {
    fake.onPath("/restserver.do", CannedReply::text(c.status, c.reply));
    EXPECT_EQ(send(*view), localizedText(c.label)) << c.reply;
    EXPECT_TRUE(view->isLogined());
  }
}

TEST_F(RenRenView, AnUploadCountsOnlyOnTheServicesAnswerOfSuccess) {
  view->setToken(std::string("sess"));
  for (const bool xml : {true, false}) {
    SCOPED_TRACE(xml ? "XML" : "JSON");
    recorder->results.clear();
    const CannedReply uploaded =
        xml ? CannedReply::text(200, kXmlUploaded, "text/xml")
            : CannedReply::text(200, R"({"pid":7261,"aid":0,"src":"http://x/p.jpg"})", "application/json");
    const CannedReply refused =
        xml ? CannedReply::text(200, kXmlRefused, "text/xml")
            : CannedReply::text(200, R"({"error_code":202,"error_msg":"session expired"})",
                                "application/json");
    expectOnlyTheSuccessPosts(*view, "/restserver.do", uploaded, refused);
  }
}

// A token may end in "=" (Base64 padding), unescaped in the fragment: it is read whole.
TEST_F(RenRenView, ATokenEndingInEqualsSignsIn) {
  ASSERT_TRUE(signIn("abc=="));
  EXPECT_EQ(view->oauthToken(), "abc==");
  view->loginButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);  // signs out
  ASSERT_FALSE(view->isLogined());
  ASSERT_TRUE(signIn("195%7C6.5f2c0d==%7C2592000"));
  EXPECT_EQ(view->oauthToken(), "6.5f2c0d==");
}

TEST(RenRenSessionKey, TheMiddlePieceOfTheDecodedToken) {
  struct Case {
    std::string token;
    std::optional<std::string> key;
  };
  const std::vector<Case> cases = {
      {"195%7C6.abc%7C2592000", "6.abc"},
      {"a|b|c", "b"},
      {"a|b", "b"},
      {"a|b|c|d", "b"},
      {"whole-token", "whole-token"},  // a token without "|" is the key itself
      {"a||c", std::nullopt},
      {"a%7", std::nullopt},
      {"%zz|b", std::nullopt},
      {"", std::nullopt},
      {"%E5%B8%83|%E5%B8%83|x", "\xe5\xb8\x83"},
  };
  for (const Case& c : cases) EXPECT_EQ(quilt::renrenSessionKey(c.token), c.key) << c.token;
}

TEST(RenRenSignature, TheSortedParametersWithTheSecretAtTheEnd) {
  EXPECT_EQ(
      quilt::renrenSignatureText("KEY", "1300000000", "a&b=c d", "SESS", "SECRET"),
      "aid=0api_key=KEYcall_id=1300000000caption=a&b=c dmethod=photos.uploadsession_key=SESSv=1.0SECRET");
}

TEST_F(RenRenView, ATokenWithoutAKeyKeepsThePanelOpenAndOfflineTheLoginSaysSo) {
  grantedToken = "a%7C%7Cb";
  view->loginButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_TRUE(runBoth([&] { return grants == 1; }));
  // The browser hands the fragment back through the loopback page, which the main loop serves.
  runBoth([] { return false; }, 1);
  browser->waitUntilIdle();
  EXPECT_FALSE(view->isLogined());
  ASSERT_TRUE(view->dialog());
  EXPECT_TRUE(view->dialog()->superview());
  view->dialog()->cancel();
  host.advance(1);
  EXPECT_FALSE(view->dialog());

  share_test::setOnline(false);
  view->loginButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(dismissAlert(), "|" + localizedText("NEED_CONNECTION"));
  EXPECT_EQ(grants, 1);
}

TEST_F(RenRenView, WithoutALoginTheSendWarnsAndTheShareScreensSwitchMakesTheView) {
  EXPECT_EQ(send(*view), "");
  EXPECT_EQ(dismissAlert(), localizedText("WARNING") + "|" + localizedText("WARNING_LOGIN_MSG"));
  EXPECT_TRUE(fake.requests().empty());
  quilt::ShareServiceRegistry registry;
  quilt::registerShareServices(registry);
  EXPECT_TRUE(std::dynamic_pointer_cast<RenRen>(
      registry.make(quilt::kShareRenRen, gfx::Rect(0, 0, 320, 480), database)));
}

}  // namespace
