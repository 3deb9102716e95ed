// User defaults: the application's settings, kept as a property list in Library/Preferences.
//
// Two layers answer a read: the stored values (set(), kept on disk by synchronize()) and the registered
// defaults (registerDefaults(), held in memory only), which apply to keys with no stored value. Typed
// getters answer nothing for a missing key and for a value of an unrelated type; numbers and booleans
// read as one another, as settings written by older versions expect. Every member is safe to call from
// any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include <tl/expected.hpp>

#include "platform/core/value.h"

namespace core {

class UserDefaults {
 public:
  // Reads the stored values from the file, after removing the temporary files that interrupted saves
  // left beside it. A missing file starts empty; an unreadable or corrupt one starts empty too and is
  // logged (the next synchronize() replaces it).
  explicit UserDefaults(std::string filePath);
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  // The application's defaults: <preferencesDirectory()>/<kApplicationId>.plist, read on first use.
  static UserDefaults& standard();

  const std::string& filePath() const { return filePath_; }

  // The stored value, else the registered default.
  std::optional<Value> object(const std::string& key) const;
  bool hasStoredValue(const std::string& key) const;

  std::optional<bool> getBool(const std::string& key) const;        // booleans; numbers: non-zero is true
  std::optional<int64_t> getInteger(const std::string& key) const;  // integers; booleans 0/1; reals cut
  std::optional<double> getDouble(const std::string& key) const;    // reals, integers and booleans
  std::optional<std::string> getString(const std::string& key) const;
  std::optional<Data> getData(const std::string& key) const;
  std::optional<Array> getArray(const std::string& key) const;
  std::optional<Dictionary> getDictionary(const std::string& key) const;

  // Stores a value (a null Value removes the key). Nothing reaches the disk before synchronize().
  void set(const std::string& key, Value value);
  void remove(const std::string& key);

  // Adds defaults for keys that have no stored value; they are never written to the file.
  void registerDefaults(const Dictionary& defaults);

  // Writes the stored values to the file (atomically) when they changed since the last write.
  [[nodiscard]] tl::expected<void, std::string> synchronize();

 private:
  const Value* findLocked(const std::string& key) const;

  const std::string filePath_;
  mutable std::mutex mutex_;
  Dictionary stored_;
  Dictionary registered_;
  bool dirty_ = false;
};

}  // namespace core
