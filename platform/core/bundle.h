// The application bundle: read-only resources and the localized strings tables.
//
// Resources are found by name below the bundle folder ("PATT/flower.png" is allowed; names that are
// absolute or climb out with ".." are refused). Localized texts come from <language>.lproj/<table>.strings:
// the override language chosen at start-up when it has a folder, else the first of the desktop's languages
// that has one; then English ("English.lproj"); then the key itself.
// Tables are read on first use and kept; a table that fails to parse is logged once with its line and
// treated as empty. Every member is safe to call from any thread.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/strings_table.h"

namespace core {

class Bundle {
 public:
  explicit Bundle(std::string directory);
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  // The application's bundle, in bundleDirectory() as found at first use.
  static Bundle& main();

  const std::string& directory() const { return directory_; }

  // The path of the file or folder `name` (with ".type" appended when a type is given); nothing when it
  // does not exist or the name would lead outside the bundle.
  std::optional<std::string> pathForResource(const std::string& name, const std::string& type = "") const;

  struct ImageFile {
    std::string path;
    double scale;  // 2 for an "@2x" file, else 1
  };
  // An image by file name. At screen scale 2 "name@2x.ext" is tried before "name.ext".
  std::optional<ImageFile> imageFile(const std::string& fileName, double screenScale) const;

  // The language folder to read texts from first ("English", "zh-Hans", "fr" ...); nothing for none.
  void setLanguageOverride(std::optional<std::string> code);
  std::optional<std::string> languageOverride() const;

  // The desktop's languages, most wanted first, as codes ("ja", "zh-Hant", "en" ...). The main bundle takes
  // them from the locale variables; a bundle made by hand has none, and reads English without an override.
  void setSystemLanguages(const std::vector<std::string>& codes);
  // The folder texts are read from first ("ko", "English" ...).
  std::string textLanguage() const;

  std::string localizedString(const std::string& key, const std::string& table = "Localizable") const;

 private:
  // The table of a language, read and cached on first use; null when the language has none.
  const StringsTable* tableLocked(const std::string& language, const std::string& table) const;
  bool hasLanguageFolder(const std::string& language) const;
  std::string textLanguageLocked() const;

  const std::string directory_;
  mutable std::mutex mutex_;
  std::optional<std::string> override_;
  bool overrideHasFolder_ = false;
  std::string systemLanguage_;  // the folder of the first desktop language that has one
  mutable std::map<std::string, std::optional<StringsTable>> tables_;  // by "<language>/<table>"
};

}  // namespace core
