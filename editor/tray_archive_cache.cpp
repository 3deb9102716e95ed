#include "editor/tray_archive_cache.h"

#include "tray/photo_node.h"
#include "tray/tray_contents.h"

namespace quilt {

TrayArchiveCache::Key TrayArchiveCache::keyOf(const TraySnapshot& tray) {
  Key key{tray.photoType, tray.paperType, tray.paperSubType, {}};
  key.photos.reserve(tray.photos.size());
  for (const auto& photo : tray.photos)
    key.photos.push_back(PhotoKey{photo->image(), photo->thumb(), photo->filepath()});
  return key;
}

tl::expected<core::Data, std::string> TrayArchiveCache::archiveOf(const TraySnapshot& tray) {
  Key key = keyOf(tray);
  if (key_ && *key_ == key) return archive_;
  std::map<gfx::ImagePtr, core::Data> pngs;
  auto png = [&](const gfx::ImagePtr& image) -> std::optional<core::Data> {
    if (auto made = pngs.find(image); made != pngs.end()) return made->second;
    std::optional<core::Data> data;
    if (auto kept = pngs_.find(image); kept != pngs_.end()) {
      data = kept->second;
    } else {
      data = PhotoNode::encodePNGOf(image);
      ++encodedImages_;
    }
    if (data) pngs.emplace(image, *data);
    return data;
  };
  auto archive = archiveTraySnapshot(tray, png);
  if (!archive) return tl::unexpected(archive.error());
  key_ = std::move(key);
  archive_ = std::move(*archive);
  pngs_ = std::move(pngs);
  return archive_;
}

}  // namespace quilt
