// A gallery work's meta.plist: its title, rating and the properties the editor wrote when it saved the work.
//
// The file is outside input (anything may have written the folder): it is read with a size limit, a value
// of the wrong type counts as absent, the rating is kept within 0 to 5, and a file that cannot be read or
// is not a dictionary gives no meta at all. Writing replaces the file atomically and keeps every key it
// does not change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/files.h"
#include "platform/core/value.h"

namespace quilt {

inline constexpr const char* kAlbumMetaFileName = "meta.plist";
inline constexpr int kAlbumMaxRate = 5;
// A meta.plist is a few hundred bytes; anything far larger is not one of ours.
inline constexpr size_t kAlbumMetaMaxBytes = 64 * 1024;

struct AlbumMeta {
  core::Dictionary dictionary;  // the file as read, written back with the changes
  std::string title;            // "" when absent
  int rate = 0;                 // 0 to 5
  bool tutorial = false;
  bool quality = false;
  std::optional<std::string> theme, type, pinking, date;
  std::optional<int64_t> photos;

  void setTitle(const std::string& newTitle);
  void setRate(int newRate);
};

// The folder's meta.plist; nothing when it is missing, too large, broken or not a dictionary (logged).
std::optional<AlbumMeta> readAlbumMeta(const std::string& folder);
// Writes the meta's dictionary to the folder's meta.plist atomically.
[[nodiscard]] core::IoStatus writeAlbumMeta(const std::string& folder, const AlbumMeta& meta);

}  // namespace quilt
