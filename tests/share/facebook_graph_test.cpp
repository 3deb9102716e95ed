// The social network's posting view through its real panel against the loopback fake: the sign-in in the
// pop-in panel (the test plays the browser, which follows the authorise page's redirect and hands the
// fragment back), the stored token checked at opening, the wall and a group as targets with the group
// list, the hand-built multipart post read back part by part, the failures of each step and the log-out.
#include "share/services/facebook_graph.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/localized_text.h"
#include "foundation/service_settings.h"
#include "platform/core/user_defaults.h"
#include "platform/net/web_auth_session.h"
#include "platform/ui/controls/table_view_cell.h"
#include "share/kit/account_store.h"
#include "share/services/share_services.h"
#include "tests/net/net_test_support.h"
#include "tests/share/captured_log.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/fakes/false_successes.h"
#include "tests/share/service_view_fixture.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace {

using quilt::FacebookGraph;
using quilt::localizedText;
using share_fakes::CannedReply;
using share_test::alertText;
const auto json = share_test::jsonReply;
using Names = std::vector<std::string>;

constexpr const char* kToken = "AAAB|tok/en+1";                  // as the service hands it over
constexpr const char* kTokenInFragment = "AAAB%7Ctok%2Fen%2B1";  // as it stands in the redirect
constexpr const char* kTokenInQuery = "AAAB%7Ctok%2Fen%2B1";     // the view's form encoding

struct FacebookView : share_test::ServiceViewTest<FacebookGraph> {
  // What the authorise page sends the browser back with, after the loopback redirect address.
  std::string authorizeReturn = std::string("#access_token=") + kTokenInFragment + "&expires_in=0";

  FacebookView() : ServiceViewTest("facebook.sqlite") {}
  void SetUp() override {
    ServiceViewTest::SetUp();
    auto& defaults = core::UserDefaults::standard();
    defaults.set(quilt::kFacebookAPIHostSetting, core::Value(fake.baseURL()));
    defaults.set(quilt::kFacebookWebHostSetting, core::Value(fake.baseURL()));
    fake.onPath("/oauth/authorize", [this](const share_fakes::RecordedRequest& request) {
      CannedReply redirect = CannedReply::text(302, "");
      const auto fields = request.formFields();
      redirect.headers.emplace_back(
          "Location", share_fakes::formField(fields, "redirect_uri").value_or("") + authorizeReturn);
      return redirect;
    });
    fake.onPath("/me", json(200, R"({"id":"100001","name":"Quilter"})"));
    fake.onPath("/me/groups", json(200, R"({"data":[{"id":"111","name":"x"},{"id":222},{"name":"no id"}],
                                           "paging":{"next":"later"}})"));
    fake.onPath("/111", json(200, R"({"id":"111","name":"Patchwork Circle","privacy":"OPEN"})"));
    fake.onPath("/222", json(200, R"({"id":"222","name":"Quilt Guild"})"));
    fake.onPath("/me/photos", json(200, R"({"id":"9001"})"));
    fake.onPath("/111/photos", json(200, R"({"id":"9002","post_id":"111_9002"})"));
  }
  void TearDown() override {
    share_test::removeDefaults({quilt::kFacebookAPIHostSetting, quilt::kFacebookWebHostSetting});
    ServiceViewTest::TearDown();
  }
  void storeToken(const std::string& token) {
    quilt::AccountStore(database).checkDB(FacebookGraph::kTable);
    quilt::AccountStore(database).setToDB(FacebookGraph::kTable, FacebookGraph::kTokenKey, token, false);
  }
  void openLoggedIn() {
    storeToken(kToken);
    open();
    ASSERT_TRUE(runBoth([&] { return idle(); }));
    ASSERT_EQ(view->accessToken(), kToken);
  }
  // Taps the login button and waits until the panel has gone again.
  void signIn() {
    tap(view->loginButton());
    ASSERT_TRUE(view->dialog());
    ASSERT_TRUE(runBoth([&] { return !view->dialog(); }, 20));
    browser->waitUntilIdle();
  }
  // Opens the group list and lets it slide in.
  std::shared_ptr<quilt::ListPicker> openGroups() {
    tap(view->rowButton("group"));
    if (!runBoth([&] { return idle(); })) return nullptr;
    host.advance(0.6);
    return view->picker();
  }
  void choose(int row) {
    const auto picker = openGroups();
    ASSERT_TRUE(picker);
    tap(picker->tableView()->cellForRowAtIndexPath({0, row}));
    host.advance(0.6);
  }
  // Sends; answers the alert shown ("" for none).
  std::string send() {
    const size_t before = fake.requests().size();
    tap(view->sendButton());
    if (!view->progressHUD()) return dismissAlert();
    EXPECT_TRUE(runBoth([&] { return fake.requests().size() > before; }, 30));
    finishUpload(*view);
    runBoth([&] { return idle(); });
    return dismissAlert();
  }
};

