// The application's working folders and files inside Documents and the temporary folder.
#pragma once

#include <string>

#include "platform/core/files.h"

namespace quilt {

// Empties (recreating) Documents/dn and the temporary "images" folder.
[[nodiscard]] core::IoStatus prepareDownloadDirectories();
// Documents/save.dat, the saved state of the work in progress.
std::string savedStatePath();
// Logs "Current Directory Reset" and empties Documents/local/current.
[[nodiscard]] core::IoStatus resetCurrentDirectory();
// Logs "gallery Directory Reset" and empties Documents/local/gallery: every saved work is deleted.
[[nodiscard]] core::IoStatus resetGalleryDirectory();
// Logs "Local Save Reset" and removes Documents/save.dat.
[[nodiscard]] core::IoStatus removeSavedState();
// The number of folders (saved works) in Documents/local/gallery; 0 when it is missing or unreadable.
int galleryCollageCount();

}  // namespace quilt
