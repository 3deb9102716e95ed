#include "tray/photo_node.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/file_utilities.h"
#include "platform/core/log.h"
#include "platform/graphics/image_codecs.h"
#include "tray/working_copies.h"

namespace quilt {

namespace {

// The size a PNG's header claims, read before anything is decoded; nothing for data that is no PNG.
std::optional<std::pair<uint32_t, uint32_t>> pngHeaderSize(const core::Data& bytes) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return std::nullopt;
  if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return std::nullopt;
  auto be32 = [&](size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
           uint32_t{bytes[at + 3]};
  };
  return std::pair{be32(16), be32(20)};
}

core::ArchiveResult<gfx::ImagePtr> decodeArchivedImage(const core::KeyedUnarchiver& unarchiver,
                                                       const std::string& key, int maxEdge) {
  auto bytes = unarchiver.decodeData(key);
  if (!bytes) return tl::unexpected(bytes.error());
  const auto size = pngHeaderSize(*bytes);
  if (!size) return tl::unexpected(unarchiver.keyPath(key) + ": not PNG data");
  if (size->first == 0 || size->second == 0 || size->first > static_cast<uint32_t>(maxEdge) ||
      size->second > static_cast<uint32_t>(maxEdge)) {
    return tl::unexpected(unarchiver.keyPath(key) + ": an image of " + std::to_string(size->first) + " x " +
                          std::to_string(size->second) + " pixels is larger than the tray keeps");
  }
  auto image = gfx::decodeImage(bytes->data(), bytes->size());
  if (!image) return tl::unexpected(unarchiver.keyPath(key) + ": " + image.error());
  return *image;
}

void encodeImage(core::KeyedArchiver& archiver, const std::string& key, const gfx::ImagePtr& image) {
  if (!image) return;
  auto png = gfx::encodePNG(*image);
  if (!png) {
    core::log("PhotoNode: %s not archived: %s", key.c_str(), png.error().c_str());
    return;
  }
  archiver.encodeData(key, std::move(*png));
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

void PhotoNode::encode(core::KeyedArchiver& archiver) const {
  encodeImage(archiver, "image", image_);
  encodeImage(archiver, "thumb", thumb_);
  if (filepath_) archiver.encodeString("filepath", *filepath_);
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
