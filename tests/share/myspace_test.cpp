// The music network's posting view through its real panel against the loopback fake, every request's
// OAuth signature recomputed by the fake: the sign-in in the browser (the test's browser follows the
// authorise page back to the loopback callback), the stored login checked at opening, the album list and
// its picker, the raw JPEG post into the chosen album with its caption, and the failures of each step.
#include "share/services/myspace.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/localized_text.h"
#include "foundation/service_settings.h"
#include "platform/core/user_defaults.h"
#include "platform/net/web_auth_session.h"
#include "platform/ui/controls/table_view_cell.h"
#include "platform/ui/view_controller.h"
#include "share/kit/account_store.h"
#include "share/kit/url_encoding.h"
#include "share/services/share_services.h"
#include "tests/net/net_test_support.h"
#include "tests/share/captured_log.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/fakes/false_successes.h"
#include "tests/share/fakes/oauth_header.h"
#include "tests/share/service_view_fixture.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace {

using quilt::localizedText;
using quilt::Myspace;
using share_fakes::CannedReply;
using share_test::alertText;
// Helper that builds a JSON reply with a given status.
const auto json = share_test::jsonReply;
using Names = std::vector<std::string>;

constexpr const char* kConsumerKey = "test-consumer-key";
constexpr const char* kConsumerSecret = "test-consumer-secret";
// The tokens and secrets as the replies spell them (encoded) and as they are signed with (decoded).
constexpr const char* kRequestToken = "RT%2Bkn";
constexpr const char* kRequestTokenPlain = "RT+kn";
constexpr const char* kRequestSecret = "RS%2F1";
constexpr const char* kRequestSecretPlain = "RS/1";
constexpr const char* kVerifier = "V-8273619";
constexpr const char* kAccessToken = "AT%3D9";
constexpr const char* kAccessTokenPlain = "AT=9";
constexpr const char* kAccessSecret = "AS%26secret";
constexpr const char* kAccessSecretPlain = "AS&secret";

// Every route of the fake records signature problems in signatureFaults instead of failing inside
// the handler. Tests then compare the list with an empty one at the end.
struct MyspaceView : share_test::ServiceViewTest<Myspace> {
  // What the authorise page sends the browser back with.
  std::string callbackQuery = std::string("?oauth_token=") + kRequestToken + "&oauth_verifier=" + kVerifier;
  // Entries take the form "METHOD path: problem".
  Names signatureFaults;

