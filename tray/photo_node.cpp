#include "tray/photo_node.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/file_utilities.h"
#include "platform/core/log.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/png_header.h"
#include "tray/working_copies.h"

namespace quilt {

namespace {

// The pixels the PNG's header claims, checked against the edge before anything is decoded.
core::ArchiveResult<int64_t> checkedPixels(const core::KeyedUnarchiver& unarchiver, const std::string& key,
                                           const core::Data& bytes, int maxEdge) {
  const auto size = gfx::pngHeaderSize(bytes.data(), bytes.size());
  if (!size) return tl::unexpected(unarchiver.keyPath(key) + ": not PNG data");
  if (size->width == 0 || size->height == 0 || size->width > static_cast<uint32_t>(maxEdge) ||
      size->height > static_cast<uint32_t>(maxEdge)) {
    return tl::unexpected(unarchiver.keyPath(key) + ": an image of " + std::to_string(size->width) + " x " +
                          std::to_string(size->height) + " pixels is larger than the tray keeps");
  }
  return int64_t{size->width} * int64_t{size->height};
}

core::ArchiveResult<int64_t> archivedImagePixels(const core::KeyedUnarchiver& unarchiver,
                                                 const std::string& key, int maxEdge) {
  auto bytes = unarchiver.decodeData(key);
  if (!bytes) return tl::unexpected(bytes.error());
  return checkedPixels(unarchiver, key, *bytes, maxEdge);
}

core::ArchiveResult<gfx::ImagePtr> decodeArchivedImage(const core::KeyedUnarchiver& unarchiver,
                                                       const std::string& key, int maxEdge) {
  auto bytes = unarchiver.decodeData(key);
  if (!bytes) return tl::unexpected(bytes.error());
  if (auto pixels = checkedPixels(unarchiver, key, *bytes, maxEdge); !pixels)
    return tl::unexpected(pixels.error());
  auto image = gfx::decodeImage(bytes->data(), bytes->size());
  if (!image) return tl::unexpected(unarchiver.keyPath(key) + ": " + image.error());
  return *image;
}

}  // namespace

PhotoNode::PhotoNode(gfx::ImagePtr image, gfx::ImagePtr thumb, std::optional<std::string> filepath)
    : image_(std::move(image)), thumb_(std::move(thumb)) {
  setFilepath(std::move(filepath));
}

std::shared_ptr<PhotoNode> PhotoNode::initWithImageThumbnailFilepath(gfx::ImagePtr image, gfx::ImagePtr thumb,
                                                                     std::optional<std::string> filepath) {
  return std::make_shared<PhotoNode>(std::move(image), std::move(thumb), std::move(filepath));
}

void PhotoNode::setFilepath(std::optional<std::string> filepath) {
  // A whole path into the current folder is kept as the file name it stands for.
  if (filepath && !currentPhotoPath(*filepath)) {
    if (auto name = fileNameInCurrentFolder(*filepath)) filepath = std::move(name);
  }
  filepath_ = std::move(filepath);
}

std::optional<std::string> PhotoNode::copyPath() const {
  if (!filepath_) return std::nullopt;
  return currentPhotoPath(*filepath_);
}

bool PhotoNode::hasOriginal() const {
  const auto path = copyPath();
  return path && fileExistsAtPath(*path);
}

void PhotoNode::removeCopy() const {
  if (!filepath_ || !copyPath()) return;
  if (auto removed = removeCurrentPhoto(*filepath_); !removed)
    core::log("PhotoNode: copy not removed: %s", removed.error().c_str());
}

std::optional<core::Data> PhotoNode::encodePNGOf(const gfx::ImagePtr& image) {
  if (!image) return std::nullopt;
  auto png = gfx::encodePNG(*image);
  if (!png) {
    core::log("PhotoNode: an image not archived: %s", png.error().c_str());
    return std::nullopt;
  }
  return std::move(*png);
}

void PhotoNode::encode(core::KeyedArchiver& archiver) const {
  encodeWith(archiver, encodePNGOf);
}

void PhotoNode::encodeWith(core::KeyedArchiver& archiver, const PNGSource& png) const {
  for (const auto& [key, image] : {std::pair{"image", &image_}, std::pair{"thumb", &thumb_}}) {
    if (!*image) continue;
    if (auto data = png(*image)) archiver.encodeData(key, std::move(*data));
  }
  if (filepath_) archiver.encodeString("filepath", *filepath_);
}

core::ArchiveResult<int64_t> PhotoNode::archivedPixels(const core::KeyedUnarchiver& unarchiver) {
  auto image = archivedImagePixels(unarchiver, "image", kMaxArchivedImageEdge);
  if (!image) return tl::unexpected(image.error());
  auto thumb = archivedImagePixels(unarchiver, "thumb", kMaxArchivedThumbEdge);
  if (!thumb) return tl::unexpected(thumb.error());
  return *image + *thumb;
}

core::ArchiveResult<std::shared_ptr<PhotoNode>> PhotoNode::decode(const core::KeyedUnarchiver& unarchiver) {
  auto image = decodeArchivedImage(unarchiver, "image", kMaxArchivedImageEdge);
  if (!image) return tl::unexpected(image.error());
  auto thumb = decodeArchivedImage(unarchiver, "thumb", kMaxArchivedThumbEdge);
  if (!thumb) return tl::unexpected(thumb.error());
  std::optional<std::string> filepath;
  if (unarchiver.containsValueForKey("filepath")) {
    auto path = unarchiver.decodeString("filepath");
    if (!path) return tl::unexpected(path.error());
    filepath = std::move(*path);
  }
  return std::make_shared<PhotoNode>(std::move(*image), std::move(*thumb), std::move(filepath));
}

}  // namespace quilt
