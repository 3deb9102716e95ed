/*
 * Writes object graphs as nested dictionaries in a binary property list and reads them back with
 * every type checked. The archiver keeps a stack of dictionaries: encoding an object pushes one
 * tagged with its class name, lets the object encode into it, then pops it into its parent under a
 * key. Only the first failure is kept, and archivedData reports it. open() parses with limits,
 * checks the header and answers a reader over the top-level values. Every reader shares the parsed
 * tree and points into it. Decoding an object builds a child reader one level deeper with a longer
 * key path and runs the registry's factory.
 */
#include "platform/core/keyed_archive.h"

#include <algorithm>

namespace core {

namespace {

// The header keys and "$class" start with '$', which put() and lookup() refuse, so they never
// clash with a caller's keys. "root" is also the literal key used by unarchiveRootObject.
constexpr const char* kFormatKey = "$format";
constexpr const char* kFormatName = "quiltorama.keyed-archive";
constexpr const char* kVersionKey = "$version";
constexpr int64_t kVersion = 1;
constexpr const char* kTopKey = "$top";
constexpr const char* kClassKey = "$class";
constexpr const char* kRootKey = "root";

// Each phrase includes its article, so messages read as "expected data, found a string".
const char* typeName(const Value& v) {
  switch (v.type()) {
    case Value::Type::Null:
      return "nothing";
    case Value::Type::Bool:
      return "a boolean";
    case Value::Type::Integer:
      return "an integer";
    case Value::Type::Real:
      return "a real number";
    case Value::Type::String:
      return "a string";
    case Value::Type::Data:
      return "data";
    case Value::Type::Date:
      return "a date";
    case Value::Type::Array:
      return "an array";
    case Value::Type::Dictionary:
      return "an object";
  }
  // Reached only for a type value outside the listed enumerators.
  return "an unknown value";
}

}  // namespace

// ---- Registry -----------------------------------------------------------------------------------------

ArchiveClassRegistry& ArchiveClassRegistry::shared() {
  // A function-local static, built once on first use with thread-safe initialisation.
  static ArchiveClassRegistry registry;
  return registry;
}

void ArchiveClassRegistry::add(const std::string& className, Factory factory) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A second add for the same name replaces the earlier factory.
  factories_[className] = std::move(factory);
}

// Answers the factory itself, not a reference, so the mutex is released before it runs. A factory
// that decodes nested objects calls find again, which would deadlock on the non-recursive mutex if
// the lock were still held.
std::optional<ArchiveClassRegistry::Factory> ArchiveClassRegistry::find(const std::string& className) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = factories_.find(className);
  if (it == factories_.end()) return std::nullopt;
  return it->second;
}

// ---- Archiver -----------------------------------------------------------------------------------------

KeyedArchiver::KeyedArchiver() : stack_(1) {}

// Writes into the dictionary on top of the stack: the object being encoded, or the top level.
// insert_or_assign means that encoding a key twice keeps the last value.
void KeyedArchiver::put(const std::string& key, Value value) {
  if (key.empty() || key[0] == '$') {
    // Only the first failure is kept; later ones are dropped.
    if (error_.empty()) error_ = "archive: key \"" + key + "\" is empty or reserved";
    return;
  }
  stack_.back().insert_or_assign(key, std::move(value));
}

void KeyedArchiver::encodeBool(const std::string& key, bool value) {
  put(key, Value(value));
}
void KeyedArchiver::encodeInt(const std::string& key, int64_t value) {
  put(key, Value(value));
}
void KeyedArchiver::encodeDouble(const std::string& key, double value) {
  put(key, Value(value));
}
void KeyedArchiver::encodeString(const std::string& key, std::string value) {
  put(key, Value(std::move(value)));
}
void KeyedArchiver::encodeData(const std::string& key, Data value) {
  put(key, Value(std::move(value)));
}

void KeyedArchiver::encodeDoubleArray(const std::string& key, std::vector<double> values) {
  Array array;
  array.reserve(values.size());
  // Each number becomes its own real Value.
  for (double v : values) array.emplace_back(v);
  put(key, Value(std::move(array)));
}

