// The photo tray's archive, made again only when the tray changed.
//
// Archiving the tray encodes every working image and thumbnail as PNG, which takes long for a full tray;
// the work is saved every few seconds after a change and mostly the page changed, not the tray. The cache
// keeps the photos it archived (so that a photo let go and another made at the same address can never
// look unchanged) and compares them, their images and the tray's types with the tray's present ones.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tl/expected.hpp>

#include "foundation/enum_names.h"
#include "platform/core/value.h"
#include "platform/graphics/image.h"

namespace quilt {

class TrayContents;
class PhotoNode;

class TrayArchiveCache {
 public:
  tl::expected<core::Data, std::string> archiveOf(const TrayContents& tray);
  // Counts the archives made: it changes exactly when archiveOf made a new one.
  int generation() const { return generation_; }

 private:
  struct PhotoKey {
    std::shared_ptr<PhotoNode> photo;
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
  static Key keyOf(const TrayContents& tray);

  std::optional<Key> key_;
  core::Data archive_;
  int generation_ = 0;
};

}  // namespace quilt
