// One photo of the tray: the working image (at most the photo type's pick edge on its longer side), its
// thumbnail and the full-size copy on disk.
//
// The copy is stored by its file name in the current work's folder (tray/working_copies.h). An archive of
// an earlier version may hold a whole path instead: one inside that folder is taken as its file name; a
// path anywhere else is kept as it was read and written back unchanged, but never opened or removed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/keyed_archive.h"
#include "platform/graphics/image.h"

namespace quilt {

class PhotoNode : public core::Archivable {
 public:
  // Archived working images and thumbnails larger than these are refused: the tray never makes them.
  static constexpr int kMaxArchivedImageEdge = 1024;
  static constexpr int kMaxArchivedThumbEdge = 300;

  PhotoNode(gfx::ImagePtr image, gfx::ImagePtr thumb, std::optional<std::string> filepath);
  static std::shared_ptr<PhotoNode> initWithImageThumbnailFilepath(gfx::ImagePtr image, gfx::ImagePtr thumb,
                                                                   std::optional<std::string> filepath);

  const gfx::ImagePtr& image() const { return image_; }
  void setImage(gfx::ImagePtr image) { image_ = std::move(image); }
  const gfx::ImagePtr& thumb() const { return thumb_; }
  void setThumb(gfx::ImagePtr thumb) { thumb_ = std::move(thumb); }
  // As stored: the copy's file name, or a foreign path from an earlier archive; nothing without a copy.
  const std::optional<std::string>& filepath() const { return filepath_; }
  void setFilepath(std::optional<std::string> filepath);

  // The copy's full path when it is one of the current work's files; nothing otherwise.
  std::optional<std::string> copyPath() const;
  // The copy is one of the current work's files and is there.
  bool hasOriginal() const;
  // Removes the copy when it is one of the current work's files; anything else is left alone.
  void removeCopy() const;

  // Keys "image" and "thumb" (PNG data) and "filepath" (only when the photo has one).
  std::string archiveClassName() const override { return "PhotoNode"; }
  void encode(core::KeyedArchiver& archiver) const override;
  // The same keys with the images' PNG data taken from `png` (an archive made again reuses the data it
  // made before instead of encoding every photo again); an image it gives nothing for is left out.
  using PNGSource = std::function<std::optional<core::Data>(const gfx::ImagePtr& image)>;
  void encodeWith(core::KeyedArchiver& archiver, const PNGSource& png) const;
  // The image's PNG data; nothing (and logged) when it cannot be encoded.
  static std::optional<core::Data> encodePNGOf(const gfx::ImagePtr& image);
  static core::ArchiveResult<std::shared_ptr<PhotoNode>> decode(const core::KeyedUnarchiver& unarchiver);
  // The pixels its working image and thumbnail would take, as their PNG headers say, read without decoding
  // anything; refused like decode for data that is no PNG or an image larger than the tray keeps.
  static core::ArchiveResult<int64_t> archivedPixels(const core::KeyedUnarchiver& unarchiver);

 private:
  gfx::ImagePtr image_;
  gfx::ImagePtr thumb_;
  std::optional<std::string> filepath_;
};

}  // namespace quilt