  // Recomputes the request's signature with the secret its token should have.
  void checkSignature(const share_fakes::RecordedRequest& request, const std::string& tokenSecret,
                      const std::string& token) {
    // A missing Authorization header becomes "", which the parser rejects, so it is reported as
    // "no OAuth header".
    const auto header = share_fakes::parseOAuthAuthorization(request.header("Authorization").value_or(""));
    const std::string where = request.method + " " + request.path;
    if (!header) return signatureFaults.push_back(where + ": no OAuth header");
    const std::string* sent = header->find("oauth_token");
    // An absent oauth_token counts as "", so the request-token step, which expects no token,
    // passes only when none is sent.
    if ((sent ? *sent : "") != token) signatureFaults.push_back(where + ": token " + (sent ? *sent : "none"));
    // The signature is recomputed over the method, the request's full URL on the fake and its form
    // fields, with the consumer secret and the token secret the step should use.
    if (!share_fakes::oauthSignatureMatches(*header, request.method, fake.url(request.path),
                                            request.formFields(), kConsumerSecret, tokenSecret))
      signatureFaults.push_back(where + ": signature");
  }
  MyspaceView() : ServiceViewTest("myspace.sqlite") {}
  void SetUp() override {
    ServiceViewTest::SetUp();
    auto& defaults = core::UserDefaults::standard();
    // Both hosts point at the fake, so every step of sign-in, listing and posting goes to it.
    defaults.set(quilt::kMyspaceAPIHostSetting, core::Value(fake.baseURL()));
    defaults.set(quilt::kMyspaceOpenSocialHostSetting, core::Value(fake.baseURL()));
    defaults.set(quilt::kMyspaceConsumerKeySetting, core::Value(kConsumerKey));
    defaults.set(quilt::kMyspaceConsumerSecretSetting, core::Value(kConsumerSecret));
    // Tests that replace a route call routeService again to get the usual replies back.
    routeService();
  }
  // The service's usual replies, each request's signature checked.
  void routeService() {
    fake.onPath("/request_token", [this](const share_fakes::RecordedRequest& request) {
      // The request-token step is signed with no token and an empty token secret.
      checkSignature(request, "", "");
      return CannedReply::text(
          200, std::string("oauth_token=") + kRequestToken + "&oauth_token_secret=" + kRequestSecret);
    });
    // The authorise page is not signature-checked. It answers 302 to the request's oauth_callback
    // with callbackQuery appended, which sends the browser back to the view's callback.
    fake.onPath("/authorize", [this](const share_fakes::RecordedRequest& request) {
      CannedReply redirect = CannedReply::text(302, "");
      redirect.headers.emplace_back(
          "Location",
          share_fakes::formField(request.formFields(), "oauth_callback").value_or("") + callbackQuery);
      return redirect;
    });
    fake.onPath("/access_token", [this](const share_fakes::RecordedRequest& request) {
      // The access-token step must be signed with the request token and secret in their decoded
      // forms.
      checkSignature(request, kRequestSecretPlain, kRequestTokenPlain);
      return CannedReply::text(
          200, std::string("oauth_token=") + kAccessToken + "&oauth_token_secret=" + kAccessSecret);
    });
    // The profile reply is what the stored-login check at opening reads.
    fake.onPath("/1.0/people/@me/@self", [this](const share_fakes::RecordedRequest& request) {
      checkSignature(request, kAccessSecretPlain, kAccessTokenPlain);
      return json(200, R"({"person":{"id":"myspace.com.person.42","displayName":"Quilter"}})");
    });
    fake.onPath("/1.0/albums/@me/@self", [this](const share_fakes::RecordedRequest& request) {
      checkSignature(request, kAccessSecretPlain, kAccessTokenPlain);
      // The third album has no id, so it should not show in the picker.
      return json(200, R"({"entry":[{"album":{"id":"myspace.com.album.11","caption":"Quilts"}},
                                    {"album":{"id":"myspace.com.album.12","caption":"Travel"}},
                                    {"album":{"caption":"no id"}}],"count":3})");
    });
    // Routes for both albums and for "0", the id used when no album is chosen; each answers 201
    // with a statusLink.
    for (const char* album : {"myspace.com.album.11", "myspace.com.album.12", "0"})
      fake.onPath(std::string("/1.0/mediaitems/@me/@self/") + album,
                  [this](const share_fakes::RecordedRequest& request) {
                    checkSignature(request, kAccessSecretPlain, kAccessTokenPlain);
                    return json(201, R"({"statusLink":"http://opensocial.example.com/items/9"})");
                  });
  }
  void TearDown() override {
    share_test::removeDefaults({quilt::kMyspaceAPIHostSetting, quilt::kMyspaceOpenSocialHostSetting,
                                quilt::kMyspaceConsumerKeySetting, quilt::kMyspaceConsumerSecretSetting});
    ServiceViewTest::TearDown();
  }
  // Writes the access token and secret in their encoded forms, as the access-token reply spells
  // them, so opening finds a login as if it had signed in.
  void storeLogin() {
    const quilt::AccountStore store(database);
    store.checkDB(Myspace::kTable, quilt::AccountStore::kNarrowObjectWidth);
    store.setToDB(Myspace::kTable, Myspace::kTokenKey, std::string(kAccessToken), false);
    store.setToDB(Myspace::kTable, Myspace::kSecretKey, std::string(kAccessSecret), false);
  }
  void openLoggedIn() {
    storeLogin();
    open();
    // Waits until the profile check at opening has ended before asserting that the login was kept.
    ASSERT_TRUE(runBoth([&] { return idle(); }));
    ASSERT_TRUE(view->msHaveAccessToken());
  }
  // Taps the login button; waits until the sign-in has ended (the panel gone, or never shown).
  void signIn() {
    tap(view->loginButton());
    // Waits until the view is idle and no login panel is left. It then lets the recording browser
    // finish and moves the host clock by one second before any checks.
    ASSERT_TRUE(runBoth([&] { return idle() && !view->loginView(); }, 20));
    browser->waitUntilIdle();
    host.advance(1);
  }
  std::shared_ptr<quilt::ListPicker> openAlbums() {
    tap(view->rowButton("album"));
    // Returns nullptr when the view does not become idle. Otherwise it lets the picker slide in
    // and returns it, which is null when no list was shown.
    if (!runBoth([&] { return idle(); })) return nullptr;
    host.advance(0.3);
    return view->picker();
  }
  std::optional<std::string> stored(const char* key) {
    // No value when the key is not in the table.
    return quilt::AccountStore(database).getFromDB(Myspace::kTable, key, false);
  }
};

