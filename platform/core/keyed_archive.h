// Keyed archives: object graphs written as property lists and read back with every type checked.
//
// An archive is a binary property list whose top dictionary holds "$format", "$version" and "$top", the
// keyed values the caller encoded at the top level. Each archived object is a dictionary holding its class
// name under "$class" and its own keyed values; objects nest and may sit in arrays. Keys starting with
// "$" are reserved for the archive itself.
//
// Reading treats the bytes as hostile: the property list reader's limits apply, every decode checks the
// type it finds, objects nest at most UnarchiveLimits::maxObjectDepth deep, arrays hold at
// most UnarchiveLimits::maxArrayCount entries (refused by the property list reader, before anything is
// built), and an object must name a class the registry knows. Failures
// come back as messages naming the key path ("page.sections[2].image: expected data, found a string").
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <tl/expected.hpp>

#include "platform/core/property_list.h"
#include "platform/core/value.h"

namespace core {

class KeyedArchiver;
class KeyedUnarchiver;

template <typename T>
using ArchiveResult = tl::expected<T, std::string>;

// An object that can be written into a keyed archive. Decoding is done by a factory registered under the
// same class name (see ArchiveClassRegistry).
class Archivable {
 public:
  virtual ~Archivable() = default;
  virtual std::string archiveClassName() const = 0;
  virtual void encode(KeyedArchiver& archiver) const = 0;
};

// Class names to factories that rebuild an object from its archived values. Safe to use from any thread.
class ArchiveClassRegistry {
 public:
  using Factory = std::function<ArchiveResult<std::shared_ptr<Archivable>>(const KeyedUnarchiver&)>;

  // The registry unarchivers use unless given another.
  static ArchiveClassRegistry& shared();

  // Registers (or replaces) the factory for a class name.
  void add(const std::string& className, Factory factory);
  // For a class with `static ArchiveResult<std::shared_ptr<T>> decode(const KeyedUnarchiver&)`.
  template <typename T>
  void add(const std::string& className) {
    add(className, [](const KeyedUnarchiver& u) -> ArchiveResult<std::shared_ptr<Archivable>> {
      auto object = T::decode(u);
      if (!object) return tl::unexpected(object.error());
      return std::shared_ptr<Archivable>(std::move(*object));
    });
  }
  std::optional<Factory> find(const std::string& className) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Factory> factories_;
};

class KeyedArchiver {
 public:
  // Objects nested deeper than this are refused (a graph that refers back to itself would never end).
  static constexpr int kMaxObjectDepth = 64;

  KeyedArchiver();

  void encodeBool(const std::string& key, bool value);
  void encodeInt(const std::string& key, int64_t value);
  void encodeDouble(const std::string& key, double value);
  void encodeString(const std::string& key, std::string value);
  void encodeData(const std::string& key, Data value);
  void encodeDoubleArray(const std::string& key, std::vector<double> values);
  void encodeObject(const std::string& key, const Archivable& object);
  // A null object leaves the key out.
  void encodeObject(const std::string& key, const std::shared_ptr<const Archivable>& object);
  template <typename T>
  void encodeObjectArray(const std::string& key, const std::vector<std::shared_ptr<T>>& objects) {
    static_assert(std::is_base_of_v<Archivable, std::remove_const_t<T>>,
                  "archived objects must be Archivable");
    std::vector<const Archivable*> plain;
    plain.reserve(objects.size());
    for (const auto& o : objects) plain.push_back(o.get());
    encodeObjects(key, plain);
  }

  // The finished archive as a binary property list. Fails when something could not be encoded (a reserved
  // or empty key, a null object in an array, nesting beyond kMaxObjectDepth, text that is not UTF-8).
  [[nodiscard]] ArchiveResult<Data> archivedData() const;

  // An archive holding one object under the key "root".
  [[nodiscard]] static ArchiveResult<Data> archiveRootObject(const Archivable& object);

 private:
  void put(const std::string& key, Value value);
  std::optional<Value> encodeOne(const Archivable& object);
  void encodeObjects(const std::string& key, const std::vector<const Archivable*>& objects);

  std::vector<Dictionary> stack_;  // the top-level values, then one dictionary per object being encoded
  std::string error_;              // the first failure; archivedData() reports it
};

struct UnarchiveLimits {
  PropertyListLimits propertyList;
  int maxObjectDepth = KeyedArchiver::kMaxObjectDepth;
  size_t maxArrayCount = 100'000;
};

class KeyedUnarchiver {
 public:
  // Opens an archive written by KeyedArchiver (either property list format is read). The registry must
  // outlive the unarchiver and every unarchiver it hands to factories.
  [[nodiscard]] static ArchiveResult<KeyedUnarchiver> open(
      std::span<const uint8_t> bytes, const ArchiveClassRegistry& registry = ArchiveClassRegistry::shared(),
      const UnarchiveLimits& limits = UnarchiveLimits());