// The stack size is the top level plus the objects open. The first object sees size 1 and the 64th
// nested one sees 64, both allowed; the 65th sees 65 and is refused. This matches the reader,
// where the 65th nesting level exceeds maxObjectDepth 64.
std::optional<Value> KeyedArchiver::encodeOne(const Archivable& object) {
  // stack_ holds the top level plus one dictionary per object being encoded.
  if (static_cast<int>(stack_.size()) > kMaxObjectDepth) {
    if (error_.empty())
      error_ = "archive: objects nested deeper than " + std::to_string(kMaxObjectDepth) +
               " (does the graph refer back to itself?)";
    return std::nullopt;
  }
  const std::string className = object.archiveClassName();
  if (className.empty()) {
    if (error_.empty()) error_ = "archive: an object has no class name";
    return std::nullopt;
  }
  stack_.emplace_back();
  // Set before encode(), and put() refuses '$' keys, so the object cannot overwrite its own class
  // name.
  stack_.back()[kClassKey] = Value(className);
  object.encode(*this);
  // Nested objects have been pushed and popped again by now, so back() is once more this object's
  // dictionary.
  Dictionary encoded = std::move(stack_.back());
  stack_.pop_back();
  return Value(std::move(encoded));
}

void KeyedArchiver::encodeObject(const std::string& key, const Archivable& object) {
  // On failure the key is left out; encodeOne has already recorded why.
  if (auto encoded = encodeOne(object)) put(key, std::move(*encoded));
}

void KeyedArchiver::encodeObject(const std::string& key, const std::shared_ptr<const Archivable>& object) {
  // A null pointer leaves the key out and records no error.
  if (object) encodeObject(key, *object);
}

void KeyedArchiver::encodeObjects(const std::string& key, const std::vector<const Archivable*>& objects) {
  Array array;
  array.reserve(objects.size());
  for (const Archivable* object : objects) {
    // A null entry or a failed entry leaves the whole key out of the parent, dropping the partly
    // built array.
    if (!object) {
      if (error_.empty()) error_ = "archive: array \"" + key + "\" holds a null object";
      return;
    }
    auto encoded = encodeOne(*object);
    if (!encoded) return;
    array.push_back(std::move(*encoded));
  }
  put(key, Value(std::move(array)));
}

ArchiveResult<Data> KeyedArchiver::archivedData() const {
  // A recorded failure wins over the encoded values. The call is const, so it may be repeated.
  if (!error_.empty()) return tl::unexpected(error_);
  Dictionary archive{
      {kFormatKey, Value(kFormatName)},
      {kVersionKey, Value(kVersion)},
      {kTopKey, Value(stack_.front())},
  };
  auto bytes = serializePropertyList(Value(std::move(archive)), PropertyListFormat::Binary);
  // Serializer failures, such as text that is not UTF-8, get the same "archive: " prefix.
  if (!bytes) return tl::unexpected("archive: " + bytes.error());
  return std::move(*bytes);
}

ArchiveResult<Data> KeyedArchiver::archiveRootObject(const Archivable& object) {
  KeyedArchiver archiver;
  archiver.encodeObject(kRootKey, object);
  return archiver.archivedData();
}

// ---- Unarchiver ---------------------------------------------------------------------------------------

struct KeyedUnarchiver::Shared {
  // The whole parsed tree; every reader's values_ points into it, and the shared_ptr keeps it
  // alive while any reader exists.
  Value root;
  // Not owned: the registry must outlive every reader.
  const ArchiveClassRegistry* registry;
  UnarchiveLimits limits;
};

KeyedUnarchiver::KeyedUnarchiver(std::shared_ptr<const Shared> shared, const Dictionary* values, int depth,
                                 std::string path, std::string className)
    : shared_(std::move(shared)),
      values_(values),
      depth_(depth),
      path_(std::move(path)),
      className_(std::move(className)) {}

