/*
 * Keeps the application's settings as two dictionaries behind one mutex. stored_ is loaded from
 * the file on construction and changed by set() and remove(). registered_ is filled by
 * registerDefaults() and is never saved. Every read goes through findLocked(), which tries stored_
 * before registered_, and the typed getters then convert what it finds or answer nothing. Changes
 * to stored_ set dirty_, and synchronize() writes all of stored_ as an XML property list only
 * while dirty_ is set.
 */
#include "platform/core/user_defaults.h"

#include <cmath>
#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/property_list.h"

namespace core {

namespace {

// Settings files are small; anything near this size is not ours.
constexpr size_t kMaxDefaultsFileSize = size_t{16} << 20;

// Every failure ends in an empty dictionary after a log line, so construction itself never fails.
Dictionary load(const std::string& path) {
  // Saves cut short by the end of an earlier run (a kill, a power cut) leave their temporary files.
  if (const int removed = removeAbandonedTemporaries(path); removed > 0)
    log("user defaults: removed %d temporary files of interrupted saves", removed);
  if (!fileExists(path)) return {};
  auto bytes = readFile(path, kMaxDefaultsFileSize);
  if (!bytes) {
    log("user defaults: %s; starting with none", bytes.error().c_str());
    return {};
  }
  auto parsed = parsePropertyList(*bytes);
  if (!parsed) {
    log("user defaults: cannot read %s (%s); starting with none", path.c_str(), parsed.error().c_str());
    return {};
  }
  // Only a dictionary at the top level is kept; any other property list is discarded whole.
  if (Dictionary* values = parsed->asDictionary()) return std::move(*values);
  log("user defaults: %s does not hold a dictionary; starting with none", path.c_str());
  return {};
}

}  // namespace

// Loading from filePath_ here works because filePath_ is declared before stored_ and so is
// initialized first.
UserDefaults::UserDefaults(std::string filePath) : filePath_(std::move(filePath)), stored_(load(filePath_)) {}

UserDefaults& UserDefaults::standard() {
  // A function-local static is constructed exactly once, on the first call, even when threads race
  // to it.
  static UserDefaults defaults(preferencesDirectory() + "/" + kApplicationId + ".plist");
  return defaults;
}

// The caller must hold mutex_. The pointer leads into a map and is valid only while the lock is
// held, so every getter copies the value before returning.
const Value* UserDefaults::findLocked(const std::string& key) const {
  if (auto it = stored_.find(key); it != stored_.end()) return &it->second;
  if (auto it = registered_.find(key); it != registered_.end()) return &it->second;
  return nullptr;
}

std::optional<Value> UserDefaults::object(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (const Value* v = findLocked(key)) return *v;
  return std::nullopt;
}

bool UserDefaults::hasStoredValue(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stored_.count(key) != 0;
}

std::optional<bool> UserDefaults::getBool(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Value* v = findLocked(key);
  if (!v) return std::nullopt;
  if (auto b = v->asBool()) return *b;
  // A real reads as true unless it is zero: 0.5 gives true and 0.0 gives false.
  if (auto d = v->asReal()) return *d != 0;
  return std::nullopt;
}

std::optional<int64_t> UserDefaults::getInteger(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Value* v = findLocked(key);
  if (!v) return std::nullopt;
  if (auto i = v->asInteger()) return *i;
  if (auto b = v->asBool()) return *b ? 1 : 0;
  // The bounds sit just inside the int64 range (about ±9.22e18), and the cast cuts toward zero:
  // 2.9 gives 2 and -2.9 gives -2.
  if (auto d = v->asReal()) {
    // Only reals that fit; converting anything else would be undefined.
    if (std::isfinite(*d) && *d > -9.2e18 && *d < 9.2e18) return static_cast<int64_t>(*d);
  }
  return std::nullopt;
}

std::optional<double> UserDefaults::getDouble(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Value* v = findLocked(key);
  if (!v) return std::nullopt;
  if (auto d = v->asReal()) return *d;
  if (auto b = v->asBool()) return *b ? 1.0 : 0.0;
  return std::nullopt;
}

std::optional<std::string> UserDefaults::getString(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Value* v = findLocked(key);
  if (v && v->asString()) return *v->asString();
  return std::nullopt;
}

std::optional<Data> UserDefaults::getData(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Value* v = findLocked(key);
  if (v && v->asData()) return *v->asData();
  return std::nullopt;
}

std::optional<Array> UserDefaults::getArray(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Value* v = findLocked(key);
  if (v && v->asArray()) return *v->asArray();
  return std::nullopt;
}

std::optional<Dictionary> UserDefaults::getDictionary(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Value* v = findLocked(key);
  if (v && v->asDictionary()) return *v->asDictionary();
  return std::nullopt;
}

void UserDefaults::set(const std::string& key, Value value) {
  // Treating a null value as a removal means dirty_ is set only if the key existed.
  if (value.isNull()) {
    remove(key);
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  stored_.insert_or_assign(key, std::move(value));
  dirty_ = true;
}

void UserDefaults::remove(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Removing an absent key leaves dirty_ as it was, so no write follows.
  if (stored_.erase(key)) dirty_ = true;
}

void UserDefaults::registerDefaults(const Dictionary& defaults) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Registering a key again replaces its earlier default; stored values are untouched.
  for (const auto& [key, value] : defaults) registered_.insert_or_assign(key, value);
}

tl::expected<void, std::string> UserDefaults::synchronize() {
  // The lock is held through the write so that two threads cannot put an older state on disk last.
  std::lock_guard<std::mutex> lock(mutex_);
  // With nothing changed, this succeeds without touching the disk.
  if (!dirty_) return {};
  auto bytes = serializePropertyList(Value(stored_), PropertyListFormat::Xml);
  if (!bytes) return tl::unexpected("user defaults: " + bytes.error());
  const std::string folder = std::filesystem::path(filePath_).parent_path().string();
  // A bare file name has no parent, so there is no directory to create.
  if (!folder.empty()) {
    if (auto made = createDirectories(folder); !made) return tl::unexpected("user defaults: " + made.error());
  }
  if (auto written = writeFileAtomically(filePath_, *bytes); !written)
    return tl::unexpected("user defaults: " + written.error());
  // dirty_ is cleared only after a successful write, so a failed synchronize() leaves the changes
  // for the next call.
  dirty_ = false;
  return {};
}

}  // namespace core
