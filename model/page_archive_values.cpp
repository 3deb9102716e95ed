/*
 * Implements the archive readers and writers for page, cell and item fields. Every decoder returns
 * the caller's absent value when the key is missing. Otherwise it decodes through the unarchiver
 * or the gfx helpers and passes on any failure as tl::unexpected. The number readers build on each
 * other: decodeFiniteOr refuses NaN and infinity, and decodeFloatOr and decodeClampedOr call it
 * before refusing values a float can't hold or clamping values into a range. The writers leave the
 * key out when there is nothing to write, so a read gives the absent value.
 */
#include "model/page_archive_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/log.h"
#include "platform/graphics/archive_values.h"

namespace quilt {

namespace {

// Runs `decode` only when the key is present.
template <typename T, typename Decode>
core::ArchiveResult<T> decodeIfPresent(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                       T absent, Decode decode) {
  // A missing key returns absent, and decode is never called. A key that is present but fails to
  // decode returns decode's error, not absent.
  if (!unarchiver.containsValueForKey(key)) return absent;
  return decode(unarchiver, key);
}

}  // namespace

void encodeName(core::KeyedArchiver& archiver, const std::string& key, NameTable table, int index) {
  // A null from nameAtIndex leaves the key unwritten, and decodeNamedIndex later reads that as its
  // absent value.
  if (const char* name = nameAtIndex(table, index)) archiver.encodeString(key, name);
}

void encodeOptionalColor(core::KeyedArchiver& archiver, const std::string& key,
                         const std::optional<gfx::Color>& color) {
  if (color) gfx::encodeColor(archiver, key, *color);
}

core::ArchiveResult<int> decodeNamedIndex(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                          NameTable table, int count, int absent, int unknown) {
  if (!unarchiver.containsValueForKey(key)) return absent;
  auto name = unarchiver.decodeString(key);
  if (!name) return tl::unexpected(name.error());
  // A negative index means the name is not among the table's first count names. That is not an
  // error: the caller's unknown value is logged and returned.
  const int index = indexOfName(*name, table, count);
  if (index >= 0) return index;
  core::log("%s: unknown name \"%s\" read as %d", unarchiver.keyPath(key).c_str(), name->c_str(), unknown);
  return unknown;
}

core::ArchiveResult<std::optional<std::string>> decodeOptionalString(const core::KeyedUnarchiver& unarchiver,
                                                                     const std::string& key) {
  // A missing key gives an empty optional, not an error. A value of the wrong type returns
  // decodeString's error.
  if (!unarchiver.containsValueForKey(key)) return std::optional<std::string>();
  auto value = unarchiver.decodeString(key);
  if (!value) return tl::unexpected(value.error());
  return std::optional<std::string>(std::move(*value));
}

core::ArchiveResult<std::optional<gfx::Color>> decodeOptionalColor(const core::KeyedUnarchiver& unarchiver,
                                                                   const std::string& key) {
  // The same rule as decodeOptionalString: an empty optional for a missing key, the colour
  // decoder's error for a bad value.
  if (!unarchiver.containsValueForKey(key)) return std::optional<gfx::Color>();
  auto value = gfx::decodeColor(unarchiver, key);
  if (!value) return tl::unexpected(value.error());
  return std::optional<gfx::Color>(*value);
}

core::ArchiveResult<bool> decodeBoolOr(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                       bool absent) {
  return decodeIfPresent(unarchiver, key, absent,
                         [](const auto& u, const std::string& k) { return u.decodeBool(k); });
}

core::ArchiveResult<double> decodeFiniteOr(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                           double absent) {
  if (!unarchiver.containsValueForKey(key)) return absent;
  auto value = unarchiver.decodeDouble(key);
  // The result type already matches, so the error is returned unchanged.
  if (!value) return value;
  // NaN or infinity in the archive is refused with the key path, so it never reaches the model.
  if (!std::isfinite(*value)) return tl::unexpected(unarchiver.keyPath(key) + ": not a finite number");
  return value;
}

core::ArchiveResult<float> decodeFloatOr(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                         float absent) {
  // A missing key returns absent widened to double, and the cast below turns it back to a float.
  auto value = decodeFiniteOr(unarchiver, key, absent);
  if (!value) return tl::unexpected(value.error());
  // Finite doubles beyond the float range are refused, e.g. 1e39 gives "key: 1e+39 is too large".
  // Smaller values are only rounded by the cast.
  if (std::fabs(*value) > std::numeric_limits<float>::max()) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", *value);
    return tl::unexpected(unarchiver.keyPath(key) + ": " + number + " is too large");
  }
  return static_cast<float>(*value);
}

core::ArchiveResult<double> decodeClampedOr(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                            double absent, double min, double max) {
  // This check repeats the one in decodeFiniteOr so that an absent value outside min..max is
  // returned as given, without clamping or a log line.
  if (!unarchiver.containsValueForKey(key)) return absent;
  auto value = decodeFiniteOr(unarchiver, key, absent);
  // Errors and in-range values pass through unchanged. For example, with min 0 and max 1, an
  // archived 1.5 reads as 1 and logs "key: 1.5 read as 1".
  if (!value || (*value >= min && *value <= max)) return value;
  const double clamped = std::clamp(*value, min, max);
  core::log("%s: %g read as %g", unarchiver.keyPath(key).c_str(), *value, clamped);
  return clamped;
}

core::ArchiveResult<int> decodeIntOr(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                     int absent, int min, int max) {
  if (!unarchiver.containsValueForKey(key)) return absent;
  auto value = unarchiver.decodeInt(key);
  if (!value) return tl::unexpected(value.error());
  // Unlike decodeClampedOr, an integer out of range is an error: 7 with a range of 0..5 gives
  // "key: 7 is outside 0..5". So the cast below only sees values within min..max.
  if (*value < min || *value > max)
    return tl::unexpected(unarchiver.keyPath(key) + ": " + std::to_string(*value) + " is outside " +
                          std::to_string(min) + ".." + std::to_string(max));
  return static_cast<int>(*value);
}

core::ArchiveResult<gfx::Point> decodePointOr(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                              gfx::Point absent) {
  // The point, size, rect and transform readers all go through decodeIfPresent. The gfx decoders
  // do the type checks on the stored value.
  return decodeIfPresent(unarchiver, key, absent,
                         [](const auto& u, const std::string& k) { return gfx::decodePoint(u, k); });
}

core::ArchiveResult<gfx::Size> decodeSizeOr(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                            gfx::Size absent) {
  return decodeIfPresent(unarchiver, key, absent,
                         [](const auto& u, const std::string& k) { return gfx::decodeSize(u, k); });
}

core::ArchiveResult<gfx::Rect> decodeRectOr(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                            const gfx::Rect& absent) {
  return decodeIfPresent(unarchiver, key, absent,
                         [](const auto& u, const std::string& k) { return gfx::decodeRect(u, k); });
}

core::ArchiveResult<gfx::AffineTransform> decodeTransformOr(const core::KeyedUnarchiver& unarchiver,
                                                            const std::string& key,
                                                            const gfx::AffineTransform& absent) {
  return decodeIfPresent(unarchiver, key, absent,
                         [](const auto& u, const std::string& k) { return gfx::decodeTransform(u, k); });
}

}  // namespace quilt
