// Helpers for the page model tests: small photos, archives written key by key (for damaged and old
// archives), and round trips through the page archive classes.
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "model/page.h"
#include "platform/core/keyed_archive.h"
#include "platform/graphics/image.h"

namespace quilt::testing {

// A photo of one colour.
inline gfx::ImagePtr solidImage(int width, int height, double red = 0.8, double green = 0.4,
                                double blue = 0.2) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, red, green, blue);
  cairo_paint(cr);
  cairo_destroy(cr);
  gfx::ImagePtr image = gfx::Image::fromSurface(surface);
  cairo_surface_destroy(surface);
  return image;
}

// An object archived under a class name with whatever keys the test writes.
class RawObject : public core::Archivable {
 public:
  RawObject(std::string className, std::function<void(core::KeyedArchiver&)> write)
      : className_(std::move(className)), write_(std::move(write)) {}
  std::string archiveClassName() const override { return className_; }
  void encode(core::KeyedArchiver& archiver) const override { write_(archiver); }

 private:
  std::string className_;
  std::function<void(core::KeyedArchiver&)> write_;
};

// A registry that knows the page classes.
inline core::ArchiveClassRegistry& pageRegistry() {
  static core::ArchiveClassRegistry* registry = [] {
    auto* r = new core::ArchiveClassRegistry();
    registerPageArchiveClasses(*r);
    return r;
  }();
  return *registry;
}

inline core::Data archiveOf(const core::Archivable& object) {
  auto bytes = core::KeyedArchiver::archiveRootObject(object);
  if (!bytes) throw std::runtime_error("archiving failed: " + bytes.error());
  return *bytes;
}

template <typename T>
core::ArchiveResult<std::shared_ptr<T>> unarchive(const core::Data& bytes) {
  return core::KeyedUnarchiver::unarchiveRootObject<T>(bytes, pageRegistry());
}

template <typename T>
core::ArchiveResult<std::shared_ptr<T>> roundTrip(const T& object) {
  return unarchive<T>(archiveOf(object));
}

// What a raw object of that class reads back as.
template <typename T>
core::ArchiveResult<std::shared_ptr<T>> readRaw(const std::string& className,
                                                std::function<void(core::KeyedArchiver&)> write) {
  return unarchive<T>(archiveOf(RawObject(className, std::move(write))));
}

}  // namespace quilt::testing
