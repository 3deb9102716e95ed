// Posting to Me2Day through the real view against the loopback fake: the three-step login with the test
// tapping ACCEPT_LOGIN in the login panel, its refusal and the log-out, the stored login checked when the
// view is made, the 150-character counter, the multipart post read back by Python's email package, and
// the reply rules (a description is a failure shown as the service wrote it, photoUrl is a success).
#include "share/services/me2day.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/localized_text.h"
#include "foundation/service_endpoints.h"
#include "platform/core/user_defaults.h"
#include "platform/net/web_auth_session.h"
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

namespace {

using quilt::localizedText;
using quilt::Me2Day;
using share_fakes::CannedReply;

// The akey every request carries in its query; targets are compared against it and the log is
// searched for it.
constexpr const char* kKey = "5d0e7a91c3b24f68a2e9170bd4c6f835";
// Paths of the first and third login steps at the fake; between them the user logs in on the page
// opened in the browser.
constexpr const char* kAuthURLPath = "/api/get_auth_url.xml";
constexpr const char* kFullTokenPath = "/api/get_full_auth_token.xml";

// Wraps a body in an XML declaration as a 200 text/xml reply, the shape of every canned answer
// here.
CannedReply xml(const std::string& body) {
  return CannedReply::text(200, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, "text/xml");
}

// The value is the text of the first element with the name at any depth, in document order, so the
// nested code 0 beats the outer code 1; an empty element gives "", while a missing element, empty
// bytes or broken markup give nullopt.
TEST(Me2DayReplies, TheFirstElementAnywhere) {
  const auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  EXPECT_EQ(quilt::me2DayReplyValue(bytes("<auth_token><url>http://x/a</url><token>t1</token></auth_token>"),
                                    "token"),
            "t1");
  EXPECT_EQ(quilt::me2DayReplyValue(bytes("<a><b><code>0</code></b><code>1</code></a>"), "code"), "0");
  EXPECT_EQ(quilt::me2DayReplyValue(bytes("<error><code>1</code><description>No</description></error>"),
                                    "description"),
            "No");
  EXPECT_EQ(quilt::me2DayReplyValue(bytes("<post><photoUrl/></post>"), "photoUrl"), "");
  EXPECT_FALSE(quilt::me2DayReplyValue(bytes("<post><permalink>p</permalink></post>"), "photoUrl"));
  EXPECT_FALSE(quilt::me2DayReplyValue(bytes(""), "code"));
  EXPECT_FALSE(quilt::me2DayReplyValue(bytes("<<<>"), "code"));
}

// Fixture placing a Me2Day view against the fake: the fake's base URL goes into the API host
// setting so the view's requests reach it, and the browser opener records each page the view
// opens.
struct Me2DayView : share_test::HeadlessShareScreen {
  share_fakes::FakeService fake;
  std::string database;
  std::shared_ptr<Me2Day> view;
  std::shared_ptr<net_test::RecordingBrowserOpener> browser =
      std::make_shared<net_test::RecordingBrowserOpener>();