TEST_F(MyspaceView, SignsInInTheBrowserChoosesAnAlbumAndPostsThePhoto) {
  // Collects the log until stop(), so it can be searched at the end for secrets.
  share_test::CapturedLog log;
  open();
  EXPECT_EQ(loginTitle(), localizedText("LOG_IN"));
  // Opening without a stored login sends no request.
  EXPECT_TRUE(fake.requests().empty());
  EXPECT_EQ(view->textField("title")->text(), "Quiltorama! Photo");

  signIn();
  ASSERT_EQ(browser->opened.size(), 1u);
  const std::string page = browser->opened[0];
  // The page is the fake's authorise URL, with a loopback callback on some port.
  ASSERT_EQ(page.rfind(fake.url("/authorize?oauth_callback=http%3A%2F%2F127.0.0.1%3A"), 0), 0u) << page;
  // Decoding the query gives the plain token, while the raw page still carries the encoded one
  // just before "&lang=".
  const auto query = share_fakes::decodeFormURLEncoded(page.substr(page.find('?') + 1));
  ASSERT_TRUE(query);
  EXPECT_EQ(share_fakes::formField(*query, "oauth_token"), kRequestTokenPlain);
  EXPECT_NE(page.find(std::string("&oauth_token=") + kRequestToken + "&lang="), std::string::npos);
  EXPECT_NE(page.find("&myspaceid.permissions=AllowActivitiesAutoPublish%7CAddPhotosAlbums"),
            std::string::npos);
  // The access token was asked for with the verifier the browser brought back.
  const auto exchange = fake.requestsTo("path:/access_token");
  ASSERT_EQ(exchange.size(), 1u);
  EXPECT_EQ(exchange[0].method, "GET");
  const auto header = share_fakes::parseOAuthAuthorization(*exchange[0].header("Authorization"));
  ASSERT_TRUE(header && header->find("oauth_verifier"));
  EXPECT_EQ(*header->find("oauth_verifier"), kVerifier);
  EXPECT_EQ(header->realm, "");
  EXPECT_TRUE(view->msHaveAccessToken());
  EXPECT_EQ(loginTitle(), localizedText("LOG_OUT"));
  EXPECT_EQ(view->oauthToken(), kAccessToken);
  EXPECT_EQ(stored(Myspace::kTokenKey), kAccessToken);
  EXPECT_EQ(stored(Myspace::kSecretKey), kAccessSecret);

  // The albums: those with an id and a caption.
  const auto picker = openAlbums();
  ASSERT_TRUE(picker);
  Names rows;
  for (const auto& row : picker->rows()) rows.push_back(row.text);
  EXPECT_EQ(rows, (Names{"Quilts", "Travel"}));
  // Row 1 is "Travel", whose id is myspace.com.album.12.
  tap(picker->tableView()->cellForRowAtIndexPath({0, 1}));
  host.advance(0.3);
  EXPECT_EQ(view->valueLabel("album")->text(), "Travel");
  EXPECT_FALSE(view->picker());

  // With "&", "=" and letters beyond ASCII in the caption, the query shows the blanks as %20 and
  // the letters as percent-encoded UTF-8 bytes.
  view->textField("title")->setText("Spring & Fall = Ünïcode");
  EXPECT_EQ(sendAndAwaitResult(*view), localizedText("UPLOAD_COMPLETE"));
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  const auto posts = fake.requestsTo("path:/1.0/mediaitems/@me/@self/myspace.com.album.12");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].method, "POST");
  EXPECT_EQ(posts[0].query, "type=image&caption=Spring%20%26%20Fall%20%3D%20%C3%9Cn%C3%AFcode");
  // The photo goes up as raw bytes with Content-Type image/jpg and a matching Content-Length. A
  // body beginning with FF D8 and longer than 100 bytes shows more than a marker was sent.
  EXPECT_EQ(posts[0].header("Content-Type"), "image/jpg");
  EXPECT_EQ(posts[0].header("Content-Length"), std::to_string(posts[0].body.size()));
  ASSERT_GT(posts[0].body.size(), 100u);
  EXPECT_EQ(posts[0].body[0], 0xFF);
  EXPECT_EQ(posts[0].body[1], 0xD8);
  EXPECT_EQ(signatureFaults, Names{});

  const std::string logged = log.stop();
  // None of the listed tokens, secrets or the verifier, nor the name oauth_signature, may show up
  // in the log.
  for (const std::string& secret :
       {std::string(kRequestToken), std::string(kRequestTokenPlain), std::string(kRequestSecret),
        std::string(kAccessToken), std::string(kAccessSecretPlain), std::string(kVerifier),
        std::string(kConsumerSecret), std::string("oauth_signature")})
    EXPECT_EQ(logged.find(secret), std::string::npos) << secret << "\n" << logged;
}

