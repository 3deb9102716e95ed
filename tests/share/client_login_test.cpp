// Google's account login: the form it posts (read back as the account service reads it), the token of a
// reply, the nine refusals with their alert texts, a token held only after a successful login, and the
// account row written after a success.
#include "share/kit/client_login.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/service_endpoints.h"
#include "platform/core/user_defaults.h"
#include "share/kit/account_store.h"
#include "tests/net/net_test_support.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/fakes/false_successes.h"
#include "tests/share/share_test_environment.h"

namespace {

using quilt::ClientLogin;
using share_fakes::CannedReply;
using share_fakes::FakeService;

// Each reply goes to clientLoginToken, which should return the text after "Auth=" only when the
// SID, LSID and Auth lines each stand whole and end in a newline. For example, "Auth=xyz" with no
// final newline gives no token, because the token may have been cut.
TEST(ClientLoginReply, TheTokenIsTheRestOfTheAuthLine) {
  struct Case {
    std::string reply;
    std::optional<std::string> token;
  };
  // The lines may come in any order, as the third case shows. A full "\n" ends the token before a
  // following line, while a lone "\r" inside the Auth line makes the whole reply yield nothing.
  const std::vector<Case> cases = {
      {"SID=a\nLSID=b\nAuth=xyz\n", "xyz"},
      {"SID=a\r\nLSID=b\r\nAuth=xyz\r\n", "xyz"},
      {"Auth=xyz\nLSID=b\nSID=a\n", "xyz"},
      // A reply cut off within its last line: the token may be cut too.
      {"SID=a\nLSID=b\nAuth=xyz", std::nullopt},
      // The token never takes a further line into the header it goes to.
      {"SID=a\nLSID=b\nAuth=xyz\nInjected: yes\n", "xyz"},
      {"SID=a\nLSID=b\nAuth=xyz\rInjected: yes\n", std::nullopt},
      {"SID=a\nAuth=xyz\n", std::nullopt},   // no LSID
      {"LSID=b\nAuth=xyz\n", std::nullopt},  // no SID: "LSID=" is another line
      {"SID=a\nLSID=b\n", std::nullopt},
      {"SID=a\nLSID=b\nAuth=\n", std::nullopt},
      // The three words in a page are no lines of the answer.
      {"<html><body>SID=a LSID=b Auth=xyz</body></html>\n", std::nullopt},
      {"", std::nullopt},
  };
  // Streaming the reply into the message names the failing case, since the loop keeps no index.
  for (const Case& c : cases) EXPECT_EQ(quilt::clientLoginToken(c.reply), c.token) << c.reply;
}

// Checks the refusal table's order. It also checks that each code, read from an "Error=" line,
// maps to its alert key. BadAuthentication and CaptchaRequired share the wrong-password key.
TEST(ClientLoginReply, NineRefusalsInOrderEachWithItsAlertKey) {
  struct Case {
    std::string code, key;
  };
  const std::vector<Case> cases = {
      {"BadAuthentication", "ERROR_LOGIN_ERROR_MSG"},
      {"NotVerified", "ERROR_NOT_VERIFIED"},
      {"TermsNotAgreed", "ERROR_TERMS_NOT_AGREED"},
      {"CaptchaRequired", "ERROR_LOGIN_ERROR_MSG"},
      {"Unknown", "ERROR_UNKNOWN"},
      {"AccountDeleted", "ERROR_ACCOUNT_DELETED"},
      {"AccountDisabled", "ERROR_ACCOUNT_DISABLED"},
      {"ServiceDisabled", "ERROR_SERVICE_DISABLED"},
      {"ServiceUnavailable", "ERROR_SERVICE_UNAVAILABLE"},
  };

  // Asserting the size first keeps the indexed reads below inside the table.
  ASSERT_EQ(quilt::clientLoginRefusals().size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(quilt::clientLoginRefusals()[i].code, cases[i].code);
    // The "Url=" line placed ahead puts "Error=" on the second line, so the lookup has to search
    // past the reply's first line.
    const auto* refusal = quilt::clientLoginRefusal("Url=https://x/\nError=" + cases[i].code + "\n");
    ASSERT_TRUE(refusal) << cases[i].code;
    EXPECT_EQ(refusal->code, cases[i].code);
    EXPECT_EQ(refusal->messageKey, cases[i].key);
  }
  // The first code of the table found anywhere decides; without "Error=" nothing is a refusal.
  EXPECT_EQ(quilt::clientLoginRefusal("Info=Unknown\nError=AccountDisabled\n")->code, std::string("Unknown"));
  // A known code on an "Info=" line is no refusal, because only "Error=" carries one.
  EXPECT_FALSE(quilt::clientLoginRefusal("Info=BadAuthentication\n"));
  // An "Error=" line with a code missing from the table also gives no refusal. The login then
  // reports a failure instead, as the step table below checks.
  EXPECT_FALSE(quilt::clientLoginRefusal("Error=SomethingNew\n"));
  // A captcha challenge reads as a wrong password.
  EXPECT_EQ(quilt::clientLoginRefusal("Url=https://x/\nError=CaptchaRequired\nCaptchaToken=t\n"
                                      "CaptchaUrl=Captcha?ctoken=t\n")
                ->messageKey,
            std::string("ERROR_LOGIN_ERROR_MSG"));
}

// Points the account host setting at the fake for each test. TearDown removes the setting so that
// later tests read no stale host.
struct ClientLoginRequests : ::testing::Test {
  FakeService fake;
  void SetUp() override {
    // The host is read at each login call, not when ClientLogin is built: the last step table
    // changes this setting after the login exists, and the login follows it.
    core::UserDefaults::standard().set(quilt::kGoogleAccountHostSetting, core::Value(fake.baseURL()));
  }
  void TearDown() override { core::UserDefaults::standard().remove(quilt::kGoogleAccountHostSetting); }
  ClientLogin::Outcome loginOnWorker(ClientLogin& login, const std::string& email,
                                     const std::string& password) {
    // The blocking login runs through net_test::onWorker, which hands its Outcome back to the test
    // thread.
    return net_test::onWorker([&] { return login.login(email, password); });
  }
};

// Both services post the same form to the same path. Only the service name and the source field
// differ, so the loop checks that each service sends its own pair.
TEST_F(ClientLoginRequests, PostsTheFormAndKeepsTheToken) {
  fake.onPath("/accounts/ClientLogin", CannedReply::text(200, "SID=s1\nLSID=l1\nAuth=first\n"));
  struct Case {
    quilt::ClientLoginService service;
    std::string source;
  };
  for (const Case& c : {Case{quilt::kWebAlbumLoginService, "Larkstone-Quiltorama-1.01"},
                        Case{quilt::kBlogLoginService, "Larkstone-Quiltorama-1.41"}}) {
    ClientLogin login(c.service);
    // The email holds '+' and the password holds '&', '=', a space and two non-ASCII bytes. Each
    // must be percent-escaped for the form to decode back to the same text.
    const auto outcome = loginOnWorker(login, "maker+quilts@example.org", "p&ss=w\xc3\xb6rd ok");
    EXPECT_TRUE(outcome.signedIn);
    EXPECT_FALSE(outcome.refusal);
    EXPECT_EQ(login.token(), "first");
    // The fake records every request, so back() is the one this pass made.
    const auto& request = fake.requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/accounts/ClientLogin");
    EXPECT_TRUE(request.query.empty()) << "nothing of the login in the address";
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    // The declared length must match the bytes actually sent.
    EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
    // Read back as a form: the fields in order, the password whole whatever it holds.
    const auto fields = share_fakes::decodeFormURLEncoded(request.bodyText());
    ASSERT_TRUE(fields);
    // FormFields compares in order, so this list also fixes the field order: accountType, Email,
    // Passwd, service, source.
    const share_fakes::FormFields expected = {{"accountType", "GOOGLE"},
                                              {"Email", "maker+quilts@example.org"},
                                              {"Passwd", "p&ss=w\xc3\xb6rd ok"},
                                              {"service", c.service.name},
                                              {"source", c.source}};
    EXPECT_EQ(*fields, expected);
    // Every byte being below 0x80 shows the non-ASCII password bytes went out percent-escaped
    // rather than raw.
    for (unsigned char byte : request.body) EXPECT_LT(byte, 0x80) << "the body is ASCII";
  }
}

// Replies with a success status that are not the service's token lines, and the login redirected to a
// page: none signs in; the service's own answer still does.
TEST_F(ClientLoginRequests, OnlyTheServicesTokenLinesSignIn) {
  // falseSuccesses builds, from this genuine answer and the 403 refusal, a table of replies that
  // look successful yet must not sign in.
  const CannedReply success = CannedReply::text(200, "SID=s1\nLSID=l1\nAuth=first-token\n");
  auto table =
      share_fakes::falseSuccesses(fake, success, CannedReply::text(403, "Error=BadAuthentication\n"));
  // A 200 reply cut inside the token is added; its Auth line has no newline, so it yields no
  // token.
  table.push_back({"cut off within the token", CannedReply::text(200, "SID=s1\nLSID=l1\nAuth=first-to")});
  for (const share_fakes::FalseSuccess& c : table) {
    SCOPED_TRACE(c.name);
    fake.onPath("/accounts/ClientLogin", c.reply);
    ClientLogin login(quilt::kWebAlbumLoginService);
    const auto outcome = loginOnWorker(login, "maker@example.org", "s3cret");
    // Each case is checked in three places: signedIn, the outcome's token and the token the login
    // object holds.
    EXPECT_FALSE(outcome.signedIn);
    EXPECT_FALSE(outcome.token);
    EXPECT_FALSE(login.token());
  }
  // After the table, a fresh login given the genuine reply still signs in. This shows the failures
  // came from the replies alone.
  fake.onPath("/accounts/ClientLogin", success);
  ClientLogin login(quilt::kWebAlbumLoginService);
  EXPECT_TRUE(loginOnWorker(login, "maker@example.org", "s3cret").signedIn);
  EXPECT_EQ(login.token(), "first-token");
}

// For both 307 and 308 the login must not follow Location to the second fake. That server must
// record no request at all, so the password never reaches it.
TEST_F(ClientLoginRequests, ThePasswordIsNotPostedToWhereARedirectPoints) {
  FakeService elsewhere;
  elsewhere.onPath("/accounts/ClientLogin", CannedReply::text(200, "SID=s\nLSID=l\nAuth=stolen\n"));
  for (const int status : {307, 308}) {
    CannedReply moved = CannedReply::text(status, "moved");
    moved.headers.emplace_back("Location", elsewhere.url("/accounts/ClientLogin"));
    fake.onPath("/accounts/ClientLogin", moved);
    ClientLogin login(quilt::kWebAlbumLoginService);
    const auto outcome = loginOnWorker(login, "maker@example.org", "s3cret");
    EXPECT_FALSE(outcome.signedIn) << status;
    EXPECT_FALSE(login.token()) << status;
    EXPECT_TRUE(elsewhere.requests().empty()) << status;
  }
}

// One ClientLogin runs every step in order, so each step starts from what the previous one left. A
// failure after a success must clear the earlier token, not keep it.
TEST_F(ClientLoginRequests, OnlyASuccessfulLoginHoldsATokenAndAFailedOneDropsTheEarlierOne) {
  ClientLogin login(quilt::kWebAlbumLoginService);
  struct Step {
    const char* what;
    CannedReply reply;
    bool signedIn;
    std::optional<std::string> token;
    const char* refusalKey;  // nullptr for none
  };
  const CannedReply first = CannedReply::text(200, "SID=a\nLSID=b\nAuth=one\n");
  // A 500 reply holding all three lines still fails, so the status matters as well as the body. A
  // 403 with an unknown code fails without a refusal and so carries a failure.
  const std::vector<Step> steps = {
      {"no markers", CannedReply::text(200, "nothing of use\n"), false, std::nullopt, nullptr},
      {"an error page with the markers", CannedReply::text(500, "SID=a\nLSID=b\nAuth=from-an-error-page\n"),
       false, std::nullopt, nullptr},
      {"the first token", first, true, "one", nullptr},
      {"no markers after a success", CannedReply::text(200, "\n"), false, std::nullopt, nullptr},
      {"signed in again", first, true, "one", nullptr},
      {"the account service unavailable", CannedReply::text(503, "<html>Service Unavailable</html>"), false,
       std::nullopt, nullptr},
      {"signed in again", first, true, "one", nullptr},
      {"an unknown code", CannedReply::text(403, "Error=SomethingNew\n"), false, std::nullopt, nullptr},
      {"a new token", CannedReply::text(200, "SID=a\nLSID=b\nAuth=two\n"), true, "two", nullptr},
      {"a refusal", CannedReply::text(403, "Error=BadAuthentication\n"), false, std::nullopt,
       "ERROR_LOGIN_ERROR_MSG"},
  };
  for (const Step& step : steps) {
    fake.onPath("/accounts/ClientLogin", step.reply);
    const auto outcome = loginOnWorker(login, "a@example.org", "pw");
    EXPECT_EQ(outcome.signedIn, step.signedIn) << step.what;
    EXPECT_EQ(login.token(), step.token) << step.what;
    EXPECT_EQ(outcome.token, step.token) << step.what;
    // Both sides turn "no refusal" into "", so one comparison covers a missing refusal and a wrong
    // key.
    EXPECT_EQ(outcome.refusal ? std::string(outcome.refusal->messageKey) : "",
              step.refusalKey ? step.refusalKey : "")
        << step.what;
    // A login that neither signs in nor is refused says why it failed.
    EXPECT_EQ(outcome.failure.has_value(), !outcome.signedIn && !outcome.refusal) << step.what;
  }
  // No reply at all (nobody listens) after a success: a failure, and no token serves.
  fake.onPath("/accounts/ClientLogin", first);
  // A success first gives the following unanswered login a token to drop.
  ASSERT_TRUE(loginOnWorker(login, "a@example.org", "pw").signedIn);
  core::UserDefaults::standard().set(
      quilt::kGoogleAccountHostSetting,
      core::Value("http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort())));
  // The host now names an unused loopback port, so the connection gets no reply. The result must
  // be a failure with the earlier token gone.
  const auto unanswered = loginOnWorker(login, "b@example.org", "wrong");
  EXPECT_TRUE(unanswered.failure);
  EXPECT_FALSE(unanswered.signedIn);
  EXPECT_FALSE(login.token());
}

// The second store for the same table overwrites the first. The password read deciphered equals
// the last one given, while the raw column differs from it. The apostrophes must survive the
// database write and read.
TEST(ClientLoginAccount, StoresTheEmailPlainAndThePasswordEnciphered) {
  const std::string database = share_test::scratchRoot() + "/clientlogin.sqlite";
  // Removing any leftover file starts the store empty.
  std::filesystem::remove(database);
  quilt::storeClientLoginAccount(database, "picasa", "o'neil@example.org", "first");
  quilt::storeClientLoginAccount(database, "picasa", "o'neil@example.org", "p\xc3\xa4ss'");
  const quilt::AccountStore store(database);
  EXPECT_EQ(store.getFromDB("picasa", "id", false), "o'neil@example.org");
  EXPECT_EQ(store.getFromDB("picasa", "pass", true), "p\xc3\xa4ss'");
  EXPECT_NE(store.getFromDB("picasa", "pass", false), "p\xc3\xa4ss'");
}

}  // namespace
