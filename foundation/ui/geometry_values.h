// Objects that hold one point, size or rectangle, so that geometry can sit in collections and keyed
// archives. Each writes its value under one key ("point", "size", "rect"); an archive without that key
// reads back as zeros, a damaged value is refused.
#pragma once

#include <memory>

#include "platform/core/keyed_archive.h"
#include "platform/graphics/geometry.h"

namespace quilt {

class UTPoint : public core::Archivable {
 public:
  explicit UTPoint(gfx::Point point = {}) : point_(point) {}
  static std::shared_ptr<UTPoint> pointWithPoint(gfx::Point point) {
    return std::make_shared<UTPoint>(point);
  }
  static core::ArchiveResult<std::shared_ptr<UTPoint>> decode(const core::KeyedUnarchiver& unarchiver);

  gfx::Point point() const { return point_; }
  void setPoint(gfx::Point point) { point_ = point; }
  double x() const { return point_.x; }
  double y() const { return point_.y; }

  std::string archiveClassName() const override { return "UTPoint"; }
  void encode(core::KeyedArchiver& archiver) const override;

 private:
  gfx::Point point_;
};

class UTSize : public core::Archivable {
 public:
  explicit UTSize(gfx::Size size = {}) : size_(size) {}
  static std::shared_ptr<UTSize> sizeWithSize(gfx::Size size) { return std::make_shared<UTSize>(size); }
  static core::ArchiveResult<std::shared_ptr<UTSize>> decode(const core::KeyedUnarchiver& unarchiver);

  gfx::Size size() const { return size_; }
  void setSize(gfx::Size size) { size_ = size; }
  double width() const { return size_.width; }
  double height() const { return size_.height; }

  std::string archiveClassName() const override { return "UTSize"; }
  void encode(core::KeyedArchiver& archiver) const override;

 private:
  gfx::Size size_;
};

class UTRect : public core::Archivable {
 public:
  explicit UTRect(const gfx::Rect& rect = {}) : rect_(rect) {}
  static std::shared_ptr<UTRect> rectWithRect(const gfx::Rect& rect) {
    return std::make_shared<UTRect>(rect);
  }
  static core::ArchiveResult<std::shared_ptr<UTRect>> decode(const core::KeyedUnarchiver& unarchiver);

  const gfx::Rect& rect() const { return rect_; }
  void setRect(const gfx::Rect& rect) { rect_ = rect; }
  double x() const { return rect_.origin.x; }
  double y() const { return rect_.origin.y; }
  double width() const { return rect_.size.width; }
  double height() const { return rect_.size.height; }
  gfx::Point origin() const { return rect_.origin; }
  gfx::Size size() const { return rect_.size; }

  std::string archiveClassName() const override { return "UTRect"; }
  void encode(core::KeyedArchiver& archiver) const override;

 private:
  gfx::Rect rect_;
};

// Makes the three classes known to unarchivers of the registry.
void registerGeometryValueClasses(
    core::ArchiveClassRegistry& registry = core::ArchiveClassRegistry::shared());

}  // namespace quilt