// Only a 200 profile with a non-empty id keeps the login; the number 42 counts. Every other reply
// clears the flag and both stored values and shows LOG_IN.
TEST_F(MyspaceView, TheStoredLoginIsCheckedAtOpening) {
  const struct {
    const char* name;
    CannedReply reply;
    bool kept;
  } cases[] = {
      {"the profile", json(200, R"({"person":{"id":42}})"), true},
      {"a profile without id", json(200, R"({"person":{"displayName":"x"}})"), false},
      {"a profile with an empty id", json(200, R"({"person":{"id":""}})"), false},
      {"person is no object", json(200, R"({"person":"42"})"), false},
      {"refused", CannedReply::text(401, "oauth_problem=token_rejected"), false},
      {"a profile on an error page", json(500, R"({"person":{"id":42}})"), false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    // Each case starts again from a fresh database holding only the stored login.
    std::filesystem::remove(database);
    storeLogin();
    fake.onPath("/1.0/people/@me/@self",
                [this, reply = each.reply](const share_fakes::RecordedRequest& request) {
                  checkSignature(request, kAccessSecretPlain, kAccessTokenPlain);
                  return reply;
                });
    open();
    ASSERT_TRUE(runBoth([&] { return idle(); }));
    EXPECT_EQ(view->msHaveAccessToken(), each.kept);
    EXPECT_EQ(loginTitle(), localizedText(each.kept ? "LOG_OUT" : "LOG_IN"));
    EXPECT_EQ(stored(Myspace::kTokenKey).has_value(), each.kept);
    EXPECT_EQ(stored(Myspace::kSecretKey).has_value(), each.kept);
  }
  EXPECT_EQ(signatureFaults, Names{});
}

TEST_F(MyspaceView, RefusedTokenStepsAlertAndLeaveTheUserSignedOut) {
  open();
  const struct {
    const char* name;
    const char* path;
    CannedReply reply;
    std::string message;
    // Request-token failures stop before the browser opens. Access-token failures come after the
    // authorise page has opened once.
    size_t pagesOpened;
  } cases[] = {
      {"request token refused", "/request_token", CannedReply::text(401, "oauth_problem=signature_invalid"),
       "oAuth Problem", 0},
      {"request token of one pair", "/request_token", CannedReply::text(200, "oauth_token=only"),
       "oAuth Problem", 0},
      {"access token refused by name", "/access_token",
       CannedReply::text(401, "oauth_problem=token_rejected"), "oAuth Problem", 1},
      {"access token empty", "/access_token", CannedReply::text(200, ""), "oAuth Problem", 1},
      {"access token refusal of two pairs", "/access_token",
       CannedReply::text(400, "error=invalid_request&error_description=Missing+verifier."),
       localizedText("ERROR_LOGIN_ERROR_MSG"), 1},
      {"access token unreadable", "/access_token", CannedReply::text(500, "<html>Server Error</html>"),
       localizedText("ERROR_LOGIN_ERROR_MSG"), 1},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    // Pages are counted per case by taking the difference from the count before it.
    const size_t opened = browser->opened.size();
    fake.onPath(each.path, each.reply);
    signIn();
    EXPECT_EQ(browser->opened.size() - opened, each.pagesOpened);
    EXPECT_EQ(dismissAlert(), localizedText("ERROR_LOGIN_ERROR_TITLE") + "|" + each.message);
    EXPECT_FALSE(view->msHaveAccessToken());
    EXPECT_EQ(loginTitle(), localizedText("LOG_IN"));
    EXPECT_FALSE(stored(Myspace::kTokenKey));
    EXPECT_FALSE(view->loginView());
    // Restores every route, so the next case changes only its own step.
    routeService();
  }
}

// The token steps take their pairs only from the service's answer of success: an error page or a 200 page
// carrying them signs nobody in and stores nothing.
TEST_F(MyspaceView, TheTokenStepsNeedTheServicesAnswerOfSuccess) {
  open();
  // Copies the reply and changes only its status, so the same pairs can be tried on error pages.
  const auto withStatus = [](CannedReply reply, int status) {
    reply.status = status;
    return reply;
  };
  const CannedReply refused = CannedReply::text(401, "oauth_problem=token_rejected");
  for (const char* path : {"/request_token", "/access_token"}) {
    // The access values serve as a well-formed pair on both paths.
    const CannedReply pairs = CannedReply::text(
        200, std::string("oauth_token=") + kAccessToken + "&oauth_token_secret=" + kAccessSecret);
    // The table rows come from falseSuccesses, each a name and a reply, and the rows below are
    // added to them.
    auto table = share_fakes::falseSuccesses(fake, pairs, refused);
    table.push_back({"the pairs on an error page (401)", withStatus(pairs, 401)});
    table.push_back({"the pairs on an error page (500)", withStatus(pairs, 500)});
    // The pairs there, with nothing in them.
    table.push_back({"an empty pair", CannedReply::text(200, "oauth_token=&oauth_token_secret=")});
    table.push_back(
        {"an empty token",
         CannedReply::text(200, std::string("oauth_token=&oauth_token_secret=") + kAccessSecret)});
    table.push_back({"an empty secret", CannedReply::text(200, std::string("oauth_token=") + kAccessToken +
                                                                   "&oauth_token_secret=")});
    for (const auto& each : table) {
      SCOPED_TRACE(std::string(path) + ": " + each.name);
      fake.onPath(path, each.reply);
      signIn();
      const std::string alert = dismissAlert();
      EXPECT_EQ(alert.rfind(localizedText("ERROR_LOGIN_ERROR_TITLE") + "|", 0), 0u) << alert;
      EXPECT_FALSE(view->msHaveAccessToken());
      EXPECT_EQ(loginTitle(), localizedText("LOG_IN"));
      EXPECT_FALSE(stored(Myspace::kTokenKey));
      EXPECT_FALSE(stored(Myspace::kSecretKey));
      EXPECT_FALSE(view->loginView());
    }
    // Restoring the routes after each path means the access-token cases run after a request-token
    // step that works.
    routeService();
  }
  // With the usual routes back, a last sign-in succeeds and stores the token, so the failed
  // attempts left nothing in the way.
  signIn();
  EXPECT_TRUE(view->msHaveAccessToken());
  EXPECT_EQ(stored(Myspace::kTokenKey), kAccessToken);
}

TEST_F(MyspaceView, ACallbackWithoutAVerifierStillAsksForTheAccessToken) {
  open();
  // Set before signIn, so the authorise redirect carries the token alone.
  callbackQuery = std::string("?oauth_token=") + kRequestToken;
  signIn();
  const auto exchange = fake.requestsTo("path:/access_token");
  ASSERT_EQ(exchange.size(), 1u);
  const auto header = share_fakes::parseOAuthAuthorization(*exchange[0].header("Authorization"));
  ASSERT_TRUE(header);
  // The header has no verifier entry, and its signature still checks out.
  EXPECT_FALSE(header->find("oauth_verifier"));
  EXPECT_TRUE(view->msHaveAccessToken());
  EXPECT_EQ(signatureFaults, Names{});
}

TEST_F(MyspaceView, AlbumChoicesAndTheirIds) {
  openLoggedIn();
  // No album chosen: the album id "0".
  EXPECT_EQ(sendAndAwaitResult(*view), localizedText("UPLOAD_COMPLETE"));
  // With nothing chosen, the post goes to the album path "0".
  EXPECT_EQ(fake.requestsTo("path:/1.0/mediaitems/@me/@self/0").size(), 1u);

  // The view is opened again, so nothing from the first send is carried over.
  open();
  ASSERT_TRUE(runBoth([&] { return idle(); }));
  // The first entry holds two albums and the second holds one. The string and the entry whose
  // value is no object are skipped, giving the rows Twin, Other, Twin.
  fake.onPath("/1.0/albums/@me/@self",
              json(200, R"({"entry":[{"a":{"id":"myspace.com.album.11","caption":"Twin"},
                                                               "b":{"id":"x","caption":"Other"}},
                                                              {"a":{"id":"myspace.com.album.12","caption":"Twin"}},
                                                              "text",{"a":"no object"}]})"));
  const auto picker = openAlbums();
  ASSERT_TRUE(picker);
  Names rows;
  for (const auto& row : picker->rows()) rows.push_back(row.text);
  EXPECT_EQ(rows, (Names{"Twin", "Other", "Twin"}));
  // Both rows of one caption go to the id met last.
  EXPECT_EQ(view->checkAlbumId("Twin"), "myspace.com.album.12");
  // A caption that is not in the list maps to "0".
  EXPECT_EQ(view->checkAlbumId("unknown"), "0");
  // Cancelling keeps the label as it was.
  tap(picker->navigationBar()->leftView());
  host.advance(0.3);
  EXPECT_EQ(view->valueLabel("album")->text(), "");

  // A list that fails or is empty shows nothing, and no alert.
  for (const CannedReply& reply : {json(200, R"({"entry":[]})"), json(200, R"({"count":0})"),
                                   CannedReply::text(500, "<html>oops</html>", "text/html")}) {
    fake.onPath("/1.0/albums/@me/@self", reply);
    EXPECT_FALSE(openAlbums());
    EXPECT_EQ(dismissAlert(), "");
  }
}

