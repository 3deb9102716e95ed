// Posting to Posterous through the real view against the loopback fake: the panel and its choices, the
// checks in order, the token request with Basic authentication, the multipart post read back by Python's
// email package, the JSON replies that decide success, and the login stored after a success only.
#include "share/services/posterous.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "foundation/localized_text.h"
#include "foundation/service_endpoints.h"
#include "platform/core/user_defaults.h"
#include "platform/ui/controls/image_view.h"
#include "share/kit/account_store.h"
#include "share/services/share_services.h"
#include "share/share_targets.h"
#include "tests/net/net_test_support.h"
#include "tests/share/captured_log.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/fakes/false_successes.h"
#include "tests/share/readers/python_reader.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"
#include "tests/share/turns_while_waiting.h"

namespace {

using quilt::localizedText;
using quilt::Posterous;
using share_fakes::CannedReply;

constexpr const char* kTokenPath = "/api/2/auth/token";
constexpr const char* kPostPath = "/api/2/users/me/sites/primary/posts";

// The reply reader and header helpers are checked without a view. posterousReplyValue gives the
// named key's value only when the reply is a top-level JSON object that names no error, and it
// gives a number back as its text. Null, empty, nested, array, HTML, cut-off or empty replies all
// give nullopt, as does a reply holding only the other step's key.
TEST(PosterousReplies, EachStepsKeyInAnObjectWithoutError) {
  struct Case {
    std::string reply;
    const char* key;
    std::optional<std::string> value;
  };
  const char* token = quilt::kPosterousTokenKey;
  const char* post = quilt::kPosterousPostKey;
  const std::vector<Case> cases = {
      {R"({"api_token":"tok-1"})", token, "tok-1"},
      {R"({"id":7,"full_url":"http://maker.example.org/our-quilt"})", post,
       "http://maker.example.org/our-quilt"},
      {R"({"api_token":12345})", token, "12345"},
      // The other step's key is no success of this one.
      {R"({"api_token":"tok-1"})", post, std::nullopt},
      {R"({"full_url":"u"})", token, std::nullopt},
      // An error named anywhere is a refusal, whatever comes with it.
      {R"({"full_url":"u","error":"late"})", post, std::nullopt},
      {R"({"error":"Invalid login","full_url":"u"})", post, std::nullopt},
      {R"({"api_token":null})", token, std::nullopt},
      {R"({"api_token":""})", token, std::nullopt},
      {R"({"site":{"api_token":"nested"}})", token, std::nullopt},
      {R"([{"api_token":"in an array"}])", token, std::nullopt},
      {"<html>Bad gateway</html>", post, std::nullopt},
      {R"({"api_token":"cut)", token, std::nullopt},
      {"", token, std::nullopt},
  };
  // Each failure prints its reply text, so a failing case names itself.
  for (const Case& c : cases) EXPECT_EQ(quilt::posterousReplyValue(c.reply, c.key), c.value) << c.reply;
  // The Base64 of "maker@example.org:päss:w", as Python's base64 module writes it.
  EXPECT_EQ(quilt::posterousAuthorization("maker@example.org", "p\xc3\xa4ss:w"),
            "Basic bWFrZXJAZXhhbXBsZS5vcmc6cMOkc3M6dw==");
  // posterousDisplayDate(0) is matched by pattern, since the hour takes one or two digits and the
  // offset is any signed four digits.
  EXPECT_TRUE(
      std::regex_match(quilt::posterousDisplayDate(0), std::regex(R"(1970/01/01 \d{1,2}:00:00 [+-]\d{4})")));
}

// The fixture is a real Posterous view whose API host setting points at the loopback fake. It has
// a fresh account database for each test and a delegate recorder whose results list the outcomes
// reported.
struct PosterousView : share_test::HeadlessShareScreen {
  share_fakes::FakeService fake;
  std::string database;
  std::shared_ptr<Posterous> view;

