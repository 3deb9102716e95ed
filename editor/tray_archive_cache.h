// The photo tray's archive, made again only when the tray changed, and then without encoding again the
// photos it already encoded.
//
// Archiving the tray encodes every working image and thumbnail as PNG, which takes long for a full tray;
// the work is saved every few seconds after a change and mostly the page changed, not the tray. The cache
// keeps the images it archived (so that an image let go and another made at the same address can never
// look unchanged) with their PNG data, and compares them and the tray's types with the snapshot's. Images
// never change once made, so an image kept is a PNG kept. Not for two threads at once: the work save uses
// it on its worker only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tl/expected.hpp>

#include "foundation/enum_names.h"
#include "platform/core/value.h"
#include "platform/graphics/image.h"
#include "tray/tray_contents.h"

namespace quilt {

class TrayArchiveCache {
 public:
  tl::expected<core::Data, std::string> archiveOf(const TraySnapshot& tray);
  // How many PNG encodes the archives took so far.
  int encodedImages() const { return encodedImages_; }

 private:
  struct PhotoKey {
    gfx::ImagePtr image, thumb;
    std::optional<std::string> filepath;
    friend bool operator==(const PhotoKey&, const PhotoKey&) = default;
  };
  struct Key {
    std::optional<PhotoType> photoType;
    std::optional<PaperType> paperType;
    WallpaperSubType paperSubType = WallpaperSubType::IPad;
    std::vector<PhotoKey> photos;
    friend bool operator==(const Key&, const Key&) = default;
  };
  static Key keyOf(const TraySnapshot& tray);

  std::optional<Key> key_;
  core::Data archive_;
  int encodedImages_ = 0;
  // The PNG data of the images of the last archive, held by their images.
  std::map<gfx::ImagePtr, core::Data> pngs_;
};

}  // namespace quilt
