// Geometry and colours in keyed archives, each stored as an array of numbers:
// point [x, y], size [width, height], rect [x, y, width, height], transform [a, b, c, d, tx, ty] and
// colour [red, green, blue, alpha] with components 0..1.
//
// Decoding checks the key, the array length and that every number is finite; colour components are
// brought into 0..1. A failure names the key path, as the unarchiver's own decoders do.
#pragma once

#include <string>

#include "platform/core/keyed_archive.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace gfx {

void encodePoint(core::KeyedArchiver& archiver, const std::string& key, Point point);
void encodeSize(core::KeyedArchiver& archiver, const std::string& key, Size size);
void encodeRect(core::KeyedArchiver& archiver, const std::string& key, const Rect& rect);
void encodeTransform(core::KeyedArchiver& archiver, const std::string& key, const AffineTransform& transform);
void encodeColor(core::KeyedArchiver& archiver, const std::string& key, Color color);

core::ArchiveResult<Point> decodePoint(const core::KeyedUnarchiver& unarchiver, const std::string& key);
core::ArchiveResult<Size> decodeSize(const core::KeyedUnarchiver& unarchiver, const std::string& key);
core::ArchiveResult<Rect> decodeRect(const core::KeyedUnarchiver& unarchiver, const std::string& key);
core::ArchiveResult<AffineTransform> decodeTransform(const core::KeyedUnarchiver& unarchiver,
                                                     const std::string& key);
core::ArchiveResult<Color> decodeColor(const core::KeyedUnarchiver& unarchiver, const std::string& key);

}  // namespace gfx