  void SetUp() override {
    share_test::setOnline(true);
    // Every token and post call goes to the fake while this setting holds. TearDown removes it
    // again.
    core::UserDefaults::standard().set(quilt::kPosterousAPIHostSetting, core::Value(fake.baseURL()));
    database = share_test::scratchRoot() + "/posterous.sqlite";
    // Deleting the database first means each test starts with no stored login. Later tests rely on
    // this to show that nothing was saved.
    std::filesystem::remove(database);
    view = quilt::ShareView::create<Posterous>(gfx::Rect(0, 0, 320, 480), database);
    view->setDelegate(recorder);
    view->setPhoto(share_test::solidPhoto(64, 48));
    // A fixed boundary lets the post's Content-Type be compared exactly.
    view->setBoundary("Larkstone_Boundary");
    window->addSubview(view);
    // Pending main-loop work runs before any test reads frames or fields.
    host.runPending();
  }
  void TearDown() override {
    core::UserDefaults::standard().remove(quilt::kPosterousAPIHostSetting);
    HeadlessShareScreen::TearDown();
  }
  // fill leaves every check passing. The password holds a colon, a space and a non-ASCII byte
  // pair, which tests the Basic header and its storage. Tags are left empty on purpose.
  void fill() {
    view->textField("title")->setText("Our quilt");
    view->textField("tags")->setText("");
    view->textField("user")->setText("maker@example.org");
    view->textField("password")->setText("pa:ss w\xc3\xb6rd");
  }
  // send taps the button and returns the alert as "title|message", or the empty string when none
  // appears. If a check fails before uploading, no HUD exists, so the alert is read at once.
  // Otherwise both loops turn, with 30 as the limit, until an alert shows or the HUD's task ends.
  // finishUpload then lets the HUD close.
  std::string send() {
    view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    if (!view->progressHUD()) return dismissAlert();
    const auto hud = view->progressHUD();
    std::string alert;
    runBoth([&] { return share_test::findAlert(window) != nullptr || !hud->taskInProgress(); }, 30);
    alert = dismissAlert();
    finishUpload(*view);
    return alert;
  }
};

TEST_F(PosterousView, ThePanelAndItsChoices) {
  EXPECT_EQ(view->textView("body")->text(), "Created with Quiltorama");
  EXPECT_EQ(view->textField("title")->placeholder(), localizedText("FLICKR_INPUT_TITLE"));
  EXPECT_EQ(view->textField("tags")->placeholder(), localizedText("ADD_TAG"));
  EXPECT_EQ(view->textField("user")->frame(), gfx::Rect(103, 376, 197, 30));
  EXPECT_EQ(view->textField("password")->frame(), gfx::Rect(103, 411, 197, 30));
  EXPECT_EQ(view->clearCaptionButton()->frame(), gfx::Rect(275, 200, 30, 30));
  // The first button of each pair starts selected. The post test taps the second ones and sends
  // autopost 0 and is_private 1.
  for (const char* pair : {"autopost", "publish"}) {
    const auto radios = view->radioButtons(pair);
    ASSERT_EQ(radios.size(), 2u);
    EXPECT_TRUE(radios[0]->isSelected()) << pair;
    EXPECT_FALSE(radios[1]->isSelected()) << pair;
  }
  EXPECT_EQ(view->radioButtons("autopost")[0]->frame().origin, (gfx::Point{98, 279}));
  EXPECT_EQ(view->radioButtons("publish")[1]->frame().origin, (gfx::Point{190, 333}));
  // The user field slides the panel to -190.
  view->textField("user")->becomeFirstResponder();
  EXPECT_EQ(view->frame().origin.y, -190);

  // A registry filled by registerShareServices must build a Posterous view for kSharePosterous.
  // This checks that the service can be reached outside direct construction.
  quilt::ShareServiceRegistry registry;
  quilt::registerShareServices(registry);
  EXPECT_TRUE(std::dynamic_pointer_cast<Posterous>(
      registry.make(quilt::kSharePosterous, gfx::Rect(0, 0, 320, 480), database)));
}

// Each case breaks one condition on otherwise valid input and expects the alert for that check.
TEST_F(PosterousView, TheChecksInOrder) {
  struct Case {
    std::string emptied;
    bool online;
    std::string alert;
  };
  const std::vector<Case> cases = {
      {"", false,
       localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE") + "|" +
           localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG")},
      {"user", true, localizedText("WARNING") + "|" + localizedText("ENTER_USERNAME")},
      {"password", true, localizedText("WARNING") + "|" + localizedText("ENTER_PASSWORD")},
      {"title", true, localizedText("WARNING") + "|" + localizedText("FLICKR_INPUT_TITLE")},
  };
  for (const Case& c : cases) {
    // The online state set here lasts into later rounds, so each case sets it explicitly.
    share_test::setOnline(c.online);
    fill();
    if (!c.emptied.empty()) view->textField(c.emptied)->setText("");
    EXPECT_EQ(send(), c.alert) << c.emptied;
  }
  // No failed check may reach the network.
  EXPECT_TRUE(fake.requests().empty());
}

// Here the whole success path runs with canned success replies. The requests are then inspected in
// order, and so is the login saved afterwards.
TEST_F(PosterousView, TheTokenThenThePostWithItsFieldsAndThePhoto) {
  fake.onPath(kTokenPath, CannedReply::text(200, R"({"api_token":"tok-42"})", "application/json"));
  fake.onPath(kPostPath, CannedReply::text(201, R"({"id":1,"full_url":"http://maker.example.org/q"})",
                                           "application/json"));
  fill();
  view->textView("body")->setText("Pieced & quilted");
  // Private, and no autopost.
  view->radioButtons("autopost")[1]->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  view->radioButtons("publish")[1]->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  const auto hud = view->progressHUD();
  ASSERT_TRUE(hud);
  finishUpload(*view);
  EXPECT_EQ(hud->labelText(), localizedText("UPLOAD_COMPLETE"));
  EXPECT_EQ(recorder->results, std::vector<bool>{true});

  // There are exactly two calls: the token GET first, then the multipart POST.
  ASSERT_EQ(fake.requests().size(), 2u);
  const std::string basic = quilt::posterousAuthorization("maker@example.org", "pa:ss w\xc3\xb6rd");
  const auto& token = fake.requests()[0];
  EXPECT_EQ(token.method, "GET");
  EXPECT_EQ(token.path, kTokenPath);
  // The token request has no query, so the credentials travel only in the Authorization header.
  EXPECT_TRUE(token.query.empty());
  EXPECT_EQ(token.header("Authorization"), basic);
  const auto& post = fake.requests()[1];
  EXPECT_EQ(post.method, "POST");
  // The post repeats the same Basic header, even though it also carries the token as a form field.
  EXPECT_EQ(post.header("Authorization"), basic);
  EXPECT_EQ(post.header("Content-Type"), "multipart/form-data; boundary=Larkstone_Boundary");
  // Python's email package parses the body on its own, so the boundary and part headers must be
  // well formed for any standard reader.
  const auto read = share_test::readMultipartWithPython(*post.header("Content-Type"), post.body);
  ASSERT_TRUE(read);
  EXPECT_EQ(share_test::textOf(*read, "subtype"), "form-data");
  const auto& parts = *read->find("parts")->asArray();
  // There are nine parts: the eight text fields in this order, then the photo last.
  ASSERT_EQ(parts.size(), 9u);
  const std::vector<std::pair<std::string, std::string>> expected = {{"post[title]", "Our quilt"},
                                                                     {"post[body]", "Pieced & quilted"},
                                                                     {"post[tags]", ""},
                                                                     {"post[autopost]", "0"},
                                                                     {"post[is_private]", "1"},
                                                                     {"post[display_date]", ""},
                                                                     {"post[source]", "Quiltorama!"},
                                                                     {"api_token", "tok-42"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(share_test::textOf(parts[i], "name"), expected[i].first);
    // The display date is made at send time, so its text is checked by pattern below rather than
    // by value.
    if (expected[i].first != "post[display_date]") {
      EXPECT_EQ(share_test::textOf(parts[i], "text"), expected[i].second);
    }
  }
  // parts[5] is post[display_date], whose date and time are formatted with a numeric offset.
  EXPECT_TRUE(std::regex_match(share_test::textOf(parts[5], "text"),
                               std::regex(R"(\d{4}/\d{2}/\d{2} \d{1,2}:\d{2}:\d{2} [+-]\d{4})")));
  const auto& media = parts[8];
  EXPECT_EQ(share_test::textOf(media, "name"), "media");
  EXPECT_TRUE(std::regex_match(share_test::textOf(media, "fileName"), std::regex(R"(Quiltorama_\d+\.jpg)")));
  EXPECT_EQ(share_test::textOf(media, "contentType"), "image/jpeg");
  // The reader reports whether the media bytes are a JPEG image, beyond the declared type.
  EXPECT_EQ(media.find("jpeg")->asBool(), true);

  // A success stores the login. The id is kept as plain text. The password reads back equal only
  // when the last argument is true; its stored form differs from the password itself.
  const quilt::AccountStore store(database);
  EXPECT_EQ(store.getFromDB(Posterous::kTable, "id", false), "maker@example.org");
  EXPECT_EQ(store.getFromDB(Posterous::kTable, "pass", true), "pa:ss w\xc3\xb6rd");
  EXPECT_NE(store.getFromDB(Posterous::kTable, "pass", false), "pa:ss w\xc3\xb6rd");
}

// An earlier id is stored first, so the test can show that failures neither replace it nor add a
// password.
TEST_F(PosterousView, RefusedOrUnreadableRepliesFailWithTheirAlertAndStoreNothing) {
  const quilt::AccountStore store(database);
  store.checkDB(Posterous::kTable);
  store.setToDB(Posterous::kTable, "id", "earlier@example.org", false);
  struct Case {
    std::string name;
    CannedReply token, post;
    std::string message;
    size_t requests;
  };
  // This builds a canned reply with the given status, a JSON body and the JSON content type.
  const auto json = [](int status, const std::string& body) {
    return CannedReply::text(status, body, "application/json");
  };
  const std::vector<Case> cases = {
      {"token refused", json(401, R"({"error":"Invalid login"})"), json(201, "{}"), "ERROR_LOGIN_ERROR_MSG",
       1},
      {"token without api_token", json(200, R"({"user":"maker"})"), json(201, "{}"), "ERROR_LOGIN_ERROR_MSG",
       1},
      {"token not JSON", CannedReply::text(502, "<html>Bad gateway</html>"), json(201, "{}"),
       "ERROR_LOGIN_ERROR_MSG", 1},
      {"post refused with a success status", json(200, R"({"api_token":"t"})"),
       json(201, R"({"error":"Site is locked"})"), "ERROR_UPLOAD_FAIL_MSG", 2},
      {"post not JSON", json(200, R"({"api_token":"t"})"), CannedReply::text(500, "Internal error"),
       "ERROR_UPLOAD_FAIL_MSG", 2},
      // An error page is no token and no post, whatever it holds.
      {"token on an error page", json(500, R"({"api_token":"t"})"), json(201, R"({"full_url":"u"})"),
       "ERROR_LOGIN_ERROR_MSG", 1},
      {"post on an error page", json(200, R"({"api_token":"t"})"), json(502, R"({"full_url":"u"})"),
       "ERROR_UPLOAD_FAIL_MSG", 2},
  };
  fill();
  // before holds the running request total, so each case counts only its own calls. A token
  // failure must stop after one call.
  size_t before = 0;
  for (const Case& c : cases) {
    fake.onPath(kTokenPath, c.token);
    fake.onPath(kPostPath, c.post);
    view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    const auto hud = view->progressHUD();
    ASSERT_TRUE(hud);
    // Once the alert has shown, the loops stop turning. Its text must name the step that failed:
    // login for the token, upload for the post.
    ASSERT_TRUE(runBoth([&] { return share_test::findAlert(window) != nullptr; }, 30)) << c.name;
    EXPECT_EQ(dismissAlert(), localizedText("ERROR_FAIL") + "|" + localizedText(c.message)) << c.name;
    finishUpload(*view);
    // The alert, then the failure mark.
    EXPECT_EQ(hud->labelText(), localizedText("FAILED")) << c.name;
    // After a failure the HUD's indicator becomes an image view and its label reads FAILED.
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::ImageView>(hud->indicator())) << c.name;
    EXPECT_EQ(fake.requests().size() - before, c.requests) << c.name;
    before = fake.requests().size();
  }
  // No failure reports a result to the delegate, and the earlier id remains while no password is
  // stored.
  EXPECT_TRUE(recorder->results.empty());
  EXPECT_EQ(store.getFromDB(Posterous::kTable, "id", false), "earlier@example.org");
  EXPECT_FALSE(store.getFromDB(Posterous::kTable, "pass", true));
}

// The token's reply and the post's against the replies that are no answer of success though the exchange
// went well: no post, nothing stored, each step's alert.
TEST_F(PosterousView, APostCountsOnlyOnTheServicesAnswerOfSuccess) {
  // The same JSON reply builder as in the refusal test.
  const auto json = [](int status, const std::string& body) {
    return CannedReply::text(status, body, "application/json");
  };
  const CannedReply token = json(200, R"({"api_token":"tok-42"})");
  const CannedReply posted = json(201, R"({"id":1,"full_url":"http://maker.example.org/our-quilt"})");
  const CannedReply refused = json(401, R"({"error":"Invalid login"})");
  struct Step {
    const char* path;
    CannedReply success;
    std::vector<share_fakes::FalseSuccess> more;
    const char* message;
  };
  const std::vector<Step> steps = {
      {kTokenPath, token, {{"the post's key", json(200, R"({"full_url":"u"})")}}, "ERROR_LOGIN_ERROR_MSG"},
      {kPostPath,
       posted,
       {{"the token's key", json(200, R"({"api_token":"tok-42"})")},
        {"an error beside the address", json(201, R"({"full_url":"u","error":"late"})")}},
       "ERROR_UPLOAD_FAIL_MSG"},
  };
  fill();
  for (const Step& step : steps) {
    // The table of named replies comes from falseSuccesses, built from this step's real success
    // and the refusal. It is then extended with this step's own cases, which all must fail.
    auto table = share_fakes::falseSuccesses(fake, step.success, refused);
    table.insert(table.end(), step.more.begin(), step.more.end());
    for (const auto& each : table) {
      SCOPED_TRACE(std::string(step.path) + ": " + each.name);
      // Both paths are reset to success each round, then only the step under test is overridden. A
      // post case therefore always gets a good token first.
      fake.onPath(kTokenPath, token);
      fake.onPath(kPostPath, posted);
      fake.onPath(step.path, each.reply);
      EXPECT_EQ(send(), localizedText("ERROR_FAIL") + "|" + localizedText(step.message));
      EXPECT_TRUE(recorder->results.empty());
      // Nothing may be stored. The id stays unset because SetUp removed the database.
      EXPECT_FALSE(quilt::AccountStore(database).getFromDB(Posterous::kTable, "id", false));
    }
  }
  // The genuine replies, after all the false ones, must still succeed. This shows the earlier
  // rounds left no state that blocks a later post.
  fake.onPath(kTokenPath, token);
  fake.onPath(kPostPath, posted);
  EXPECT_EQ(send(), "");
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  EXPECT_EQ(quilt::AccountStore(database).getFromDB(Posterous::kTable, "id", false), "maker@example.org");
}

TEST_F(PosterousView, NoPasswordOrTokenReachesTheLog) {
  fake.onPath(kTokenPath, CannedReply::text(200, R"({"api_token":"tok-42"})", "application/json"));
  // The post is refused with status 200, so the failure comes only from the error in the body.
  fake.onPath(kPostPath, CannedReply::text(200, R"({"error":"locked"})", "application/json"));
  share_test::CapturedLog log;
  fill();
  EXPECT_EQ(send(), localizedText("ERROR_FAIL") + "|" + localizedText("ERROR_UPLOAD_FAIL_MSG"));
  // Nobody answering: the failure is logged, nothing of the login with it.
  core::UserDefaults::standard().set(
      quilt::kPosterousAPIHostSetting,
      core::Value("http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort())));
  EXPECT_EQ(send(), localizedText("ERROR_FAIL") + "|" + localizedText("ERROR_LOGIN_ERROR_MSG"));
  const std::string text = log.stop();
  // "Error = " in the log shows the failure was written there.
  EXPECT_NE(text.find("Error = "), std::string::npos);
  const std::string basic = quilt::posterousAuthorization("maker@example.org", "pa:ss w\xc3\xb6rd");
  // substr(6) drops "Basic ", leaving the encoded credentials. Neither they, the raw password nor
  // the token may appear anywhere in the captured text.
  for (const std::string& secret : {std::string("pa:ss w\xc3\xb6rd"), basic.substr(6), std::string("tok-42")})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

// A slow service must not block the main loop. Both calls must be released by turns taken while
// each is waiting.
TEST_F(PosterousView, TheMainLoopTurnsWhileTheServiceAnswersSlowly) {
  fake.onPath(kTokenPath, CannedReply::text(200, R"({"api_token":"t"})", "application/json"));
  fake.onPath(kPostPath, CannedReply::text(201, R"({"full_url":"u"})", "application/json"));
  // The token's call and the post are each answered only after ten turns of the main loop with it on its
  // way.
  share_test::AnswersAfterTurns slow(fake, 10);
  fill();
  view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  const auto hud = view->progressHUD();
  ASSERT_TRUE(hud);
  // turnUntil turns the host loop until the HUD's task ends, and fails if it never does.
  ASSERT_TRUE(slow.turnUntil(host, [&] { return !hud->taskInProgress(); }));
  EXPECT_EQ(slow.callsAnswered(), 2u);
  // Two releases show that each call waited through its own turns, not both at once.
  EXPECT_EQ(slow.releases(), 2) << "each call waited for turns of its own";
  finishUpload(*view);
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
}

}  // namespace
