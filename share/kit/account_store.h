// The account store: the web services' logins in one SQLite file, Documents/upload.sqlite.
//
// Each service keeps key/value rows in a table of its own (key VARCHAR(50), object VARCHAR(150) or
// VARCHAR(100)); the table uploadsite (site, key, secret) comes with the copy from the bundle. Every
// access opens the database, runs its statements and closes it again, so the main thread and an upload
// worker never share a connection; a write is one transaction on its connection. Keys and values are always
// bound, never written into the SQL; table names come from the code and must be plain identifiers.
//
// Values written with encryption are kept enciphered (string_encryption.h). Tokens, token secrets and
// verifiers are kept enciphered as well whatever the caller asks, and a plain one stored by an earlier
// version still reads. Nothing here logs a key's value.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quilt {

// Documents/upload.sqlite.
std::string accountStorePath();
// The message of the alert (titled "WARNING") that a sign-in could not be kept in the store.
inline constexpr const char* kLoginNotSavedMessageKey = "ERROR_LOGIN_NOT_SAVED_MSG";
// Copies the bundle's empty store into Documents unless one is there (then logs "Database is already
// exist" and keeps it). Called by the start-up routine; false when the copy failed (logged).
bool installAccountStore();

class AccountStore {
 public:
  static constexpr int kObjectWidth = 150;
  static constexpr int kNarrowObjectWidth = 100;  // the tables flickr, me2day and myspace

  explicit AccountStore(std::string databasePath);
  const std::string& databasePath() const { return path_; }

  // Runs one fixed statement of the code (never one built from outside input); logs "Query Execute
  // success" or "Error Execute Query". False when the database cannot be opened or the statement fails.
  bool query(const std::string& sql) const;

  // Creates the service's table when the store has none of that name.
  void checkDB(const std::string& table, int objectWidth = kObjectWidth) const;

  // Replaces the key's rows with one row holding the value (enciphered when asked, or when the key is a
  // token's); no value just deletes the key. One transaction: the old rows go only when the new one is
  // in. A store that other writers keep busy is waited for, up to half a minute. False when nothing was
  // changed: the store could not be written, or a value to encipher is not UTF-8 text (it could not be
  // read back as given).
  bool setToDB(const std::string& table, const std::string& key, const std::optional<std::string>& value,
               bool encryption) const;

  // The value of the key's last row with a value; nothing when there is none, when the table does not
  // exist, or when a value asked for deciphered does not decipher.
  std::optional<std::string> getFromDB(const std::string& table, const std::string& key,
                                       bool encryption) const;

  // The rows of uploadsite for a site ("twitter", "tumblr", "social"), in stored order, as stored.
  struct SiteRow {
    std::string key;
    std::string secret;
  };
  std::vector<SiteRow> uploadSiteRows(const std::string& site) const;
  // Deletes the site's rows.
  bool removeUploadSite(const std::string& site) const;
  // Replaces the site's rows with one.
  bool replaceUploadSite(const std::string& site, const std::string& key, const std::string& secret) const;

  // Whether values under this key are tokens or secrets the store always keeps enciphered.
  static bool isSecretKey(const std::string& key);

 private:
  const std::string path_;
};

}  // namespace quilt