ArchiveResult<KeyedUnarchiver> KeyedUnarchiver::open(std::span<const uint8_t> bytes,
                                                     const ArchiveClassRegistry& registry,
                                                     const UnarchiveLimits& limits) {
  // Arrays longer than an archive may hold are refused by the reader, before any value is built.
  PropertyListLimits listLimits = limits.propertyList;
  // The smaller of the two limits, so an array too long for the archive fails during parsing.
  listLimits.maxArrayEntries = std::min(listLimits.maxArrayEntries, limits.maxArrayCount);
  auto parsed = parsePropertyList(bytes, listLimits);
  if (!parsed) return tl::unexpected("archive: " + parsed.error());
  // The tree is moved into the heap object before any pointer into it is taken. Moving the
  // shared_ptr later does not move the tree, so the pointers stay valid.
  auto shared = std::make_shared<Shared>(Shared{std::move(*parsed), &registry, limits});
  const Value& root = shared->root;
  const Value* format = root.find(kFormatKey);
  if (!format || !format->asString() || *format->asString() != kFormatName)
    return tl::unexpected(std::string("archive: not a keyed archive"));
  const Value* version = root.find(kVersionKey);
  // A version that is missing or not an integer also fails.
  if (!version || version->asInteger() != kVersion)
    return tl::unexpected(std::string("archive: unsupported version"));
  const Value* top = root.find(kTopKey);
  if (!top || !top->asDictionary()) return tl::unexpected(std::string("archive: top-level values missing"));
  const Dictionary* values = top->asDictionary();
  // The top-level reader has depth 0, an empty key path and no class name.
  return KeyedUnarchiver(std::move(shared), values, 0, std::string(), std::string());
}

const Value* KeyedUnarchiver::lookup(const std::string& key) const {
  // Reserved keys read as absent, so "$class" is never handed out as an ordinary value.
  if (key.empty() || key[0] == '$') return nullptr;
  auto it = values_->find(key);
  return it == values_->end() ? nullptr : &it->second;
}

// Path "page.sections[2]" and key "image" give "page.sections[2].image"; at the top level the path
// is just the key.
std::string KeyedUnarchiver::keyPath(const std::string& key) const {
  return path_.empty() ? key : path_ + "." + key;
}

tl::unexpected<std::string> KeyedUnarchiver::missing(const std::string& key) const {
  return tl::unexpected(keyPath(key) + ": missing");
}

bool KeyedUnarchiver::containsValueForKey(const std::string& key) const {
  // Answers false for '$' keys even when they are present.
  return lookup(key) != nullptr;
}

namespace {
template <typename T>
tl::unexpected<std::string> mistyped(const std::string& path, const char* expected, const Value& found) {
  return tl::unexpected(path + ": expected " + expected + ", found " + typeName(found));
}
}  // namespace

ArchiveResult<bool> KeyedUnarchiver::decodeBool(const std::string& key) const {
  const Value* v = lookup(key);
  // A missing key and a key of the wrong type give different messages, so callers can tell
  // optional values from corrupt ones.
  if (!v) return missing(key);
  if (auto b = v->asBool()) return *b;
  return mistyped<bool>(keyPath(key), "a boolean", *v);
}

ArchiveResult<int64_t> KeyedUnarchiver::decodeInt(const std::string& key) const {
  const Value* v = lookup(key);
  if (!v) return missing(key);
  if (auto i = v->asInteger()) return *i;
  return mistyped<int64_t>(keyPath(key), "an integer", *v);
}

ArchiveResult<double> KeyedUnarchiver::decodeDouble(const std::string& key) const {
  const Value* v = lookup(key);
  if (!v) return missing(key);
  if (auto d = v->asReal()) return *d;
  return mistyped<double>(keyPath(key), "a number", *v);
}

ArchiveResult<std::string> KeyedUnarchiver::decodeString(const std::string& key) const {
  const Value* v = lookup(key);
  if (!v) return missing(key);
  if (const std::string* s = v->asString()) return *s;
  return mistyped<std::string>(keyPath(key), "a string", *v);
}

ArchiveResult<Data> KeyedUnarchiver::decodeData(const std::string& key) const {
  const Value* v = lookup(key);
  if (!v) return missing(key);
  if (const Data* d = v->asData()) return *d;
  return mistyped<Data>(keyPath(key), "data", *v);
}

