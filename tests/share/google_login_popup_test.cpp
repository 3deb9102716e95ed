// The web albums' login panel: its checks before anything is sent, the login against the loopback fake
// (the account stored only after a success, the token handed over), a refusal, Return moving on, and the
// sign-up page opened in the browser.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/localized_text.h"
#include "foundation/service_endpoints.h"
#include "platform/core/user_defaults.h"
#include "platform/net/web_auth_session.h"
#include "share/kit/account_store.h"
#include "share/photohosts/google_login_popup.h"
#include "tests/net/net_test_support.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace {

using quilt::GoogleLoginPopup;

// Delegate double that keeps every token handed over on success and counts cancellations, so a
// test can check exactly what the popup reported and how often.
class LoginRecorder : public quilt::GoogleLoginDelegate {
 public:
  // Appending rather than overwriting means a comparison against a one-element vector also proves
  // success was reported exactly once.
  void successLoginWithToken(GoogleLoginPopup&, const std::string& token) override {
    tokens.push_back(token);
  }
  void canceledLogin(GoogleLoginPopup&) override { ++cancels; }
  std::vector<std::string> tokens;
  int cancels = 0;
};

// Each test gets a fresh database file, the account host setting pointed at the loopback fake, and
// the popup inside the headless window with the recorder as its delegate.
struct LoginPopup : share_test::HeadlessShareScreen {
  share_fakes::FakeService fake;
  std::shared_ptr<LoginRecorder> recorder = std::make_shared<LoginRecorder>();
  std::shared_ptr<GoogleLoginPopup> popup;
  std::string database = share_test::scratchRoot() + "/login_popup.sqlite";

  void SetUp() override {
    // Deleting the file first means every test starts with no stored account, so an empty read in
    // the refusal test says something.
    std::filesystem::remove(database);
    // With the account host setting on the fake's base URL, every login request stays on loopback;
    // TearDown removes the setting again.
    core::UserDefaults::standard().set(quilt::kGoogleAccountHostSetting, core::Value(fake.baseURL()));
    share_test::setOnline(true);
    // The popup keeps the account in this database path, which stored() later reopens through its
    // own AccountStore.
    popup = GoogleLoginPopup::initWithFrameWithDatabase(window->bounds(), database);
    popup->setDelegate(recorder);
    window->addSubview(popup);
  }
  void TearDown() override {
    core::UserDefaults::standard().remove(quilt::kGoogleAccountHostSetting);
    HeadlessShareScreen::TearDown();
  }
  // Fills both fields, presses apply as a user would, then pumps both loops until the popup is no
  // longer busy, so the assertions that follow see the finished login.
  void save(const std::string& user, const std::string& password) {
    popup->userNameField()->setText(user);
    popup->userPasswordField()->setText(password);
    popup->clickedApplyButton();
    ASSERT_TRUE(runBoth([&] { return !popup->busy(); }));
  }
  // Reads one value from the "picasa" entries; with the flag set the password comes back as it was
  // typed, and without it the stored form is returned, which the success test shows differs from
  // the typed text.
  std::optional<std::string> stored(const char* key, bool enciphered) {
    return quilt::AccountStore(database).getFromDB("picasa", key, enciphered);
  }
};

