#include "tray/sources/library_photo_asset.h"

#include <cmath>

#include "platform/core/files.h"
#include "platform/graphics/image_codecs.h"
#include "platform/ui/screen.h"

namespace quilt {

LibraryPhotoAsset::LibraryPhotoAsset(media::LibraryPhoto photo) : photo_(std::move(photo)) {
  const ui::Screen& screen = ui::Screen::main();
  fullScreenEdge_ = static_cast<int>(std::lround(screen.bounds().height() * screen.scale()));
}

tl::expected<gfx::ImagePtr, std::string> LibraryPhotoAsset::thumbnail(double scale) const {
  return media::libraryThumbnail(photo_.path, static_cast<int>(std::lround(kThumbnailSide * scale)), scale);
}

tl::expected<core::Data, std::string> LibraryPhotoAsset::originalBytes() const {
  auto bytes = core::readFile(photo_.path);
  if (!bytes) return tl::unexpected(bytes.error());
  return std::move(*bytes);
}

tl::expected<gfx::ImagePtr, std::string> LibraryPhotoAsset::fullScreenImage() const {
  return gfx::loadImageFileFitted(photo_.path, fullScreenEdge_, fullScreenEdge_, 1);
}

}  // namespace quilt