TEST_F(FacebookView, SignsInInThePanelChoosesAGroupAndPostsThePhoto) {
  share_test::CapturedLog log;
  open();
  EXPECT_EQ(loginTitle(), localizedText("LOG_IN"));
  EXPECT_TRUE(fake.requests().empty());  // no stored token, no check
  EXPECT_TRUE(view->needInitialKeyboardOpen());

  signIn();
  ASSERT_EQ(browser->opened.size(), 1u);
  const std::string page = browser->opened[0];
  ASSERT_EQ(
      page.rfind(fake.url("/oauth/authorize?client_id=304917562238406&redirect_uri=http://127.0.0.1:"), 0),
      0u)
      << page;
  EXPECT_NE(
      page.find("&type=user_agent&display=touch&scope=publish_stream,user_about_me,user_groups,read_stream"),
      std::string::npos);
  EXPECT_EQ(page.find("user_photos"), std::string::npos);
  EXPECT_EQ(view->accessToken(), kToken);
  EXPECT_EQ(loginTitle(), localizedText("LOG_OUT"));
  EXPECT_EQ(quilt::AccountStore(database).getFromDB(FacebookGraph::kTable, "authtoken", false), kToken);

  // The groups: the list, then each group on its own; the wall first.
  const auto picker = openGroups();
  ASSERT_TRUE(picker);
  Names rows;
  for (const auto& row : picker->rows()) rows.push_back(row.text);
  EXPECT_EQ(rows, (Names{localizedText("UPLOAD_MY_WALL"), "Patchwork Circle", "Quilt Guild"}));
  for (const char* path : {"/me/groups", "/111", "/222"}) {
    const auto asked = fake.requestsTo(std::string("path:") + path);
    ASSERT_EQ(asked.size(), 1u) << path;
    EXPECT_EQ(asked[0].query, std::string("access_token=") + kTokenInQuery) << path;
  }
  tap(picker->tableView()->cellForRowAtIndexPath({0, 1}));
  host.advance(0.6);
  EXPECT_EQ(view->valueLabel("group")->text(), "Patchwork Circle");
  EXPECT_FALSE(view->picker());
  EXPECT_TRUE(view->textView("message")->isFirstResponder());  // the keyboard is back for the message

  view->textView("message")->setText("Spring quilt, finished");
  EXPECT_EQ(send(), "");
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  const auto posts = fake.requestsTo("path:/111/photos");
  ASSERT_EQ(posts.size(), 1u);
  const auto& post = posts[0];
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.header("Content-Type"), "multipart/form-data; boundary=Larkstone_Boundary");
  EXPECT_EQ(post.header("Content-Length"), std::to_string(post.body.size()));
  const std::string raw(post.body.begin(), post.body.end());
  EXPECT_EQ(
      raw.rfind(
          "--Larkstone_Boundary\r\nContent-Disposition: form-data; name=\"caption\"\r\n\r\nQuiltorama\r\n",
          0),
      0u);
  EXPECT_TRUE(raw.ends_with(std::string("\r\n--Larkstone_Boundary\r\nContent-Disposition: form-data; "
                                        "name=\"access_token\"\r\n\r\n") +
                            kToken + "\r\n--Larkstone_Boundary--\r\n"));
  const auto body = share_fakes::decodeMultipart(*post.header("Content-Type"), post.body);
  ASSERT_TRUE(body);
  Names names;
  for (const auto& part : body->parts) names.push_back(part.name);
  EXPECT_EQ(names, (Names{"caption", "description", "message", "media", "access_token"}));
  EXPECT_EQ(body->parts[1].text(), "Quiltorama");
  EXPECT_EQ(body->parts[2].text(), "Spring quilt, finished");
  EXPECT_EQ(body->parts[3].fileName, "media.png");
  EXPECT_FALSE(body->parts[3].header("Content-Type"));
  ASSERT_GT(body->parts[3].bytes.size(), 100u);
  EXPECT_EQ(body->parts[3].bytes[0], 0xFF);  // JPEG bytes under the PNG name
  EXPECT_EQ(body->parts[3].bytes[1], 0xD8);
  EXPECT_EQ(body->parts[4].text(), kToken);

  const std::string logged = log.stop();
  EXPECT_NE(logged.find("url = "), std::string::npos);
  for (const std::string& secret :
       {std::string(kToken), std::string(kTokenInQuery), std::string("access_token=")})
    EXPECT_EQ(logged.find(secret), std::string::npos) << secret << "\n" << logged;
}

