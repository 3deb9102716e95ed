/*
 * Wraps the process's standard settings store in typed getters and setters that answer false or 0
 * for an absent value, and keeps colours as keyed archives holding the colour under one fixed key.
 * archivedObjectDefault chains getData, colorFromArchivedData and decodeColor, so one unreadable
 * archive is logged and turns into an absent colour instead of an error.
 */
#include "foundation/defaults_access.h"

#include "platform/core/log.h"
#include "platform/core/user_defaults.h"
#include "platform/graphics/archive_values.h"

#ifndef QUILT_VERSION
#error "QUILT_VERSION is defined by the build"
#endif

namespace quilt {

namespace {

core::UserDefaults& defaults() {
  return core::UserDefaults::standard();
}

// archivedColorData and colorFromArchivedData must both use this key; changing it leaves every
// colour already stored under the old key unreadable.
constexpr const char* kColorArchiveKey = "root";

}  // namespace

bool boolDefault(const std::string& key) {
  return defaults().getBool(key).value_or(false);
}

void setBoolDefault(const std::string& key, bool value) {
  defaults().set(key, core::Value(value));
}

int64_t intDefault(const std::string& key) {
  return defaults().getInteger(key).value_or(0);
}

void setIntDefault(const std::string& key, int64_t value) {
  defaults().set(key, core::Value(value));
}

std::optional<core::Value> objectDefault(const std::string& key) {
  return defaults().object(key);
}

void setObjectDefault(const std::string& key, const std::optional<core::Value>& value) {
  // A nullopt or a null Value both remove the key instead of storing a null, so a later
  // objectDefault read finds the key absent.
  if (value && !value->isNull())
    defaults().set(key, *value);
  else
    defaults().remove(key);
}

std::optional<std::string> stringDefault(const std::string& key) {
  return defaults().getString(key);
}

core::ArchiveResult<core::Data> archivedColorData(gfx::Color color) {
  core::KeyedArchiver archiver;
  gfx::encodeColor(archiver, kColorArchiveKey, color);
  return archiver.archivedData();
}

core::ArchiveResult<gfx::Color> colorFromArchivedData(const core::Data& data) {
  auto archive = core::KeyedUnarchiver::open(data);
  // An archive that cannot be opened passes its error up unchanged; otherwise decodeColor's own
  // result, success or error, is returned as it stands.
  if (!archive) return tl::unexpected(archive.error());
  return gfx::decodeColor(*archive, kColorArchiveKey);
}

std::optional<gfx::Color> archivedObjectDefault(const std::string& key) {
  const std::optional<core::Data> data = defaults().getData(key);
  if (!data) return std::nullopt;
  auto color = colorFromArchivedData(*data);
  // An absent key returns nothing silently; only present but undecodable data is logged, with the
  // key and the archive error.
  if (!color) {
    core::log("archivedObjectDefault %s: %s", key.c_str(), color.error().c_str());
    return std::nullopt;
  }
  return *color;
}

std::string bundleVersion() {
  return QUILT_VERSION;
}

}  // namespace quilt
