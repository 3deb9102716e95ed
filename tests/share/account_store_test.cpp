// The account store: round trips of awkward keys and values, one row per key, enciphered passwords and
// tokens, stores written by the earlier version, the bundled empty store and its installation.
#include "share/kit/account_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/bundle.h"
#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "share/kit/string_encryption.h"
#include "tests/share/share_test_environment.h"

namespace {

using quilt::AccountStore;

// Raw access to the file, as the earlier version (and a curious user) sees it.
class RawDatabase {
 public:
  // Opens a second SQLite connection of its own on the same file, apart from any AccountStore's,
  // so the tests see the rows exactly as they lie on disk.
  explicit RawDatabase(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~RawDatabase() { sqlite3_close(db_); }
  void exec(const std::string& sql) {
    // An ASSERT inside a void helper returns only from this helper, not from the test. The failing
    // SQL is printed with the message.
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  // Runs a query and collects its first column as text, one string per row. A NULL cell becomes
  // "(null)" so it stays apart from an empty string, and a query that fails to prepare yields an
  // empty vector.
  std::vector<std::string> column(const std::string& sql) {
    std::vector<std::string> values;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      values.push_back(text ? text : "(null)");
    }
    // SQLite treats finalizing a null statement as a no-op, so this also runs after a failed
    // prepare.
    sqlite3_finalize(statement);
    return values;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Each test gets its own file under the scratch root, named after the test (for example
// AwkwardKeysAndValuesRoundTrip.sqlite). The file is removed first, so no rows from an earlier run
// survive.
struct AccountStoreTest : ::testing::Test {
  std::string path;
  void SetUp() override {
    path = share_test::scratchRoot() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
           ".sqlite";
    std::filesystem::remove(path);
  }
};

// Quotes, SQL fragments, multi-byte UTF-8 and an empty value must all come back byte for byte. The
// count at the end proves the injection-shaped key neither dropped nor emptied the table.
TEST_F(AccountStoreTest, AwkwardKeysAndValuesRoundTrip) {
  AccountStore store(path);
  // The table must exist before setToDB writes to it.
  store.checkDB("wordpress");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"id", "o'brien"},
      {"blogurl", "https://example.com/?a=1&b='2'"},
      {"x'); drop table wordpress; --", "'; delete from wordpress where '1'='1"},
      {"na\xc3\xafve", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xf0\x9f\x98\x80"},
      {"empty", ""},
  };
  for (const auto& [key, value] : cases) store.setToDB("wordpress", key, value, false);
  for (const auto& [key, value] : cases) EXPECT_EQ(store.getFromDB("wordpress", key, false), value) << key;
  // The same as enciphered passwords.
  store.setToDB("wordpress", "pass", "p\xc3\xa4ss'word\"; --", true);
  EXPECT_EQ(store.getFromDB("wordpress", "pass", true), "p\xc3\xa4ss'word\"; --");
  // Six rows: the five cases plus "pass", one row per key.
  EXPECT_EQ(RawDatabase(path).column("select count(*) from wordpress"), std::vector<std::string>{"6"});
}

TEST_F(AccountStoreTest, OneRowPerKeyAndNoValueDeletes) {
  AccountStore store(path);
  // Reading from a table that has not been created yields no value rather than failing.
  EXPECT_FALSE(store.getFromDB("posterous", "id", false));  // no table yet
  store.checkDB("posterous");
  store.checkDB("posterous");  // a second visit keeps the table
  store.setToDB("posterous", "id", "first", false);
  // Writing an existing key replaces its value, so the raw check below finds a single row.
  store.setToDB("posterous", "id", "second", false);
  EXPECT_EQ(store.getFromDB("posterous", "id", false), "second");
  RawDatabase raw(path);
  EXPECT_EQ(raw.column("select object from posterous"), std::vector<std::string>{"second"});
  // A nullopt value deletes the key's row. The raw connection opened above still sees the
  // deletion, since it reads the file itself.
  store.setToDB("posterous", "id", std::nullopt, false);
  EXPECT_FALSE(store.getFromDB("posterous", "id", false));
  EXPECT_TRUE(raw.column("select object from posterous").empty());
}

// Passwords of 16 and 32 bytes are whole multiples of the 16-byte AES block, which checks that
// padding at a block boundary decodes back exactly.
TEST_F(AccountStoreTest, PasswordsAtBlockLengthsAndTokensAreKeptEnciphered) {
  AccountStore store(path);
  store.checkDB("weibo");
  store.checkDB("blogger");
  for (const std::string& password : {std::string(16, 'k'), std::string(32, 'q')}) {
    store.setToDB("blogger", "pass", password, true);
    EXPECT_EQ(store.getFromDB("blogger", "pass", true), password);
  }
  // These writes pass encryption false, yet the raw checks below require the weibo token and
  // secret to be stored enciphered. The token's cell equals encipherStoredValue("tok-123")
  // exactly, so the same input always enciphers the same way.
  store.setToDB("weibo", "token", "tok-123", false);
  store.setToDB("weibo", "secret", "sec-456", false);
  EXPECT_EQ(store.getFromDB("weibo", "token", false), "tok-123");
  EXPECT_EQ(store.getFromDB("weibo", "secret", false), "sec-456");
  RawDatabase raw(path);
  for (const std::string& stored : raw.column("select object from weibo")) {
    EXPECT_EQ(stored.find("tok-123"), std::string::npos);
    EXPECT_EQ(stored.find("sec-456"), std::string::npos);
  }
  EXPECT_EQ(raw.column("select object from weibo where key = 'token'"),
            std::vector<std::string>{quilt::encipherStoredValue("tok-123")});
  // A damaged enciphered password reads as nothing.
  raw.exec("update blogger set object = 'garbage' where key = 'pass'");
  // A cell that cannot be deciphered reads as no value instead of the raw text.
  EXPECT_FALSE(store.getFromDB("blogger", "pass", true));
}

// The tables use the earlier layout: no key constraint, object widths of 150 and 100, and
// uploadsite with three untyped columns. Duplicate keys can therefore exist.
TEST_F(AccountStoreTest, ReadsAStoreWrittenByTheEarlierVersion) {
  {
    RawDatabase raw(path);
    raw.exec("create table uploadsite (site, key, secret)");
    raw.exec("create table posterous (key VARCHAR(50), object VARCHAR(150))");
    raw.exec("create table weibo (key VARCHAR(50), object VARCHAR(150))");
    raw.exec("create table flickr (key VARCHAR(50), object VARCHAR(100))");
    raw.exec("insert into posterous values ('id', 'older')");
    raw.exec("insert into posterous values ('id', 'me@example.com')");  // two rows: the last wins
    // "s3cr3t pässwörd" enciphered by the earlier version (AES-128-CBC, the share-database key).
    raw.exec("insert into posterous values ('pass', 'uKr7rdqSTxvMYJgJj0fgvqO94GF5QHtyl+1dHzYuGyI=')");
    raw.exec("insert into weibo values ('token', 'plain-token-from-before')");
    raw.exec("insert into flickr values ('authtoken', '72157-abcdef')");
    raw.exec("insert into uploadsite values ('twitter', 'tweeter', 'hu2PDYiwqPcM48RDCbohjw==')");
    raw.exec("insert into uploadsite values ('social', 'thirdparty', 'twitpic')");
  }
  // The store opens over the tables already in the file and reads them as they are.
  AccountStore store(path);
  EXPECT_EQ(store.getFromDB("posterous", "id", false), "me@example.com");
  EXPECT_EQ(store.getFromDB("posterous", "pass", true), "s3cr3t p\xc3\xa4sswörd");
  // A token the earlier version kept in plain text still reads back unchanged with encryption
  // false.
  EXPECT_EQ(store.getFromDB("weibo", "token", false), "plain-token-from-before");
  EXPECT_EQ(store.getFromDB("flickr", "authtoken", false), "72157-abcdef");
  // uploadSiteRows returns the rows for one site with the secret as stored; the caller deciphers
  // it, as at the next check.
  const auto twitter = store.uploadSiteRows("twitter");
  ASSERT_EQ(twitter.size(), 1u);
  EXPECT_EQ(twitter[0].key, "tweeter");
  EXPECT_EQ(quilt::decipherStoredValue(twitter[0].secret), "tw'pass");
  // The next write of a key with two rows leaves one.
  store.setToDB("posterous", "id", "new@example.com", false);
  EXPECT_EQ(RawDatabase(path).column("select object from posterous where key = 'id'"),
            std::vector<std::string>{"new@example.com"});

  // replaceUploadSite swaps the secret while keeping a single row for the site and key.
  EXPECT_TRUE(store.replaceUploadSite("social", "thirdparty", "yfrog"));
  ASSERT_EQ(store.uploadSiteRows("social").size(), 1u);
  EXPECT_EQ(store.uploadSiteRows("social")[0].secret, "yfrog");
  EXPECT_TRUE(store.removeUploadSite("twitter"));
  EXPECT_TRUE(store.uploadSiteRows("twitter").empty());
}

// SQLite cannot bind table names as parameters, so the store must refuse these names. Each one,
// whether containing a semicolon, empty, starting with a digit, containing a space or ending in
// "--", creates nothing, writes nothing and reads nothing. Only weibo remains in sqlite_master.
TEST_F(AccountStoreTest, RefusesTableNamesThatAreNotIdentifiers) {
  AccountStore store(path);
  store.checkDB("weibo");
  for (const char* table : {"weibo; drop table weibo", "", "1abc", "we ibo", "weibo--"}) {
    store.checkDB(table);
    store.setToDB(table, "k", "v", false);
    EXPECT_FALSE(store.getFromDB(table, "k", false)) << table;
  }
  EXPECT_EQ(RawDatabase(path).column("select name from sqlite_master"), std::vector<std::string>{"weibo"});
}

TEST_F(AccountStoreTest, NarrowTablesAndConcurrentWriters) {
  AccountStore store(path);
  // kNarrowObjectWidth gives the 100-wide object column of the earlier narrow tables, as the
  // stored CREATE statement shows.
  store.checkDB("myspace", AccountStore::kNarrowObjectWidth);
  EXPECT_EQ(RawDatabase(path).column("select sql from sqlite_master where name = 'myspace'"),
            std::vector<std::string>{"CREATE TABLE myspace (key VARCHAR(50), object VARCHAR(100))"});
  // The main thread and an upload worker write at the same time on connections of their own.
  auto writeKeys = [&](const std::string& prefix) {
    for (int i = 0; i < 30; ++i) store.setToDB("myspace", prefix + std::to_string(i), "v", false);
  };
  // Each thread writes 30 distinct keys, so the 60 rows counted afterwards prove that no write was
  // lost.
  std::thread worker(writeKeys, "worker");
  writeKeys("main");
  worker.join();
  EXPECT_EQ(RawDatabase(path).column("select count(*) from myspace"), std::vector<std::string>{"60"});
}

TEST_F(AccountStoreTest, ValuesThatCannotReadBackAsGivenAreRefusedAtTheWrite) {
  AccountStore store(path);
  store.checkDB("weibo");
  ASSERT_TRUE(store.setToDB("weibo", "token", "tok-1", false));
  ASSERT_TRUE(store.setToDB("weibo", "pass", "pw-1", true));
  // stored is what setToDB must return. A refused write must leave the earlier value readable.
  struct Case {
    const char* key;
    std::string value;
    bool encryption;
    bool stored;
  };
  const Case cases[] = {
      {"token", "tok\xff\xfe", false, false},  // a token is always enciphered, and only text is
      {"pass", "\xc3\x28", true, false},       // a broken two-byte sequence
      {"pass", "\xed\xa0\x80", true, false},   // an encoded surrogate
      {"id", "plain\xff\xfe", false, true},    // kept as it stands, byte for byte
      {"token", "t\xc3\xa9l\xc3\xa9", false, true},
  };
  for (const Case& c : cases) {
    // The value before the write is recorded so a refused write can be shown to have changed
    // nothing.
    const auto before = store.getFromDB("weibo", c.key, c.encryption);
    EXPECT_EQ(store.setToDB("weibo", c.key, c.value, c.encryption), c.stored) << c.key;
    EXPECT_EQ(store.getFromDB("weibo", c.key, c.encryption), c.stored ? c.value : before) << c.key;
  }
  // The parent directory does not exist, so the store cannot be opened and setToDB returns false
  // instead of pretending to succeed.
  EXPECT_FALSE(AccountStore(path + ".missing/store.sqlite").setToDB("weibo", "id", "x", false))
      << "a store that cannot be opened reports the failure";
}

TEST_F(AccountStoreTest, TwoWritersWhileTheStoreIsHeldLoseNothing) {
  AccountStore store(path);
  store.checkDB("myspace", AccountStore::kNarrowObjectWidth);
  ASSERT_TRUE(store.setToDB("myspace", "shared", "before", false));
  // Another writer holds the store longer than one statement waits for it. The two writers work on
  // connections of their own, as two processes would (a forked child must not use the parent's SQLite).
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
  // "begin immediate" takes the write lock at once and holds it until the commit below, so every
  // setToDB meanwhile meets a busy database.
  ASSERT_EQ(sqlite3_exec(holder, "begin immediate", nullptr, nullptr, nullptr), SQLITE_OK);
  std::atomic<int> failures{0};
  auto writeKeys = [&](const std::string& prefix) {
    for (int i = 0; i < 20; ++i) {
      // Each false return adds one, since !bool converts to 0 or 1.
      failures += !store.setToDB("myspace", prefix + std::to_string(i), prefix, false);
      failures += !store.setToDB("myspace", "shared", prefix, false);
    }
  };
  std::thread a(writeKeys, "a");
  std::thread b(writeKeys, "b");
  // The lock is held for seven seconds, longer than one statement waits. The writers must
  // therefore keep retrying rather than report failure.
  std::this_thread::sleep_for(std::chrono::seconds(7));
  EXPECT_EQ(sqlite3_exec(holder, "commit", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(holder);
  a.join();
  b.join();
  EXPECT_EQ(failures, 0) << "writes reported failed";
  RawDatabase raw(path);
  // 41 rows: 20 keys from each thread plus the single "shared" row, which both threads overwrote.
  EXPECT_EQ(raw.column("select count(*) from myspace"), std::vector<std::string>{"41"});
  EXPECT_EQ(raw.column("select count(*) from myspace where key = 'shared'"), std::vector<std::string>{"1"});
}

TEST(AccountStoreInstall, CopiesTheBundledEmptyStoreOnce) {
  const auto bundled = core::Bundle::main().pathForResource("upload.sqlite");
  ASSERT_TRUE(bundled) << "the build writes upload.sqlite into the bundle";
  EXPECT_EQ(RawDatabase(*bundled).column("select sql from sqlite_master"),
            std::vector<std::string>{"CREATE TABLE uploadsite (site, key, secret)"});

  // Removing the installed copy makes the first install copy the bundled file.
  std::filesystem::remove(quilt::accountStorePath());
  ASSERT_TRUE(quilt::installAccountStore());
  AccountStore store(quilt::accountStorePath());
  EXPECT_TRUE(store.replaceUploadSite("twitter", "someone", quilt::encipherStoredValue("pw")));
  // A second start keeps the stored logins.
  ASSERT_TRUE(quilt::installAccountStore());
  EXPECT_EQ(store.uploadSiteRows("twitter").size(), 1u);
  // The bundle's copy is untouched.
  EXPECT_TRUE(RawDatabase(*bundled).column("select * from uploadsite").empty());
}

}  // namespace
