// Writes the empty account store the application copies into Documents at its first start: an SQLite
// database holding the table uploadsite (site, key, secret), which the services that keep their login
// there read and write but never create. The services' own tables appear on first use.
//
// Usage: make_account_store OUTPUT_FILE   (written under a temporary name and renamed into place)
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool writeStore(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "make_account_store: cannot create %s: %s\n", path.c_str(), sqlite3_errmsg(db));
    sqlite3_close(db);
    return false;
  }
  char* error = nullptr;
  const bool ok =
      sqlite3_exec(db, "create table uploadsite (site, key, secret)", nullptr, nullptr, &error) == SQLITE_OK;
  if (!ok) std::fprintf(stderr, "make_account_store: %s\n", error ? error : "statement failed");
  sqlite3_free(error);
  return sqlite3_close(db) == SQLITE_OK && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_account_store OUTPUT_FILE\n");
    return 2;
  }
  const std::filesystem::path target(argv[1]);
  const std::filesystem::path temporary = target.string() + ".part";
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  std::filesystem::remove(temporary, ec);
  if (!writeStore(temporary.string())) {
    std::filesystem::remove(temporary, ec);
    return 1;
  }
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    std::fprintf(stderr, "make_account_store: cannot rename into %s: %s\n", target.c_str(),
                 ec.message().c_str());
    return 1;
  }
  return 0;
}