  void SetUp() override {
    share_test::setOnline(true);
    net::setBrowserOpener(browser);
    core::UserDefaults::standard().set(quilt::kMe2DayAPIHostSetting, core::Value(fake.baseURL()));
    database = share_test::scratchRoot() + "/me2day.sqlite";
    std::filesystem::remove(database);
    makeView();
  }
  // Both globals are undone before the base teardown so a later test neither reaches this fake nor
  // records into this opener.
  void TearDown() override {
    net::setBrowserOpener(nullptr);
    core::UserDefaults::standard().remove(quilt::kMe2DayAPIHostSetting);
    HeadlessShareScreen::TearDown();
  }
  void makeView() {
    placeServiceView(view, database);
    awaitOverlay();
  }
  // Lets work under the overlay (a login step, the check) end and the overlay go.
  void awaitOverlay() {
    host.runPending();
    if (const auto hud = view->progressHUD()) {
      // Waits, with 30 as runBoth's limit, until the overlay's task ends, then the fade time so it
      // has gone.
      ASSERT_TRUE(runBoth([&] { return !hud->taskInProgress(); }, 30));
      host.advance(quilt::MBProgressHUD::kFadeDuration + 0.1);
    }
    host.advance(0.6);  // the panel's slides
  }
  void tap(const std::shared_ptr<ui::Button>& button) {
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    awaitOverlay();
  }
  // Step one always answers with the page and one-time-1; only the full-token reply varies between
  // callers.
  void logIn(const std::string& fullTokenReply) {
    fake.onPath(
        kAuthURLPath,
        xml("<auth_token><url>http://login.example/p?x=1</url><token>one-time-1</token></auth_token>"));
    fake.onPath(kFullTokenPath, xml(fullTokenReply));
    tap(view->loginButton());
    tap(view->loginPanel()->acceptButton());
  }
  std::string title() const { return view->loginButton()->currentTitle(); }
  std::shared_ptr<quilt::MBProgressHUD> lastHud;
  // lastHud receives the overlay used for the post, so a test can read its last label after it has
  // gone.
  std::string send() { return sendAndAwaitAlert(*view, &lastHud); }
  std::optional<std::string> stored(const char* key) const {
    return quilt::AccountStore(database).getFromDB(Me2Day::kTable, key, false);
  }
};

const std::string kGoodLogin =
    "<auth_token><full_auth_token>full-42</full_auth_token><user_id>quilter</user_id></auth_token>";

TEST_F(Me2DayView, TheLoginTakesThreeStepsAndTheAcceptButton) {
  EXPECT_EQ(title(), localizedText("LOG_IN"));
  // Logged out at first, with the login panel parked at y 480, just below the 480-high screen.
  EXPECT_EQ(view->loginPanel()->frame().origin.y, 480);
  fake.onPath(kAuthURLPath,
              xml("<auth_token><url>http://login.example/p?x=1</url><token>one-time-1</token></auth_token>"));
  fake.onPath(kFullTokenPath, xml(kGoodLogin));
  tap(view->loginButton());
  // Step one: the page and the one-time token; the panel is up and the page is in the browser.
  ASSERT_EQ(fake.requests().size(), 1u);
  EXPECT_EQ(fake.requests()[0].method, "POST");
  // Step one is a POST whose only query parameter is akey.
  EXPECT_EQ(fake.requests()[0].target, std::string(kAuthURLPath) + "?akey=" + kKey);
  EXPECT_EQ(view->oneTimeToken(), "one-time-1");
  EXPECT_EQ(browser->opened, std::vector<std::string>{"http://login.example/p?x=1"});
  EXPECT_EQ(view->loginPanel()->frame().origin.y, 0);
  EXPECT_EQ(view->loginPanel()->acceptButton()->currentTitle(), localizedText("ACCEPT_LOGIN"));
  EXPECT_EQ(title(), localizedText("LOG_IN"));
  // Step three: the user says the login is done.
  tap(view->loginPanel()->acceptButton());
  ASSERT_EQ(fake.requests().size(), 2u);
  // Step three adds the one-time token from step one after akey.
  EXPECT_EQ(fake.requests()[1].target, std::string(kFullTokenPath) + "?akey=" + kKey + "&token=one-time-1");
  EXPECT_EQ(view->loginPanel()->frame().origin.y, 480);
  EXPECT_EQ(view->authToken(), "full-42");
  EXPECT_EQ(view->userId(), "quilter");
  EXPECT_EQ(title(), localizedText("LOG_OUT"));
  EXPECT_TRUE(view->textView("caption")->isFirstResponder());
  // Nothing is stored before a post; closing loses the login.
  EXPECT_FALSE(stored(Me2Day::kTokenKey));
  view->closeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  // Closing reports false to the recorder; a new view then shows LOG_IN and sends no request,
  // since nothing was stored.
  EXPECT_EQ(recorder->results, std::vector<bool>{false});
  makeView();
  EXPECT_EQ(title(), localizedText("LOG_IN"));
  EXPECT_EQ(fake.requests().size(), 2u);
}

TEST_F(Me2DayView, ARefusedOrCancelledLoginLeavesTheViewLoggedOut) {
  logIn("<error><code>1</code><description>Not signed in</description></error>");
  // A full-token reply holding an error gives the fixed ERROR_LOGIN_ACCEPT_BUTTON text rather than
  // the description, and both tokens are cleared.
  EXPECT_EQ(dismissAlert(), localizedText("ERROR") + "|" + localizedText("ERROR_LOGIN_ACCEPT_BUTTON"));
  EXPECT_EQ(title(), localizedText("LOG_IN"));
  EXPECT_EQ(view->authToken(), "");
  EXPECT_EQ(view->oneTimeToken(), "");

  // Cancel: the panel goes down, nothing is asked.
  const size_t before = fake.requests().size();
  tap(view->loginButton());
  tap(view->loginPanel()->cancelButton());
  // Only the step-one request is added; cancelling the panel sends no full-token request.
  EXPECT_EQ(fake.requests().size(), before + 1);
  EXPECT_EQ(view->loginPanel()->frame().origin.y, 480);
  EXPECT_EQ(title(), localizedText("LOG_IN"));
  EXPECT_TRUE(view->textView("caption")->isFirstResponder());

  // Log out after a login: the title and the login go.
  logIn(kGoodLogin);
  EXPECT_EQ(title(), localizedText("LOG_OUT"));
  tap(view->loginButton());
  EXPECT_EQ(title(), localizedText("LOG_IN"));
  EXPECT_EQ(view->authToken(), "");
  EXPECT_EQ(view->userId(), "");
}

TEST_F(Me2DayView, TheCounterAllows150Characters) {
  struct Case {
    std::string caption;
    std::string shown;
    bool red;
  };
  // 150 copies of a three-byte sequence are 450 bytes yet show 0 left, so the counter counts
  // characters, not bytes.
  std::string hangul150;
  for (int i = 0; i < 150; ++i) hangul150 += "\xea\xb0\x80";
  // Shown value is 150 minus the length: empty gives 150, 150 gives 0 in blue, 151 gives -1 in red
  // and disables send.
  const std::vector<Case> cases = {{"", "150", false},
                                   {std::string(150, 'a'), "0", false},
                                   {std::string(151, 'a'), "-1", true},
                                   {hangul150, "0", false}};
  const auto caption = view->textView("caption");
  for (const Case& c : cases) {
    caption->setText("");
    caption->becomeFirstResponder();
    caption->insertText(c.caption);
    EXPECT_EQ(view->textLimitLabel()->text(), c.shown);
    EXPECT_EQ(view->textLimitLabel()->textColor(), (c.red ? gfx::Color{1, 0, 0, 1} : gfx::Color{0, 0, 1, 1}));
    EXPECT_EQ(view->sendButton()->isEnabled(), !c.red) << c.shown;
  }
  // Not logged in: the warning, nothing sent.
  caption->setText("hello");
  // With no login the send gives the warning and the fake receives no request.
  EXPECT_EQ(send(), localizedText("WARNING") + "|" + localizedText("WARNING_LOGIN_MSG"));
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(Me2DayView, ThePostCarriesTheTextAndThePhotoAndStoresTheLogin) {
  logIn(kGoodLogin);
  fake.onPath("/api/create_post/quilter.xml", xml("<post><permalink>http://me2day.example/p/1</"
                                                  "permalink><photoUrl>http://img/1.jpg</photoUrl></post>"));
  const auto caption = view->textView("caption");
  // An ampersand, a line opening with two dashes like a multipart boundary and a query-like tail
  // must all come back intact from the body.
  caption->setText("a & b --Larkstone_Boundary ?x=1");
  const size_t before = fake.requests().size();
  EXPECT_EQ(send(), "");
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  ASSERT_EQ(fake.requests().size(), before + 1);
  const auto& post = fake.requests().back();
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(
      post.target,
      std::string("/api/create_post/quilter.xml?uid=quilter&ukey=full_auth_token+full-42&akey=") + kKey);
  // Python's email package parses the body from the request's Content-Type, so boundary and part
  // headers are checked by a separate parser.
  const auto read = share_test::readMultipartWithPython(*post.header("Content-Type"), post.body);
  ASSERT_TRUE(read);
  const auto& parts = *read->find("parts")->asArray();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(share_test::textOf(parts[0], "name"), "post[body]");
  EXPECT_EQ(share_test::textOf(parts[0], "text"), "a & b --Larkstone_Boundary ?x=1");
  EXPECT_EQ(share_test::textOf(parts[1], "name"), "attachment");
  EXPECT_EQ(share_test::textOf(parts[1], "fileName"), "Quiltorama.jpg");
  EXPECT_EQ(share_test::textOf(parts[1], "contentType"), "image/jpeg");
  EXPECT_EQ(parts[1].find("jpeg")->asBool(), true);
  // Stored now; a new view checks it with the service.
  EXPECT_EQ(stored(Me2Day::kUserKey), "quilter");
  // The token is read with true and the user with false, as in the setToDB calls further down.
  EXPECT_EQ(quilt::AccountStore(database).getFromDB(Me2Day::kTable, Me2Day::kTokenKey, true), "full-42");

  fake.onPath("/api/noop/quilter.xml", xml("<result><code>0</code><message>ok</message></result>"));
  makeView();
  // A new view checks the stored login with the noop call, carrying the same uid, ukey and akey as
  // a post.
  EXPECT_EQ(fake.requests().back().target,
            std::string("/api/noop/quilter.xml?uid=quilter&ukey=full_auth_token+full-42&akey=") + kKey);
  EXPECT_TRUE(view->hadValidStoredLogin());
  EXPECT_EQ(title(), localizedText("LOG_OUT"));
  // A check the service refuses clears the stored login.
  fake.onPath("/api/noop/quilter.xml",
              xml("<error><code>1</code><description>invalid</description></error>"));
  makeView();
  EXPECT_FALSE(view->hadValidStoredLogin());
  EXPECT_EQ(title(), localizedText("LOG_IN"));
  EXPECT_FALSE(stored(Me2Day::kTokenKey));
  EXPECT_FALSE(stored(Me2Day::kUserKey));
}

TEST_F(Me2DayView, TheRepliesDecide) {
  logIn(kGoodLogin);
  struct Case {
    std::string name;
    std::optional<CannedReply> reply;
    std::string alert;
    std::string label;  // the overlay's last label, "" for no mark
  };
  const std::vector<Case> cases = {
      {"a description",
       xml("<error><code>1007</code><description>Too many posts, wait a bit</description></error>"),
       localizedText("ERROR") + "|Too many posts, wait a bit", localizedText("ERROR_FAIL")},
      {"no photoUrl", xml("<post><permalink>p</permalink></post>"), "", localizedText("ERROR_FAIL")},
      {"an empty photoUrl", xml("<post><permalink>p</permalink><photoUrl></photoUrl></post>"), "",
       localizedText("ERROR_FAIL")},
      {"a photoUrl with no text", xml("<post><photoUrl/></post>"), "", localizedText("ERROR_FAIL")},
      {"an error page with a photoUrl",
       CannedReply::text(500, "<post><photoUrl>http://img/1.jpg</photoUrl></post>", "text/xml"), "",
       localizedText("ERROR_FAIL")},
      {"nobody answers", std::nullopt,
       localizedText("ERROR_FAIL") + "|" + localizedText("ERROR_UPLOAD_FAIL_MSG"),
       localizedText("UPLOAD_ING")},
  };
  // All cases run on the same logged-in view; the one with no reply points the host setting at an
  // unused loopback port so the connection fails.
  for (const Case& c : cases) {
    if (c.reply) {
      fake.onPath("/api/create_post/quilter.xml", *c.reply);
    } else {
      core::UserDefaults::standard().set(
          quilt::kMe2DayAPIHostSetting,
          core::Value("http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort())));
    }
    // A description is shown in the service's words; the other refusals give no alert, only the
    // ERROR_FAIL mark; a failed connection gives the upload-failure alert and the overlay keeps
    // UPLOAD_ING.
    EXPECT_EQ(send(), c.alert) << c.name;
    ASSERT_TRUE(lastHud);
    EXPECT_EQ(lastHud->labelText().value_or(""), c.label) << c.name;
    // Send is enabled again after each failure, so the next case can post.
    EXPECT_TRUE(view->sendButton()->isEnabled()) << c.name;
  }
  // No case counts as posted and the login is not stored.
  EXPECT_TRUE(recorder->results.empty());
  EXPECT_FALSE(stored(Me2Day::kTokenKey));
}

TEST_F(Me2DayView, APostCountsOnlyOnTheServicesAnswerOfSuccess) {
  logIn(kGoodLogin);
  const std::string path = "/api/create_post/quilter.xml";
  // The address first: a reply cut halfway still holds its element.
  const CannedReply posted = xml(
      "<post><photoUrl>http://img/1.jpg</photoUrl><permalink>http://me2day.example/p/1</permalink></post>");
  const std::string words = "Too many posts, wait a bit";
  CannedReply refused = xml("<error><code>1007</code><description>" + words + "</description></error>");
  // Status 400 makes the refusal fail both by status and by its error element.
  refused.status = 400;
  // Each variant from falseSuccesses must not count as a post; SCOPED_TRACE names the one that
  // fails.
  for (const auto& each : share_fakes::falseSuccesses(fake, posted, refused)) {
    SCOPED_TRACE(each.name);
    fake.onPath(path, each.reply);
    // The service's refusal is shown in its own words; nothing else says more than the mark.
    const bool ownWords = each.reply.body.find(words) != std::string::npos;
    EXPECT_EQ(send(), ownWords ? localizedText("ERROR") + "|" + words : "");
    ASSERT_TRUE(lastHud);
    EXPECT_EQ(lastHud->labelText().value_or(""), localizedText("ERROR_FAIL"));
    EXPECT_TRUE(recorder->results.empty());
    EXPECT_FALSE(stored(Me2Day::kTokenKey));
  }
  // After all the variants the real success still posts once and stores the user.
  fake.onPath(path, posted);
  EXPECT_EQ(send(), "");
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  EXPECT_EQ(stored(Me2Day::kUserKey), "quilter");
}

// Each step of the login reads its fields only from the service's answer of success: an error page or a
// 200 page carrying them signs nobody in and keeps nothing.
TEST_F(Me2DayView, EveryLoginStepNeedsTheServicesAnswerOfSuccess) {
  const CannedReply page =
      xml("<auth_token><url>http://login.example/p?x=1</url><token>one-time-1</token></auth_token>");
  const CannedReply full = xml(kGoodLogin);
  const CannedReply refused = xml("<error><code>1</code><description>Not signed in</description></error>");
  // Copies a reply with another status, so a success body can be served under 401 or 500.
  const auto withStatus = [](CannedReply reply, int status) {
    reply.status = status;
    return reply;
  };
  // A step's cases: the shared false-success variants plus its own success body under the two
  // error statuses.
  const auto table = [&](const CannedReply& success) {
    auto cases = share_fakes::falseSuccesses(fake, success, refused);
    cases.push_back({"the fields on an error page (401)", withStatus(success, 401)});
    cases.push_back({"the fields on an error page (500)", withStatus(success, 500)});
    return cases;
  };
  // The first step: no page opens and no one-time token is kept.
  fake.onPath(kFullTokenPath, full);
  for (const auto& each : table(page)) {
    SCOPED_TRACE("sign-in page: " + each.name);
    fake.onPath(kAuthURLPath, each.reply);
    const size_t opened = browser->opened.size();
    tap(view->loginButton());
    // Any bad first step gives the login-error alert, opens no page and leaves the panel down.
    EXPECT_EQ(dismissAlert(),
              localizedText("ERROR_LOGIN_ERROR_TITLE") + "|" + localizedText("ERROR_LOGIN_ERROR_MSG"));
    EXPECT_EQ(browser->opened.size(), opened);
    EXPECT_EQ(view->oneTimeToken(), "");
    EXPECT_EQ(view->loginPanel()->frame().origin.y, 480);
    EXPECT_EQ(title(), localizedText("LOG_IN"));
  }
  // The full token: the refusal's alert, and the view stays logged out.
  for (const auto& each : table(full)) {
    SCOPED_TRACE("full token: " + each.name);
    // Step one succeeds every time; only the full-token reply varies.
    fake.onPath(kAuthURLPath, page);
    fake.onPath(kFullTokenPath, each.reply);
    tap(view->loginButton());
    tap(view->loginPanel()->acceptButton());
    EXPECT_EQ(dismissAlert(), localizedText("ERROR") + "|" + localizedText("ERROR_LOGIN_ACCEPT_BUTTON"));
    EXPECT_EQ(title(), localizedText("LOG_IN"));
    EXPECT_EQ(view->authToken(), "");
    EXPECT_EQ(view->userId(), "");
  }
  // A good login after all the failures shows they left no state behind.
  logIn(kGoodLogin);
  EXPECT_EQ(title(), localizedText("LOG_OUT"));
  EXPECT_EQ(view->authToken(), "full-42");

  // The stored login's check at creation: only the service's code 0 keeps it.
  const CannedReply valid = xml("<result><code>0</code><message>ok</message></result>");
  for (const auto& each : table(valid)) {
    SCOPED_TRACE("check: " + each.name);
    const quilt::AccountStore store(database);
    // Each case first stores a login, so every check starts from a stored one.
    store.setToDB(Me2Day::kTable, Me2Day::kTokenKey, std::string("full-42"), true);
    store.setToDB(Me2Day::kTable, Me2Day::kUserKey, std::string("quilter"), false);
    fake.onPath("/api/noop/quilter.xml", each.reply);
    makeView();
    // Any reply other than the success marks the stored login invalid and deletes the token.
    EXPECT_FALSE(view->hadValidStoredLogin());
    EXPECT_EQ(title(), localizedText("LOG_IN"));
    EXPECT_FALSE(stored(Me2Day::kTokenKey));
  }
  EXPECT_TRUE(recorder->results.empty());
}

TEST_F(Me2DayView, NoTokenReachesTheLog) {
  // The log is captured across the login, a post and a failed post.
  share_test::CapturedLog log;
  logIn(kGoodLogin);
  fake.onPath("/api/create_post/quilter.xml", xml("<post><permalink>p</permalink></post>"));
  EXPECT_EQ(send(), "");
  core::UserDefaults::standard().set(
      quilt::kMe2DayAPIHostSetting,
      core::Value("http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort())));
  EXPECT_EQ(send(), localizedText("ERROR_FAIL") + "|" + localizedText("ERROR_UPLOAD_FAIL_MSG"));
  const std::string logged = log.stop();
  // The reply is logged, yet neither token nor the akey appears in the log.
  EXPECT_NE(logged.find("responseString = "), std::string::npos);
  for (const char* secret : {"full-42", "one-time-1", kKey})
    EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
}

TEST_F(Me2DayView, TheShareScreenMakesItForItsButton) {
  // The registry filled by registerShareServices builds a Me2Day for kShareMe2Day.
  quilt::ShareServiceRegistry registry;
  quilt::registerShareServices(registry);
  EXPECT_TRUE(std::dynamic_pointer_cast<Me2Day>(
      registry.make(quilt::kShareMe2Day, gfx::Rect(0, 0, 320, 480), database)));
  // Fixed frames of the login button, the counter and the panel's cancel button on a 320 x 480
  // view.
  EXPECT_EQ(view->loginButton()->frame(), gfx::Rect(100, 231, 120, 28));
  EXPECT_EQ(view->textLimitLabel()->frame(), gfx::Rect(270, 65, 30, 20));
  EXPECT_EQ(view->loginPanel()->cancelButton()->frame(), gfx::Rect(170, 440, 120, 30));
  // A new view's caption starts with the default text.
  EXPECT_EQ(view->textView("caption")->text(), "Created with Quiltorama");
}

}  // namespace
