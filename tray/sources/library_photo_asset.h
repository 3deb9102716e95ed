// A photo of the photo library as the library picker shows and hands it over: it loads its thumbnail
// and, for the tray, its file and a screen-sized picture.
#pragma once

#include <memory>
#include <string>

#include "platform/media/photo_library.h"
#include "tray/pick_queue.h"

namespace quilt {

class LibraryPhotoAsset : public LibraryAsset {
 public:
  // Made on the main thread: it takes the screen's size for fullScreenImage().
  explicit LibraryPhotoAsset(media::LibraryPhoto photo);

  // What tells two assets of the same photo apart from others.
  const std::string& url() const { return photo_.path; }
  const media::LibraryPhoto& photo() const { return photo_; }
  bool isSamePhoto(const LibraryPhotoAsset& other) const { return url() == other.url(); }

  // The square thumbnail (75 points) at the screen's scale; any thread.
  tl::expected<gfx::ImagePtr, std::string> thumbnail(double scale) const;

  // The library keeps no adjustments of its own.
  std::optional<tl::expected<gfx::ImagePtr, std::string>> adjustedImage() const override {
    return std::nullopt;
  }
  tl::expected<core::Data, std::string> originalBytes() const override;
  // Fitted into a square of the screen's longer edge in pixels, upright.
  tl::expected<gfx::ImagePtr, std::string> fullScreenImage() const override;
  std::string displayName() const override { return photo_.name; }

  static constexpr double kThumbnailSide = 75;

 private:
  media::LibraryPhoto photo_;
  int fullScreenEdge_;
};

using LibraryPhotoAssetPtr = std::shared_ptr<const LibraryPhotoAsset>;

}  // namespace quilt
