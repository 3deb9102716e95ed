/*
 * Finds resources under one bundle folder and resolves localized strings through a cached chain of
 * languages. Every resource lookup goes through pathForResource, which refuses names that would
 * leave the folder. The mutex guards the override, the chosen desktop language and the table
 * cache. The *Locked helpers expect it held. localizedString holds it for the whole lookup, so a
 * language change cannot split one answer between two languages.
 */
#include "platform/core/bundle.h"

#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/system_language.h"

namespace core {

namespace {

constexpr const char* kFallbackLanguage = "English";
// When the desktop list reaches this code before any language that has a folder, the fallback
// folder is kept.
constexpr const char* kEnglishCode = "en";  // the desktop's name for the language of the fallback folder
constexpr size_t kMaxStringsFileSize = size_t{8} << 20;

// A relative name that stays inside the folder it is looked up in.
bool isContainedName(const std::string& name) {
  // Refuses the empty name, absolute paths, embedded NUL bytes and any ".." component:
  // "PATT/flower.png" passes, "a/../../x" does not.
  if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos) return false;
  for (const auto& part : std::filesystem::path(name))
    if (part == "..") return false;
  return true;
}

}  // namespace

Bundle::Bundle(std::string directory)
    : directory_(std::move(directory)), systemLanguage_(kFallbackLanguage) {}

Bundle& Bundle::main() {
  // Never destroyed: workers (thumbnail and preview loads) may still be reading resources while the
  // process exits and runs its static destructors.
  static Bundle* const bundle = [] {
    auto* made = new Bundle(bundleDirectory());
    made->setSystemLanguages(preferredLanguageCodes());
    return made;
  }();
  return *bundle;
}

std::optional<std::string> Bundle::pathForResource(const std::string& name, const std::string& type) const {
  // The containment check then covers the joined file name, type included.
  const std::string file = type.empty() ? name : name + "." + type;
  if (!isContainedName(file)) return std::nullopt;
  const std::string path = directory_ + "/" + file;
  if (!fileExists(path)) return std::nullopt;
  return path;
}

std::optional<Bundle::ImageFile> Bundle::imageFile(const std::string& fileName, double screenScale) const {
  if (screenScale >= 2) {
    // "dir/name.ext" -> "dir/name@2x.ext"; the extension is looked for in the last component only.
    const size_t slash = fileName.rfind('/');
    const size_t dot = fileName.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string retina =
        hasExtension ? fileName.substr(0, dot) + "@2x" + fileName.substr(dot) : fileName + "@2x";
    if (auto path = pathForResource(retina)) return ImageFile{*path, 2};
  }
  if (auto path = pathForResource(fileName)) return ImageFile{*path, 1};
  return std::nullopt;
}

void Bundle::setLanguageOverride(std::optional<std::string> code) {
  // The folder check only reads the immutable directory, so it runs before the lock is taken.
  const bool hasFolder = code && hasLanguageFolder(*code);
  std::lock_guard<std::mutex> lock(mutex_);
  override_ = std::move(code);
  overrideHasFolder_ = hasFolder;
}

std::optional<std::string> Bundle::languageOverride() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return override_;
}

void Bundle::setSystemLanguages(const std::vector<std::string>& codes) {
  std::string folder = kFallbackLanguage;
  for (const std::string& code : codes) {
    // Example: ["ja", "fr"] with only fr.lproj present gives "fr"; ["en", "fr"] gives English,
    // since the desktop prefers it.
    if (code == kEnglishCode) break;
    if (hasLanguageFolder(code)) {
      folder = code;
      break;
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  systemLanguage_ = std::move(folder);
}

std::string Bundle::textLanguage() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return textLanguageLocked();
}

bool Bundle::hasLanguageFolder(const std::string& language) const {
  // A slash is refused too, so a language names one folder directly under the bundle.
  return isContainedName(language) && language.find('/') == std::string::npos &&
         pathForResource(language, "lproj").has_value();
}

std::string Bundle::textLanguageLocked() const {
  // A chosen language without a folder leaves the desktop's, as no override would.
  if (override_ && overrideHasFolder_) return *override_;
  return systemLanguage_;
}

const StringsTable* Bundle::tableLocked(const std::string& language, const std::string& table) const {
  const std::string id = language + "/" + table;
  auto it = tables_.find(id);
  // A missing file is cached as nullopt and a failed parse as an empty table, so each table is
  // looked up, and any error logged, at most once.
  if (it == tables_.end()) {
    std::optional<StringsTable> loaded;
    if (auto path = pathForResource(language + ".lproj/" + table, "strings")) {
      auto bytes = readFile(*path, kMaxStringsFileSize);
      auto parsed = bytes ? parseStringsTable(*bytes) : tl::unexpected(bytes.error());
      if (parsed) {
        loaded = std::move(*parsed);
      } else {
        log("strings table %s: %s", path->c_str(), parsed.error().c_str());
        loaded = StringsTable();
      }
    }
    it = tables_.emplace(id, std::move(loaded)).first;
  }
  // Nothing here erases map entries, so the pointer stays valid while the caller holds the lock.
  return it->second ? &*it->second : nullptr;
}

std::string Bundle::localizedString(const std::string& key, const std::string& table) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The first lookup is skipped when the language already is the fallback, which is searched next
  // anyway.
  if (const std::string language = textLanguageLocked(); language != kFallbackLanguage) {
    if (const StringsTable* t = tableLocked(language, table)) {
      if (auto it = t->find(key); it != t->end()) return it->second;
    }
  }
  if (const StringsTable* t = tableLocked(kFallbackLanguage, table)) {
    if (auto it = t->find(key); it != t->end()) return it->second;
  }
  // When no table holds the key, the key itself is the text.
  return key;
}

}  // namespace core
