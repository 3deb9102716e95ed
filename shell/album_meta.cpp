#include "shell/album_meta.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/property_list.h"

namespace quilt {

namespace {

const core::Value* entry(const core::Dictionary& dictionary, const char* key) {
  auto found = dictionary.find(key);
  return found == dictionary.end() ? nullptr : &found->second;
}

std::optional<std::string> stringEntry(const core::Dictionary& dictionary, const char* key) {
  const core::Value* value = entry(dictionary, key);
  if (!value || !value->asString()) return std::nullopt;
  return *value->asString();
}

// Integers, and reals cut to a whole number, as a number of the phone's would read them.
std::optional<int64_t> integerEntry(const core::Dictionary& dictionary, const char* key) {
  const core::Value* value = entry(dictionary, key);
  if (!value) return std::nullopt;
  if (auto integer = value->asInteger()) return integer;
  if (value->type() == core::Value::Type::Real) {
    const double real = *value->asReal();
    if (!std::isfinite(real)) return std::nullopt;
    return static_cast<int64_t>(std::clamp(real, -9.0e18, 9.0e18));
  }
  return std::nullopt;
}

bool boolEntry(const core::Dictionary& dictionary, const char* key) {
  const core::Value* value = entry(dictionary, key);
  if (!value) return false;
  if (auto flag = value->asBool()) return *flag;
  if (auto integer = value->asInteger()) return *integer != 0;
  return false;
}

std::string metaPath(const std::string& folder) {
  return folder + "/" + kAlbumMetaFileName;
}

}  // namespace

void AlbumMeta::setTitle(const std::string& newTitle) {
  title = newTitle;
  dictionary["title"] = core::Value(newTitle);
}

void AlbumMeta::setRate(int newRate) {
  rate = std::clamp(newRate, 0, kAlbumMaxRate);
  dictionary["rate"] = core::Value(static_cast<int64_t>(rate));
}

std::optional<AlbumMeta> readAlbumMeta(const std::string& folder) {
  const std::string path = metaPath(folder);
  if (!core::isRegularFile(path)) return std::nullopt;
  auto bytes = core::readFile(path, kAlbumMetaMaxBytes);
  if (!bytes) {
    core::log("gallery: %s", bytes.error().c_str());
    return std::nullopt;
  }
  core::PropertyListLimits limits;
  limits.maxBytes = kAlbumMetaMaxBytes;
  limits.maxDepth = 8;
  auto parsed = core::parsePropertyList(*bytes, limits);
  if (!parsed || !parsed->asDictionary()) {
    core::log("gallery: %s is not a readable property list: %s", path.c_str(),
              parsed ? "not a dictionary" : parsed.error().c_str());
    return std::nullopt;
  }
  AlbumMeta meta;
  meta.dictionary = *parsed->asDictionary();
  const core::Dictionary& d = meta.dictionary;
  meta.title = stringEntry(d, "title").value_or("");
  meta.rate = static_cast<int>(std::clamp<int64_t>(integerEntry(d, "rate").value_or(0), 0, kAlbumMaxRate));
  meta.tutorial = boolEntry(d, "tutorial");
  meta.quality = boolEntry(d, "quality");
  meta.theme = stringEntry(d, "theme");
  meta.type = stringEntry(d, "type");
  meta.pinking = stringEntry(d, "pinking");
  meta.date = stringEntry(d, "date");
  meta.photos = integerEntry(d, "photos");
  return meta;
}

core::IoStatus writeAlbumMeta(const std::string& folder, const AlbumMeta& meta) {
  auto bytes = core::serializePropertyList(core::Value(meta.dictionary), core::PropertyListFormat::Xml);
  if (!bytes) return tl::unexpected(metaPath(folder) + ": " + bytes.error());
  return core::writeFileAtomically(metaPath(folder), *bytes);
}

}  // namespace quilt