// Each case must raise its alert before any request is made; alerts compare as title and message
// joined by "|".
TEST_F(LoginPopup, ChecksComeBeforeAnythingIsSent) {
  struct Case {
    const char* user;
    const char* password;
    bool online;
    std::string alert;
  } const cases[] = {
      {"", "pw", true, quilt::localizedText("WARNING") + "|" + quilt::localizedText("ENTER_USERNAME")},
      {"a@example.com", "", true,
       quilt::localizedText("WARNING") + "|" + quilt::localizedText("ENTER_PASSWORD")},
      {"a@example.com", "pw", false,
       quilt::localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE") + "|" +
           quilt::localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG")},
  };
  for (const Case& c : cases) {
    // The first two cases are online and fail on an empty field; only the third goes offline and
    // must get the connection alert instead.
    share_test::setOnline(c.online);
    save(c.user, c.password);
    EXPECT_EQ(dismissAlert(), c.alert) << c.user << "/" << c.password;
  }
  // Checked once after all three cases: none of them reached the fake or produced a token.
  EXPECT_TRUE(fake.requests().empty());
  EXPECT_TRUE(recorder->tokens.empty());
}

TEST_F(LoginPopup, ASuccessStoresTheAccountAndHandsOverTheToken) {
  // The reply uses key=value lines; only the value of the Auth line becomes the token handed to
  // the delegate.
  fake.onPath("/accounts/ClientLogin", share_fakes::CannedReply::text(200, "SID=s\nLSID=l\nAuth=tok-1\n"));
  // The space and "&" in the password check that it survives both the request and the store
  // unchanged.
  save("a@example.com", "pass word&more");
  EXPECT_EQ(recorder->tokens, std::vector<std::string>{"tok-1"});
  EXPECT_EQ(stored("id", false), "a@example.com");
  EXPECT_EQ(stored("pass", true), "pass word&more");
  EXPECT_NE(stored("pass", false), "pass word&more") << "the password is stored enciphered";
  ASSERT_EQ(fake.requests().size(), 1u);
  // The password itself begins with "pass", so this one search catches both a field named that way
  // and the value in the request target.
  EXPECT_EQ(fake.requests()[0].target.find("pass"), std::string::npos)
      << "the password is not in the address";
}

TEST_F(LoginPopup, ARefusalAlertsAndStoresNothing) {
  fake.onPath("/accounts/ClientLogin", share_fakes::CannedReply::text(403, "Error=BadAuthentication\n"));
  save("a@example.com", "wrong");
  EXPECT_EQ(dismissAlert(),
            quilt::localizedText("ERROR") + "|" + quilt::localizedText("ERROR_LOGIN_ERROR_MSG"));
  EXPECT_TRUE(recorder->tokens.empty());
  EXPECT_FALSE(stored("id", false));
  // The panel still having a superview shows that a refused login does not close it.
  EXPECT_TRUE(popup->superview()) << "the panel stays";
}

TEST_F(LoginPopup, ReturnMovesOnThenSavesAndCreateAnAccountOpensTheBrowser) {
  fake.onPath("/accounts/ClientLogin", share_fakes::CannedReply::text(200, "SID=s\nLSID=l\nAuth=tok-2\n"));
  // The name field has focus from the start; Return there moves focus to the password, and Return
  // on the password submits as apply would.
  EXPECT_TRUE(popup->userNameField()->isFirstResponder());
  popup->userNameField()->setText("a@example.com");
  popup->textFieldShouldReturn(*popup->userNameField());
  EXPECT_TRUE(popup->userPasswordField()->isFirstResponder());
  popup->userPasswordField()->setText("pw");
  popup->textFieldShouldReturn(*popup->userPasswordField());
  // Only the second Return starts a request, so the wait for the popup to stop being busy comes
  // after it.
  ASSERT_TRUE(runBoth([&] { return !popup->busy(); }));
  EXPECT_EQ(recorder->tokens, std::vector<std::string>{"tok-2"});

  // The recording opener takes the place of a real browser launch; it is reset to nullptr
  // afterwards so it does not outlive this test.
  auto browser = std::make_shared<net_test::RecordingBrowserOpener>();
  net::setBrowserOpener(browser);
  popup->createAccountButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  // The sign-up address is built on the fake's base URL because the account host setting points
  // there.
  EXPECT_EQ(browser->opened, std::vector<std::string>{fake.url(GoogleLoginPopup::kSignUpPath)});
  net::setBrowserOpener(nullptr);
  // Cancel still reaches the delegate once, even after an earlier success.
  popup->clickedCancelButton();
  EXPECT_EQ(recorder->cancels, 1);
}

}  // namespace
