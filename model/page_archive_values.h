// Reading and writing the fields of pages, cells and items in keyed archives.
//
// Archives are outside input: every reader checks the type it finds, numbers must be finite and fit their
// field (integers and floats alike), and an enumeration archived by name that names nothing in its table
// reads back as a chosen in-range value (with a log line), never as an index outside the table. A key that is
// absent gives the value the caller names for that case.
#pragma once

#include <optional>
#include <string>

#include "foundation/enum_values.h"
#include "foundation/name_lookup.h"
#include "platform/core/keyed_archive.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace quilt {

// Writes the name of `index` in `table`; writes nothing for an index without a name.
void encodeName(core::KeyedArchiver& archiver, const std::string& key, NameTable table, int index);
// Writes the colour; nothing for no colour.
void encodeOptionalColor(core::KeyedArchiver& archiver, const std::string& key,
                         const std::optional<gfx::Color>& color);

// The index of the archived name among the table's first `count` names; `absent` when the key is missing,
// `unknown` when the name is none of them.
core::ArchiveResult<int> decodeNamedIndex(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                          NameTable table, int count, int absent, int unknown);
inline core::ArchiveResult<int> decodeNamedIndex(const core::KeyedUnarchiver& unarchiver,
                                                 const std::string& key, NameTable table, int absent,
                                                 int unknown) {
  return decodeNamedIndex(unarchiver, key, table, static_cast<int>(table.size()), absent, unknown);
}

// The same for an enumeration stored by its name table: writes the value's name (nothing for a value
// without one) and reads it back, `absent` for a missing key and `unknown` for a name that is none of the
// values (logged).
template <NamedEnum E>
void encodeName(core::KeyedArchiver& archiver, const std::string& key, E value) {
  encodeName(archiver, key, EnumTraits<E>::kNames, enumIndex(value));
}
template <NamedEnum E>
core::ArchiveResult<E> decodeNamed(const core::KeyedUnarchiver& unarchiver, const std::string& key, E absent,
                                   E unknown) {
  auto index =
      decodeNamedIndex(unarchiver, key, EnumTraits<E>::kNames, enumIndex(absent), enumIndex(unknown));
  if (!index) return tl::unexpected(index.error());
  return enumFromIndex<E>(*index).value_or(unknown);
}

core::ArchiveResult<std::optional<std::string>> decodeOptionalString(const core::KeyedUnarchiver& unarchiver,
                                                                     const std::string& key);
core::ArchiveResult<std::optional<gfx::Color>> decodeOptionalColor(const core::KeyedUnarchiver& unarchiver,
                                                                   const std::string& key);
core::ArchiveResult<bool> decodeBoolOr(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                       bool absent);
// A finite number.
core::ArchiveResult<double> decodeFiniteOr(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                           double absent);
// A finite number that a 32-bit float holds, for fields kept as floats. Larger numbers are refused: they
// would be saved as infinity, and the page would not open again.
core::ArchiveResult<float> decodeFloatOr(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                         float absent);
// A finite number brought into min..max (logged when it was outside).
core::ArchiveResult<double> decodeClampedOr(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                            double absent, double min, double max);
// A whole number from `min` to `max`.
core::ArchiveResult<int> decodeIntOr(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                     int absent, int min, int max);
core::ArchiveResult<gfx::Point> decodePointOr(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                              gfx::Point absent);
core::ArchiveResult<gfx::Size> decodeSizeOr(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                            gfx::Size absent);
core::ArchiveResult<gfx::Rect> decodeRectOr(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                            const gfx::Rect& absent);
core::ArchiveResult<gfx::AffineTransform> decodeTransformOr(const core::KeyedUnarchiver& unarchiver,
                                                            const std::string& key,
                                                            const gfx::AffineTransform& absent);

}  // namespace quilt
