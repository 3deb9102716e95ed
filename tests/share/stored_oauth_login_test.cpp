// The OAuth 1.0 login rows of a service's table: kept as issued with the mark that says so, and a login an
// earlier version stored (as its token reply spelled the token and the secret, with no mark) read once as
// spelled and kept as issued from then on, or dropped where its spelling cannot be told from issued values,
// so that the view starts signed out and asks for a sign-in.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "share/kit/account_store.h"
#include "share/services/weibo.h"
#include "share/signin/oauth_login.h"
#include "share/signin/spelled_tokens.h"
#include "tests/share/oauth_view_test_support.h"

namespace {

using quilt::AccountStore;
using quilt::localizedText;
using quilt::OAuthCredentials;

TEST(SpelledTokens, AreDecodedOnceOrNotTakenForIssuedValues) {
  const struct {
    const char* stored;
    std::optional<std::string> issued;
  } cases[] = {
      {"a1B2-._~", "a1B2-._~"},              // nothing to decode: the same either way
      {"a/b=c", "a/b=c"},                    // reserved characters but no escape: itself
      {"Xy9%2B%2F%3D%26x+y", "Xy9+/=&x y"},  // a form reply's spelling
      {"caf%C3%A9", "caf\xc3\xa9"},          // escapes of UTF-8 text
      {"one%20two+3", "one two 3"},          // "+" stood for a blank beside an escape
      {"one+two", std::nullopt},             // a raw "+" alone: a blank, or a "+" kept as issued
      {"Xy9+/=&x y", std::nullopt},          // raw reserved characters beside "+": issued already
      {"a%2B/b", std::nullopt},              // an escape beside a raw "/"
      {"a%zz", std::nullopt},                // no escape
      {"a%FF", std::nullopt},                // an escape of no UTF-8 text
      {"", ""},
  };
  for (const auto& each : cases)
    EXPECT_EQ(quilt::issuedFromSpelling(each.stored), each.issued) << each.stored;
}

struct StoredOAuthLogin : ::testing::Test {
  std::string database = share_test::scratchRoot() + "/stored-oauth-login.sqlite";
  static constexpr const char* kTable = "weibo";

