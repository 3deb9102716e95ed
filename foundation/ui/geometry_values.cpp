/*
 * Encodes and decodes UTPoint, UTSize and UTRect, each under a single key, and registers their
 * archive class names. Every decode goes through decodeOrZero, so a missing key yields a zero
 * value while a decoder error is passed back to the caller.
 */
#include "foundation/ui/geometry_values.h"

#include "platform/graphics/archive_values.h"

namespace quilt {

namespace {

// A missing key reads as the zero value; a present but damaged one is an error.
template <typename Value, typename Decoder>
core::ArchiveResult<Value> decodeOrZero(const core::KeyedUnarchiver& unarchiver, const char* key,
                                        Decoder decoder) {
  // Value{} is the zero value; for example, an archive written without "rect" decodes as origin
  // (0,0) and size 0x0.
  if (!unarchiver.containsValueForKey(key)) return Value{};
  // When the key is present, the decoder's result is returned as is, including any error.
  return decoder(unarchiver, key);
}

}  // namespace

void UTPoint::encode(core::KeyedArchiver& archiver) const {
  gfx::encodePoint(archiver, "point", point_);
}

core::ArchiveResult<std::shared_ptr<UTPoint>> UTPoint::decode(const core::KeyedUnarchiver& unarchiver) {
  auto point = decodeOrZero<gfx::Point>(unarchiver, "point", gfx::decodePoint);
  // On a decode error that error is returned and no object is built.
  if (!point) return tl::unexpected(point.error());
  return std::make_shared<UTPoint>(*point);
}

void UTSize::encode(core::KeyedArchiver& archiver) const {
  gfx::encodeSize(archiver, "size", size_);
}

core::ArchiveResult<std::shared_ptr<UTSize>> UTSize::decode(const core::KeyedUnarchiver& unarchiver) {
  auto size = decodeOrZero<gfx::Size>(unarchiver, "size", gfx::decodeSize);
  if (!size) return tl::unexpected(size.error());
  return std::make_shared<UTSize>(*size);
}

void UTRect::encode(core::KeyedArchiver& archiver) const {
  gfx::encodeRect(archiver, "rect", rect_);
}

core::ArchiveResult<std::shared_ptr<UTRect>> UTRect::decode(const core::KeyedUnarchiver& unarchiver) {
  auto rect = decodeOrZero<gfx::Rect>(unarchiver, "rect", gfx::decodeRect);
  if (!rect) return tl::unexpected(rect.error());
  return std::make_shared<UTRect>(*rect);
}

void registerGeometryValueClasses(core::ArchiveClassRegistry& registry) {
  // Each name given here matches the string returned by that class's archiveClassName.
  registry.add<UTPoint>("UTPoint");
  registry.add<UTSize>("UTSize");
  registry.add<UTRect>("UTRect");
}

}  // namespace quilt