ArchiveResult<const Array*> KeyedUnarchiver::arrayAt(const std::string& key) const {
  const Value* v = lookup(key);
  if (!v) return missing(key);
  const Array* array = v->asArray();
  if (!array) return mistyped<Array>(keyPath(key), "an array", *v);
  // Checked again here on the parsed array, with a message that names the archive-wide limit.
  if (array->size() > shared_->limits.maxArrayCount)
    return tl::unexpected(keyPath(key) + ": " + std::to_string(array->size()) +
                          " entries, more than the limit of " +
                          std::to_string(shared_->limits.maxArrayCount));
  return array;
}

// Used for a caller's own maxCount, which may be below the archive-wide limit.
tl::unexpected<std::string> KeyedUnarchiver::tooManyEntries(const std::string& key, size_t count,
                                                            size_t maxCount) const {
  return tl::unexpected(keyPath(key) + ": " + std::to_string(count) + " entries, more than the " +
                        std::to_string(maxCount) + " it may hold");
}

ArchiveResult<std::vector<KeyedUnarchiver>> KeyedUnarchiver::objectReadersInArray(const std::string& key,
                                                                                  size_t maxCount) const {
  auto array = arrayAt(key);
  if (!array) return tl::unexpected(array.error());
  // Refused before any reader is built.
  if ((*array)->size() > maxCount) return tooManyEntries(key, (*array)->size(), maxCount);
  std::vector<KeyedUnarchiver> readers;
  readers.reserve((*array)->size());
  for (size_t i = 0; i < (*array)->size(); ++i) {
    const std::string path = keyPath(key) + "[" + std::to_string(i) + "]";
    const Value& item = (**array)[i];
    const Dictionary* dict = item.asDictionary();
    if (!dict) return mistyped<Archivable>(path, "an object", item);
    const auto cls = dict->find(kClassKey);
    const std::string* className = cls == dict->end() ? nullptr : cls->second.asString();
    // An entry without a string "$class" still gets a reader with an empty class name;
    // decodeObjectValue would refuse it. Children get depth_+1, so objects decoded from them count
    // their depth correctly.
    readers.push_back(KeyedUnarchiver(shared_, dict, depth_ + 1, path, className ? *className : ""));
  }
  return readers;
}

ArchiveResult<std::vector<double>> KeyedUnarchiver::decodeDoubleArray(const std::string& key) const {
  auto array = arrayAt(key);
  if (!array) return tl::unexpected(array.error());
  std::vector<double> numbers;
  numbers.reserve((*array)->size());
  for (size_t i = 0; i < (*array)->size(); ++i) {
    const Value& item = (**array)[i];
    auto d = item.asReal();
    // The first entry that is not a number stops the decode, as in "weights[3]: expected a number,
    // found a string".
    if (!d) return mistyped<double>(keyPath(key) + "[" + std::to_string(i) + "]", "a number", item);
    numbers.push_back(*d);
  }
  return numbers;
}

// Checks run in order: object type, depth, class name, registered factory; only then does the
// factory run. The top reader has depth 0, so the root object has depth 1, and with the limit of
// 64 an object at depth 65 is refused.
ArchiveResult<std::shared_ptr<Archivable>> KeyedUnarchiver::decodeObjectValue(const Value& value,
                                                                              const std::string& path) const {
  const Dictionary* dict = value.asDictionary();
  if (!dict) return mistyped<Archivable>(path, "an object", value);
  if (depth_ + 1 > shared_->limits.maxObjectDepth)
    return tl::unexpected(path + ": objects nested deeper than " +
                          std::to_string(shared_->limits.maxObjectDepth));
  auto cls = dict->find(kClassKey);
  if (cls == dict->end()) return tl::unexpected(path + ": object without a class name");
  const std::string* className = cls->second.asString();
  if (!className || className->empty()) return tl::unexpected(path + ": object without a class name");
  auto factory = shared_->registry->find(*className);
  if (!factory) return tl::unexpected(path + ": unknown class \"" + *className + "\"");
  KeyedUnarchiver child(shared_, dict, depth_ + 1, path, *className);
  auto object = (*factory)(child);
  // A factory's error is passed on unchanged, so it carries whatever path the factory wrote into
  // it.
  if (!object) return tl::unexpected(object.error());
  // A success holding a null pointer is refused, so callers never receive a null object.
  if (!*object) return tl::unexpected(path + ": class \"" + *className + "\" gave no object");
  return object;
}

}  // namespace core