TEST_F(MyspaceView, APostAndTheAlbumListCountOnlyOnTheServicesAnswerOfSuccess) {
  openLoggedIn();
  const std::string post = "/1.0/mediaitems/@me/@self/0";
  const CannedReply taken = json(201, R"({"statusLink":"http://opensocial.example.com/items/9"})");
  const CannedReply refused = json(403, R"({"error":{"code":403,"message":"no album"}})");
  // Each false success makes the send report FAILED and records no result.
  for (const auto& each : share_fakes::falseSuccesses(fake, taken, refused)) {
    SCOPED_TRACE("post: " + each.name);
    fake.onPath(post, each.reply);
    EXPECT_EQ(sendAndAwaitResult(*view), localizedText("FAILED"));
    EXPECT_TRUE(recorder->results.empty());
  }
  const CannedReply albums =
      json(200, R"({"entry":[{"album":{"id":"myspace.com.album.11","caption":"Quilts"}}]})");
  auto table = share_fakes::falseSuccesses(fake, albums, refused);
  CannedReply onErrorPage = albums;
  onErrorPage.status = 500;
  table.push_back({"the list on an error page", onErrorPage});
  for (const auto& each : table) {
    SCOPED_TRACE("albums: " + each.name);
    fake.onPath("/1.0/albums/@me/@self", each.reply);
    // Each of them shows no picker.
    EXPECT_FALSE(openAlbums());
  }
  fake.onPath("/1.0/albums/@me/@self", albums);
  ASSERT_TRUE(openAlbums());
  fake.onPath(post, taken);
  // Cancelling leaves no album chosen, so the post goes to "0", whose route was just set to the
  // success reply.
  tap(view->picker()->navigationBar()->leftView());
  host.advance(0.3);
  EXPECT_EQ(sendAndAwaitResult(*view), localizedText("UPLOAD_COMPLETE"));
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
}

TEST_F(MyspaceView, PostFailuresShowTheErrorMarkAndKeepTheView) {
  openLoggedIn();
  // No statusLink, a nested one, an empty or null one, plain text and a statusLink on a 500 all
  // count as failures.
  for (const CannedReply& reply :
       {json(200, R"({"id":"9"})"), json(201, R"({"item":{"statusLink":"x"}})"),
        json(201, R"({"statusLink":""})"), json(201, R"({"statusLink":null})"),
        CannedReply::text(200, "statusLink"), json(500, R"({"statusLink":"x/9"})")}) {
    fake.onPath("/1.0/mediaitems/@me/@self/0", reply);
    EXPECT_EQ(sendAndAwaitResult(*view), localizedText("FAILED"));
    EXPECT_TRUE(recorder->results.empty());
    // After a failure the send button and the title field stay enabled, so the user can send
    // again.
    EXPECT_TRUE(view->sendButton()->isEnabled());
    EXPECT_TRUE(view->textField("title")->isEnabled());
  }
  // The OpenSocial host is moved to an unused loopback port, so the post cannot connect; TearDown
  // removes the setting.
  core::UserDefaults::standard().set(
      quilt::kMyspaceOpenSocialHostSetting,
      core::Value("http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort())));
  EXPECT_EQ(sendAndAwaitResult(*view), localizedText("FAILED"));
}

TEST_F(MyspaceView, ChecksBeforeEachStep) {
  open();
  tap(view->rowButton("album"));
  EXPECT_EQ(dismissAlert(), alertText("WARNING", "WARNING_LOGIN_MSG"));
  tap(view->sendButton());
  EXPECT_EQ(dismissAlert(), alertText("WARNING", "WARNING_LOGIN_MSG"));
  // Offline, a send by a signed-out user shows the connection alert and not the login warning, so
  // connectivity is checked first.
  share_test::setOnline(false);
  tap(view->sendButton());
  EXPECT_EQ(dismissAlert(),
            alertText("ERROR_INTERNET_CONNECTION_CHECK_TITLE", "ERROR_INTERNET_CONNECTION_CHECK_MSG"));
  // None of these checks sent a request.
  EXPECT_TRUE(fake.requests().empty());

  share_test::setOnline(true);
  openLoggedIn();
  view->textField("title")->setText("");
  tap(view->sendButton());
  // An empty title gets a warning and sends no post.
  EXPECT_EQ(dismissAlert(), alertText("WARNING", "FLICKR_INPUT_TITLE"));
  EXPECT_TRUE(fake.requestsTo("path:/1.0/mediaitems/@me/@self/0").empty());
}

TEST_F(MyspaceView, SigningOutAndInAgainReplacesTheRows) {
  openLoggedIn();
  // Tapping the button while signed in signs out: the title, the flag and the stored token all go.
  tap(view->loginButton());
  EXPECT_EQ(loginTitle(), localizedText("LOG_IN"));
  EXPECT_FALSE(view->msHaveAccessToken());
  EXPECT_FALSE(stored(Myspace::kTokenKey));
  signIn();
  EXPECT_EQ(stored(Myspace::kTokenKey), kAccessToken);
  // One row per key.
  EXPECT_EQ(quilt::AccountStore(database).getFromDB(Myspace::kTable, Myspace::kSecretKey, false),
            kAccessSecret);
  EXPECT_EQ(signatureFaults, Names{});
}

TEST_F(MyspaceView, TheShareScreenOffersNoButtonButTheViewIsWhole) {
  // The registry has no button for this service, yet the view below is still built in full.
  quilt::ShareServiceRegistry registry;
  quilt::registerShareServices(registry);
  EXPECT_FALSE(registry.has(quilt::kShareMyspace));
  open();
  // The frames are fixed values, so layout changes show up here.
  EXPECT_EQ(view->textField("title")->frame(), gfx::Rect(95, 143, 200, 30));
  EXPECT_EQ(view->rowButton("album")->frame(), gfx::Rect(270, 170, 30, 30));
  EXPECT_EQ(view->loginButton()->frame(), gfx::Rect(100, 215, 120, 28));
  // The album row's caption uses the CYWORLD_ALBUMS text.
  EXPECT_EQ(view->captionLabel("album")->text(), localizedText("CYWORLD_ALBUMS"));
}

}  // namespace