TEST_F(FacebookView, TheTargetDecidesThePath) {
  openLoggedIn();
  fake.onPath("/me/groups", json(200, R"({"data":[{"id":"111"},{"id":"333"}]})"));
  fake.onPath("/333", json(200, R"({"id":"333","name":"Patchwork Circle"})"));
  fake.onPath("/333/photos", json(200, R"({"id":"1"})"));
  fake.onPath("//photos", CannedReply::text(404, "<html>Not Found</html>", "text/html"));
  const struct {
    const char* name;
    int row;            // -1: no choice
    std::string label;  // written over the chosen row's name afterwards ("" keeps it)
    const char* path;
  } cases[] = {
      {"nothing chosen", -1, "", "/me/photos"},
      {"the wall chosen", 0, "", "/me/photos"},
      {"two groups of one name: the first", 2, "", "/111/photos"},
      {"a name the list no longer has", 1, "Gone Group", "//photos"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    recorder->results.clear();
    if (each.row >= 0) choose(each.row);
    if (!each.label.empty()) view->valueLabel("group")->setText(each.label);
    const size_t before = fake.requestsTo(std::string("path:") + each.path).size();
    const std::string alert = send();
    EXPECT_EQ(fake.requestsTo(std::string("path:") + each.path).size(), before + 1);
    // The unknown path is no page of the service: the post fails and the view stays.
    EXPECT_EQ(alert,
              each.path == std::string("//photos") ? alertText("ERROR_FAIL", "ERROR_UPLOAD_FAIL_MSG") : "");
    if (each.path != std::string("//photos")) {
      EXPECT_EQ(recorder->results, std::vector<bool>{true});
    }
    open();
    ASSERT_TRUE(runBoth([&] { return idle(); }));
  }
}

TEST_F(FacebookView, TheStoredTokenIsCheckedAtOpening) {
  const struct {
    const char* name;
    CannedReply reply;
    bool loggedIn;
  } cases[] = {
      {"the service knows the user", json(200, R"({"id":"1","name":"Quilter"})"), true},
      {"refused", json(400, R"({"error":{"type":"OAuthException","message":"expired"}})"), false},
      {"error member with success", json(200, R"({"error":{"message":"expired"}})"), false},
      // Only the user's id is the service's yes.
      {"a reply without error that is no JSON", CannedReply::text(200, "true"), false},
      {"an object without the user's id", json(200, R"({"name":"Quilter"})"), false},
      {"an outage", CannedReply::text(503, "<html>down</html>", "text/html"), false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    std::filesystem::remove(database);
    storeToken("stored-token");
    fake.onPath("/me", each.reply);
    open();
    ASSERT_TRUE(runBoth([&] { return idle(); }));
    EXPECT_EQ(view->haveAccessToken(), each.loggedIn);
    EXPECT_EQ(view->accessToken(), each.loggedIn ? "stored-token" : "");
    EXPECT_EQ(loginTitle(), localizedText(each.loggedIn ? "LOG_OUT" : "LOG_IN"));
    // The row stays either way; the next login replaces it.
    EXPECT_EQ(quilt::AccountStore(database).getFromDB(FacebookGraph::kTable, "authtoken", false),
              "stored-token");
    EXPECT_EQ(fake.requestsTo("path:/me").back().query, "access_token=stored-token");
  }
  // A refused token is replaced by the next login.
  signIn();
  EXPECT_EQ(quilt::AccountStore(database).getFromDB(FacebookGraph::kTable, "authtoken", false), kToken);
}

TEST_F(FacebookView, PostFailuresAlertAndKeepTheView) {
  openLoggedIn();
  const struct {
    const char* name;
    CannedReply reply;
    bool posted;
  } cases[] = {
      {"error member", json(400, R"({"error":{"message":"(#200) permission"}})"), false},
      {"error member with success", json(200, R"({"error":"no"})"), false},
      {"server error page", CannedReply::text(500, "<html>Internal error</html>", "text/html"), false},
      {"an answer that is no JSON", CannedReply::text(200, "ok"), false},
      {"an object without the photo's id", json(200, R"({"post_id":"1_2"})"), false},
      {"the photo's id", json(200, R"({"id":"77"})"), true},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    recorder->results.clear();
    fake.onPath("/me/photos", each.reply);
    view->textView("message")->setText("kept");
    EXPECT_EQ(send(), each.posted ? "" : alertText("ERROR_FAIL", "ERROR_UPLOAD_FAIL_MSG"));
    EXPECT_EQ(recorder->results, each.posted ? std::vector<bool>{true} : std::vector<bool>{});
    if (each.posted) {
      open();
      ASSERT_TRUE(runBoth([&] { return idle(); }));
      continue;
    }
    // The message, the target and the login survive, and the buttons are back.
    EXPECT_EQ(view->textView("message")->text(), "kept");
    EXPECT_EQ(view->accessToken(), kToken);
    EXPECT_TRUE(view->sendButton()->isEnabled());
    EXPECT_TRUE(view->loginButton()->isEnabled());
  }
  // No answer at all.
  core::UserDefaults::standard().set(
      quilt::kFacebookAPIHostSetting,
      core::Value("http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort())));
  tap(view->sendButton());
  ASSERT_TRUE(runBoth([&] { return share_test::findAlert(window) != nullptr; }, 30));
  EXPECT_EQ(dismissAlert(), alertText("ERROR_FAIL", "ERROR_UPLOAD_FAIL_MSG"));
}

// Each call of the view against the replies that are no answer of success though the exchange went well:
// the post, the stored token's check, the group list.
TEST_F(FacebookView, NothingButTheServicesAnswerOfSuccessCounts) {
  const CannedReply refusal = json(400, R"({"error":{"type":"OAuthException","message":"(#200) no"}})");
  openLoggedIn();
  const CannedReply photo = json(200, R"({"id":"9001","post_id":"100001_9001"})");
  auto table = share_fakes::falseSuccesses(fake, photo, refusal);
  table.push_back({"the service's error cut off halfway", json(200, R"({"error":{"type":"OAuthExc)")});
  for (const auto& each : table) {
    SCOPED_TRACE("post: " + each.name);
    fake.onPath("/me/photos", each.reply);
    EXPECT_EQ(send(), alertText("ERROR_FAIL", "ERROR_UPLOAD_FAIL_MSG"));
    EXPECT_TRUE(recorder->results.empty());
  }
  fake.onPath("/me/photos", photo);
  EXPECT_EQ(send(), "");
  EXPECT_EQ(recorder->results, std::vector<bool>{true});

  const CannedReply me = json(200, R"({"id":"100001","name":"Quilter"})");
  for (const auto& each : share_fakes::falseSuccesses(fake, me, refusal)) {
    SCOPED_TRACE("token check: " + each.name);
    fake.onPath("/me", each.reply);
    open();
    ASSERT_TRUE(runBoth([&] { return idle(); }));
    EXPECT_FALSE(view->haveAccessToken());
    EXPECT_EQ(loginTitle(), localizedText("LOG_IN"));
  }
  fake.onPath("/me", me);
  openLoggedIn();

  const CannedReply groups = json(200, R"({"data":[{"id":"111","name":"x"},{"id":"222"}]})");
  for (const auto& each : share_fakes::falseSuccesses(fake, groups, refusal)) {
    SCOPED_TRACE("group list: " + each.name);
    fake.onPath("/me/groups", each.reply);
    EXPECT_FALSE(openGroups());
    EXPECT_EQ(dismissAlert(), "");
  }
  fake.onPath("/me/groups", groups);
  const auto picker = openGroups();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->rows().size(), 3u);
}

TEST_F(FacebookView, GroupListFailuresShowNoPickerAndAnEmptyListShowsTheWallAlone) {
  openLoggedIn();
  fake.onPath("/me/groups", CannedReply::text(500, "<html>oops</html>", "text/html"));
  EXPECT_FALSE(openGroups());
  EXPECT_EQ(dismissAlert(), "");
  EXPECT_TRUE(view->rowButton("group")->isEnabled());

  fake.onPath("/me/groups", json(200, R"({"paging":{},"count":2})"));
  auto picker = openGroups();
  ASSERT_TRUE(picker);
  ASSERT_EQ(picker->rows().size(), 1u);
  EXPECT_EQ(picker->rows()[0].text, localizedText("UPLOAD_MY_WALL"));
  // The close item keeps the row as it was.
  tap(picker->navigationBar()->leftView());
  host.advance(0.6);
  EXPECT_FALSE(view->picker());
  EXPECT_EQ(view->valueLabel("group")->text(), "");

  // A group whose own request fails is left out.
  fake.onPath("/me/groups", json(200, R"({"data":[{"id":"111"},{"id":"404"}]})"));
  picker = openGroups();
  ASSERT_TRUE(picker);
  ASSERT_EQ(picker->rows().size(), 2u);
  EXPECT_EQ(picker->rows()[1].text, "Patchwork Circle");
}

TEST_F(FacebookView, ChecksBeforeEachStep) {
  open();
  // Not signed in: the group list and the send ask for it.
  tap(view->rowButton("group"));
  EXPECT_EQ(dismissAlert(), alertText("WARNING", "WARNING_LOGIN_MSG"));
  tap(view->sendButton());
  EXPECT_EQ(dismissAlert(), alertText("WARNING", "WARNING_LOGIN_MSG"));
  // Offline: every step says so first, and nothing is sent or opened.
  share_test::setOnline(false);
  for (const auto& control :
       {std::shared_ptr<ui::View>(view->loginButton()), std::shared_ptr<ui::View>(view->rowButton("group")),
        std::shared_ptr<ui::View>(view->sendButton())}) {
    tap(control);
    EXPECT_EQ(dismissAlert(),
              alertText("ERROR_INTERNET_CONNECTION_CHECK_TITLE", "ERROR_INTERNET_CONNECTION_CHECK_MSG"));
  }
  EXPECT_FALSE(view->dialog());
  EXPECT_TRUE(fake.requests().empty());
  EXPECT_TRUE(browser->opened.empty());
}

TEST_F(FacebookView, RefusingOrClosingThePanelSignsNobodyIn) {
  open();
  authorizeReturn = "?error_reason=user_denied&error=access_denied";
  signIn();
  EXPECT_EQ(view->accessToken(), "");
  EXPECT_EQ(loginTitle(), localizedText("LOG_IN"));
  EXPECT_FALSE(quilt::AccountStore(database).getFromDB(FacebookGraph::kTable, "authtoken", false));

  // The panel's close button, before the browser comes back.
  net::setBrowserOpener(std::make_shared<net_test::RecordingBrowserOpener>());
  tap(view->loginButton());
  const auto dialog = view->dialog();
  ASSERT_TRUE(dialog);
  host.advance(0.6);
  tap(dialog->closeButton());
  host.advance(quilt::FacebookGraphDialog::kFadeSeconds + 0.1);
  EXPECT_FALSE(view->dialog());
  EXPECT_FALSE(dialog->superview());
  EXPECT_EQ(loginTitle(), localizedText("LOG_IN"));
}

TEST_F(FacebookView, SigningOutForgetsTheTokenAndTheTarget) {
  openLoggedIn();
  choose(1);
  EXPECT_EQ(view->valueLabel("group")->text(), "Patchwork Circle");
  const size_t sent = fake.requests().size();
  tap(view->loginButton());
  EXPECT_EQ(fake.requests().size(), sent);  // nothing sent
  EXPECT_EQ(loginTitle(), localizedText("LOG_IN"));
  EXPECT_EQ(view->accessToken(), "");
  EXPECT_EQ(view->valueLabel("group")->text(), "");
  EXPECT_FALSE(quilt::AccountStore(database).getFromDB(FacebookGraph::kTable, "authtoken", false));
  tap(view->sendButton());
  EXPECT_EQ(dismissAlert(), alertText("WARNING", "WARNING_LOGIN_MSG"));
}

TEST_F(FacebookView, TheProgramsRegistryOffersItAndBuildsThePanel) {
  quilt::ShareServiceRegistry registry;
  quilt::registerShareServices(registry);
  ASSERT_TRUE(registry.has(quilt::kShareFacebook));
  const auto made = std::dynamic_pointer_cast<FacebookGraph>(
      registry.make(quilt::kShareFacebook, gfx::Rect(0, 0, 320, 480), database));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->textView("message")->text(), "Created with Quiltorama");
  EXPECT_EQ(made->textView("message")->frame(), gfx::Rect(25, 102, 270, 75));
  EXPECT_EQ(made->loginButton()->frame(), gfx::Rect(100, 231, 120, 28));
  EXPECT_EQ(made->rowButton("group")->frame(), gfx::Rect(275, 191, 30, 30));
  EXPECT_EQ(made->valueLabel("group")->frame(), gfx::Rect(55, 193, 180, 23));
  EXPECT_EQ(made->clearCaptionButton()->frame().origin, (gfx::Point{275, 162}));
  made->deleteCaption();
  EXPECT_EQ(made->textView("message")->text(), "");
}

}  // namespace
