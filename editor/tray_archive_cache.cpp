#include "editor/tray_archive_cache.h"

#include "tray/photo_node.h"
#include "tray/tray_contents.h"

namespace quilt {

TrayArchiveCache::Key TrayArchiveCache::keyOf(const TrayContents& tray) {
  Key key{tray.photoType(), tray.paperType(), tray.paperSubType(), {}};
  key.photos.reserve(tray.photos().size());
  for (const auto& photo : tray.photos())
    key.photos.push_back(PhotoKey{photo, photo->image(), photo->thumb(), photo->filepath()});
  return key;
}

tl::expected<core::Data, std::string> TrayArchiveCache::archiveOf(const TrayContents& tray) {
  Key key = keyOf(tray);
  if (key_ && *key_ == key) return archive_;
  auto archive = tray.archive();
  if (!archive) return tl::unexpected(archive.error());
  key_ = std::move(key);
  archive_ = std::move(*archive);
  ++generation_;
  return archive_;
}

}  // namespace quilt
