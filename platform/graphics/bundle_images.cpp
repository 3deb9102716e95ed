#include "platform/graphics/bundle_images.h"

#include <map>
#include <mutex>
#include <tuple>

#include "platform/core/log.h"
#include "platform/graphics/image_codecs.h"

namespace gfx {

namespace {

using CacheKey = std::tuple<std::string, std::string, bool>;  // bundle folder, file name, scale 2

std::mutex cacheMutex;
std::map<CacheKey, ImagePtr>& cache() {
  // Never destroyed, as the main bundle: a worker may still load an image while the process exits.
  static auto* const images = new std::map<CacheKey, ImagePtr>;
  return *images;
}

ImagePtr load(const core::Bundle& bundle, const std::string& fileName, double screenScale) {
  const auto file = bundle.imageFile(fileName, screenScale);
  if (!file) {
    core::log("bundle image \"%s\" not found", fileName.c_str());
    return nullptr;
  }
  auto decoded = loadImageFile(file->path);
  if (!decoded) {
    core::log("bundle image \"%s\" cannot be read: %s", fileName.c_str(), decoded.error().c_str());
    return nullptr;
  }
  const ImagePtr& image = *decoded;
  if (file->scale == image->scale()) return image;
  return Image::fromSurface(image->surface(), file->scale, image->orientation());
}

}  // namespace

ImagePtr bundleImage(const std::string& fileName, double screenScale) {
  return bundleImage(core::Bundle::main(), fileName, screenScale);
}

ImagePtr bundleImage(const core::Bundle& bundle, const std::string& fileName, double screenScale) {
  const CacheKey key{bundle.directory(), fileName, screenScale >= 2};
  {
    std::lock_guard<std::mutex> lock(cacheMutex);
    if (auto found = cache().find(key); found != cache().end()) return found->second;
  }
  // Decoded outside the lock so that other images load meanwhile; when two threads load the same image
  // at once, the first one kept wins and both get it.
  ImagePtr image = load(bundle, fileName, screenScale);
  if (!image) return nullptr;
  std::lock_guard<std::mutex> lock(cacheMutex);
  return cache().emplace(key, image).first->second;
}

ImagePtr readBundleImage(const std::string& fileName, double screenScale) {
  return load(core::Bundle::main(), fileName, screenScale);
}

ImagePtr readBundleImage(const core::Bundle& bundle, const std::string& fileName, double screenScale) {
  return load(bundle, fileName, screenScale);
}

void clearBundleImageCache() {
  std::lock_guard<std::mutex> lock(cacheMutex);
  cache().clear();
}

}  // namespace gfx