  // The object archived with archiveRootObject, checked to be a T.
  template <typename T>
  [[nodiscard]] static ArchiveResult<std::shared_ptr<T>> unarchiveRootObject(
      std::span<const uint8_t> bytes, const ArchiveClassRegistry& registry = ArchiveClassRegistry::shared()) {
    auto archive = open(bytes, registry);
    if (!archive) return tl::unexpected(archive.error());
    return archive->decodeObject<T>("root");
  }

  // The class name of the object being decoded; empty at the top level.
  const std::string& className() const { return className_; }
  // "page.sections[2].image": where a key of this object sits in the archive, for error messages.
  std::string keyPath(const std::string& key) const;
  bool containsValueForKey(const std::string& key) const;

  // Each fails when the key is missing or holds another type. decodeDouble also takes integers.
  ArchiveResult<bool> decodeBool(const std::string& key) const;
  ArchiveResult<int64_t> decodeInt(const std::string& key) const;
  ArchiveResult<double> decodeDouble(const std::string& key) const;
  ArchiveResult<std::string> decodeString(const std::string& key) const;
  ArchiveResult<Data> decodeData(const std::string& key) const;
  ArchiveResult<std::vector<double>> decodeDoubleArray(const std::string& key) const;

  // The object under the key, rebuilt by its class's factory and checked to be a T.
  template <typename T>
  ArchiveResult<std::shared_ptr<T>> decodeObject(const std::string& key) const {
    const Value* v = lookup(key);
    if (!v) return missing(key);
    return cast<T>(decodeObjectValue(*v, keyPath(key)), keyPath(key));
  }
  // The objects of the array under the key, each rebuilt by its class's factory and checked to be a T. An
  // array of more than `maxCount` entries is refused before any of them is decoded.
  template <typename T>
  ArchiveResult<std::vector<std::shared_ptr<T>>> decodeObjectArray(
      const std::string& key, size_t maxCount = std::numeric_limits<size_t>::max()) const {
    auto array = arrayAt(key);
    if (!array) return tl::unexpected(array.error());
    if ((*array)->size() > maxCount) return tooManyEntries(key, (*array)->size(), maxCount);
    std::vector<std::shared_ptr<T>> objects;
    objects.reserve((*array)->size());
    for (size_t i = 0; i < (*array)->size(); ++i) {
      const std::string path = keyPath(key) + "[" + std::to_string(i) + "]";
      auto object = cast<T>(decodeObjectValue((**array)[i], path), path);
      if (!object) return tl::unexpected(object.error());
      objects.push_back(std::move(*object));
    }
    return objects;
  }

  // Readers of the keyed values of each object in the array under the key, for checks made before
  // anything is decoded: no factory runs. Refused like decodeObjectArray for more than `maxCount` entries or
  // an entry that is no object.
  ArchiveResult<std::vector<KeyedUnarchiver>> objectReadersInArray(
      const std::string& key, size_t maxCount = std::numeric_limits<size_t>::max()) const;

 private:
  struct Shared;
  KeyedUnarchiver(std::shared_ptr<const Shared> shared, const Dictionary* values, int depth, std::string path,
                  std::string className);

  const Value* lookup(const std::string& key) const;
  tl::unexpected<std::string> missing(const std::string& key) const;
  tl::unexpected<std::string> tooManyEntries(const std::string& key, size_t count, size_t maxCount) const;
  ArchiveResult<const Array*> arrayAt(const std::string& key) const;
  ArchiveResult<std::shared_ptr<Archivable>> decodeObjectValue(const Value& value,
                                                               const std::string& path) const;

  template <typename T>
  static ArchiveResult<std::shared_ptr<T>> cast(ArchiveResult<std::shared_ptr<Archivable>> object,
                                                const std::string& path) {
    if (!object) return tl::unexpected(object.error());
    auto typed = std::dynamic_pointer_cast<T>(*object);
    if (!typed)
      return tl::unexpected(path + ": object of class " + (*object)->archiveClassName() +
                            " is not of the expected type");
    return typed;
  }

  std::shared_ptr<const Shared> shared_;  // the whole decoded property list, the registry and the limits
  const Dictionary* values_;              // this object's keyed values, inside shared_
  int depth_;
  std::string path_;
  std::string className_;
};

}  // namespace core
