#include "share/kit/account_store.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/core/bundle.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/property_list.h"
#include "share/kit/string_encryption.h"

namespace quilt {

namespace {

constexpr const char* kStoreFileName = "upload.sqlite";
// A writer on another thread may hold the file for a moment; wait for it rather than lose the write.
constexpr int kBusyTimeoutMs = 5000;
// A write that still finds the store busy is tried again, from the start, until this much time has passed:
// other processes may write to the same file for a good while.
constexpr auto kWriteDeadline = std::chrono::seconds(30);

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Opens the store, creating an empty one when the file is missing (the services then make their tables).
Database open(const std::string& path) {
  sqlite3* raw = nullptr;
  const int status = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Database db(raw);
  if (status != SQLITE_OK) return nullptr;
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  return db;
}

Statement prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return nullptr;
  }
  return Statement(raw);
}

bool bindAll(sqlite3_stmt* statement, std::initializer_list<const std::string*> values) {
  int index = 1;
  for (const std::string* value : values) {
    if (sqlite3_bind_text(statement, index++, value->data(), static_cast<int>(value->size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
      return false;
  }
  return true;
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

// Table names are written into the statements, so only plain identifiers of the code are accepted.
bool isTableName(const std::string& table) {
  if (table.empty() || table.size() > 64 || std::isdigit(static_cast<unsigned char>(table[0]))) return false;
  for (char c : table)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

bool checkedTable(const std::string& table) {
  if (isTableName(table)) return true;
  core::log("account store: refused table name of %zu bytes", table.size());
  return false;
}

struct BoundStatement {
  std::string sql;
  std::initializer_list<const std::string*> values;
};

// One try of the statements as one transaction: all of them or none. The write lock is taken at the
// start, so no other writer can come between them. Answers the first failing status.
int runTransaction(sqlite3* db, std::initializer_list<BoundStatement> statements) {
  int status = sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
  if (status != SQLITE_OK) return status;
  for (const BoundStatement& bound : statements) {
    const Statement statement = prepare(db, bound.sql);
    if (!statement) {
      status = sqlite3_errcode(db);
    } else if (!bindAll(statement.get(), bound.values)) {
      status = SQLITE_ERROR;
    } else if (const int stepped = sqlite3_step(statement.get()); stepped != SQLITE_DONE) {
      status = stepped;
    }
    if (status != SQLITE_OK) {
      sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
      return status == SQLITE_OK ? SQLITE_ERROR : status;
    }
  }
  status = sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
  if (status != SQLITE_OK) sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
  return status;
}

// Runs the statements as one transaction on one connection, tried again while the store is busy until
// the write deadline. False when they did not take effect (logged).
bool write(const std::string& path, std::initializer_list<BoundStatement> statements) {
  const auto deadline = std::chrono::steady_clock::now() + kWriteDeadline;
  const Database db = open(path);
  int status = db ? SQLITE_OK : SQLITE_CANTOPEN;
  while (db) {
    status = runTransaction(db.get(), statements);
    const bool busy = (status & 0xff) == SQLITE_BUSY || (status & 0xff) == SQLITE_LOCKED;
    if (!busy || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const bool ok = status == SQLITE_OK;
  core::log(ok ? "Query Execute success" : "Error Execute Query");
  return ok;
}

}  // namespace

std::string accountStorePath() {
  return core::documentsDirectory() + "/" + kStoreFileName;
}

bool installAccountStore() {
  const std::string target = accountStorePath();
  if (core::fileExists(target)) {
    core::log("Database is already exist");
    return true;
  }
  const auto source = core::Bundle::main().pathForResource(kStoreFileName);
  const auto copied =
      source ? core::copyTree(*source, target) : core::IoStatus(tl::unexpect, "not in the bundle");
  if (!copied) {
    core::log("copy fail: %s", copied.error().c_str());
    core::log("src : %s", source.value_or("(none)").c_str());
    core::log("dst : %s", target.c_str());
    return false;
  }
  return true;
}

AccountStore::AccountStore(std::string databasePath) : path_(std::move(databasePath)) {}

bool AccountStore::query(const std::string& sql) const {
  const Database db = open(path_);
  if (!db) return false;
  const bool ok = sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  core::log(ok ? "Query Execute success" : "Error Execute Query");
  return ok;
}

void AccountStore::checkDB(const std::string& table, int objectWidth) const {
  if (!checkedTable(table)) return;
  {
    const Database db = open(path_);
    if (!db) return;
    const Statement statement = prepare(db.get(), "select name from sqlite_master where name = ?");
    if (!statement || !bindAll(statement.get(), {&table})) return;
    if (sqlite3_step(statement.get()) == SQLITE_ROW) return;
  }
  query("create table " + table + " (key VARCHAR(50), object VARCHAR(" + std::to_string(objectWidth) + "))");
}

bool AccountStore::setToDB(const std::string& table, const std::string& key,
                           const std::optional<std::string>& value, bool encryption) const {
  if (!checkedTable(table)) return false;
  const std::string remove = "delete from " + table + " where  key = ?";
  if (!value) return write(path_, {{remove, {&key}}});
  const bool enciphered = encryption || isSecretKey(key);
  // The cipher's text form holds UTF-8 text only: other bytes could not be read back as they were given.
  if (enciphered && !core::isValidUtf8(*value)) {
    core::log("account store: refused a value that is not UTF-8 text");
    return false;
  }
  const std::string stored = enciphered ? encipherStoredValue(*value) : *value;
  return write(path_, {{remove, {&key}}, {"insert into " + table + " values (?, ?)", {&key, &stored}}});
}

std::optional<std::string> AccountStore::getFromDB(const std::string& table, const std::string& key,
                                                   bool encryption) const {
  if (!checkedTable(table)) return std::nullopt;
  std::optional<std::string> result;
  {
    const Database db = open(path_);
    if (!db) return std::nullopt;
    const Statement statement = prepare(db.get(), "select object from " + table + " where key = ?");
    if (!statement || !bindAll(statement.get(), {&key})) return std::nullopt;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
      if (sqlite3_column_type(statement.get(), 0) != SQLITE_NULL) result = columnText(statement.get(), 0);
    }
  }
  if (!result) return std::nullopt;
  if (encryption) return decipherStoredValue(*result);
  // A token stored plain by an earlier version reads as it stands.
  if (isSecretKey(key)) return decipherStoredValue(*result).value_or(*result);
  return result;
}

std::vector<AccountStore::SiteRow> AccountStore::uploadSiteRows(const std::string& site) const {
  std::vector<SiteRow> rows;
  const Database db = open(path_);
  if (!db) return rows;
  const Statement statement = prepare(db.get(), "select key, secret from uploadsite where site = ?");
  if (!statement || !bindAll(statement.get(), {&site})) return rows;
  while (sqlite3_step(statement.get()) == SQLITE_ROW)
    rows.push_back({columnText(statement.get(), 0), columnText(statement.get(), 1)});
  return rows;
}

bool AccountStore::removeUploadSite(const std::string& site) const {
  return write(path_, {{"delete from uploadsite where site = ?", {&site}}});
}

bool AccountStore::replaceUploadSite(const std::string& site, const std::string& key,
                                     const std::string& secret) const {
  return write(path_, {{"delete from uploadsite where site = ?", {&site}},
                       {"insert into uploadsite values (?, ?, ?)", {&site, &key, &secret}}});
}

bool AccountStore::isSecretKey(const std::string& key) {
  static constexpr std::array<std::string_view, 8> kSecretKeys = {
      "token",           "secret",          "verifier",    "authtoken",
      "importauthtoken", "full_auth_token", "oauth_token", "oauth_token_secret"};
  return std::find(kSecretKeys.begin(), kSecretKeys.end(), key) != kSecretKeys.end();
}

}  // namespace quilt