  void SetUp() override {
    std::filesystem::remove(database);
    AccountStore(database).checkDB(kTable);
  }
  // The rows as the earlier version's login writer left them: token, secret and verifier as given (the
  // reply's spelling), no mark.
  void storeAsTheEarlierVersion(const OAuthCredentials& spelled) {
    const AccountStore store(database);
    ASSERT_TRUE(store.setToDB(kTable, "token", spelled.token, false));
    ASSERT_TRUE(store.setToDB(kTable, "secret", spelled.secret, false));
    ASSERT_TRUE(store.setToDB(kTable, "verifier", spelled.verifier, false));
  }
  std::optional<std::string> row(const char* key) {
    return AccountStore(database).getFromDB(kTable, key, false);
  }
  // The login the view would read, as "token|secret|verifier".
  std::optional<std::string> loaded() {
    const auto login = quilt::loadOAuthLogin(AccountStore(database), kTable).credentials;
    if (!login) return std::nullopt;
    return login->token + "|" + login->secret + "|" + login->verifier;
  }
};

// A store that refuses to write one key's row (as a locked or read-only file refuses every write), and
// takes it again once the refusal is lifted.
void refuseWritesOf(const std::string& database, const std::string& table, const std::string& key) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  const std::string sql = "create trigger refuse_" + key + " before insert on " + table +
                          " when new.key = '" + key + "' begin select raise(abort, 'refused'); end";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

TEST_F(StoredOAuthLogin, AnIssuedLoginIsMarkedAndReadAsItIs) {
  // Values that would decode again if they were taken for a spelling.
  const OAuthCredentials issued{"tok%2B", "sec+/=&x y", "ver 1"};
  ASSERT_TRUE(quilt::storeOAuthLogin(AccountStore(database), kTable, issued, true));
  EXPECT_EQ(row(quilt::kTokenFormKey), quilt::kTokenFormIssued);
  EXPECT_EQ(loaded(), "tok%2B|sec+/=&x y|ver 1");
  // Signing out takes the mark with the rows.
  for (const std::string& key : quilt::oauthLoginKeys(true))
    AccountStore(database).setToDB(kTable, key, std::nullopt, false);
  EXPECT_FALSE(row(quilt::kTokenFormKey));
  ASSERT_TRUE(quilt::storeOAuthLogin(AccountStore(database), kTable, issued, true));
  ASSERT_TRUE(quilt::storeOAuthLogin(AccountStore(database), kTable, std::nullopt, true));
  EXPECT_FALSE(row(quilt::kTokenFormKey));
  EXPECT_FALSE(loaded());
}

TEST_F(StoredOAuthLogin, TheEarlierVersionsSpellingIsDecodedOnceAndKeptAsIssued) {
  storeAsTheEarlierVersion({"Tok9%2B%2F%3D", "Sec9%2B%2F%3D%26x+y", "ver%201"});
  // The verifier was kept as it came, then as now.
  EXPECT_EQ(loaded(), "Tok9+/=|Sec9+/=&x y|ver%201");
  EXPECT_EQ(row("token"), "Tok9+/=");
  EXPECT_EQ(row("secret"), "Sec9+/=&x y");
  EXPECT_EQ(row(quilt::kTokenFormKey), quilt::kTokenFormIssued);
  // Read again: the same, not decoded twice.
  EXPECT_EQ(loaded(), "Tok9+/=|Sec9+/=&x y|ver%201");
}

// The mark says the token and the secret are as issued: it is never left over a row the store did not take,
// whether at a sign-in or when an earlier version's login is stored again, and the caller hears of it.
TEST_F(StoredOAuthLogin, NoMarkStandsOverAValueTheStoreDidNotTake) {
  for (const char* refused : {"token", "secret"}) {
    SCOPED_TRACE(refused);
    SetUp();
    refuseWritesOf(database, kTable, refused);
    EXPECT_FALSE(
        quilt::storeOAuthLogin(AccountStore(database), kTable, OAuthCredentials{"t", "s", "v"}, true));
    EXPECT_FALSE(row(quilt::kTokenFormKey));

    // An earlier version's login, its spelling decoded: it still serves this run, and the caller is told
    // that it was not stored again.
    SetUp();
    storeAsTheEarlierVersion({"Tok9%2B%2F%3D", "Sec9%2B%2F%3D%26x+y", "ver1"});
    refuseWritesOf(database, kTable, refused);
    const quilt::LoadedOAuthLogin login = quilt::loadOAuthLogin(AccountStore(database), kTable);
    ASSERT_TRUE(login.credentials);
    EXPECT_EQ(login.credentials->token, "Tok9+/=");
    EXPECT_EQ(login.credentials->secret, "Sec9+/=&x y");
    EXPECT_FALSE(login.stored);
    EXPECT_FALSE(row(quilt::kTokenFormKey));
  }
  // Where the store takes both, the mark is written, and the caller told so.
  SetUp();
  storeAsTheEarlierVersion({"Tok9%2B", "Sec9%2B", "ver1"});
  EXPECT_TRUE(quilt::loadOAuthLogin(AccountStore(database), kTable).stored);
  EXPECT_EQ(row(quilt::kTokenFormKey), quilt::kTokenFormIssued);
}

TEST_F(StoredOAuthLogin, AnUnreadableEarlierLoginIsDropped) {
  storeAsTheEarlierVersion({"Tok9", "Sec9+/=&x y", "ver1"});
  EXPECT_FALSE(loaded());
  for (const char* key : {"token", "secret", "verifier"}) EXPECT_FALSE(row(key)) << key;
}

// The dropped login leaves the view signed out: a send asks for the sign-in rather than signing wrongly.
struct EarlierLoginView : share_test::OAuthViewScreen {
  // A fresh store holding the microblog's login as the earlier version wrote it: token and secret, no mark.
  std::string storeWithEarlierLogin(const std::string& name, const std::string& token,
                                    const std::string& secret) {
    const std::string database = freshDatabase(name);
    const AccountStore store(database);
    store.checkDB(quilt::Weibo::kTable);
    EXPECT_TRUE(store.setToDB(quilt::Weibo::kTable, "token", token, false));
    EXPECT_TRUE(store.setToDB(quilt::Weibo::kTable, "secret", secret, false));
    return database;
  }
};

TEST_F(EarlierLoginView, ADroppedLoginAsksForTheSignIn) {
  const std::string database = storeWithEarlierLogin("weibo-dropped", "Tok9", "Sec9%2B/");
  const auto view = quilt::ShareView::create<quilt::Weibo>(gfx::Rect(0, 0, 320, 480), database);
  place(view);
  EXPECT_FALSE(view->isLogined());
  view->textView("caption")->setText("quilt");
  EXPECT_EQ(send(*view), "");
  EXPECT_EQ(dismissAlert(), localizedText("WARNING") + "|" + localizedText("WARNING_LOGIN_MSG"));
  EXPECT_TRUE(fake.requests().empty());
}

// An earlier login the store will not take again signs the view in for this run, and the view says that the
// sign-in was not saved.
TEST_F(EarlierLoginView, ALoginTheStoreWouldNotTakeAgainServesAndTheViewSaysSo) {
  const std::string database = storeWithEarlierLogin("weibo-not-stored-again", "Tok9%2B", "Sec9%2B");
  refuseWritesOf(database, quilt::Weibo::kTable, "secret");
  const auto view = quilt::ShareView::create<quilt::Weibo>(gfx::Rect(0, 0, 320, 480), database);
  place(view);
  EXPECT_TRUE(view->isLogined());
  host.runPending();
  EXPECT_EQ(dismissAlert(), localizedText("WARNING") + "|" + localizedText("ERROR_LOGIN_NOT_SAVED_MSG"));
  EXPECT_FALSE(AccountStore(database).getFromDB(quilt::Weibo::kTable, quilt::kTokenFormKey, false));
}

}  // namespace
