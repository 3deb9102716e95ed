// Puts the photo library's button into the source menu.
#pragma once

#include "tray/photo_sources.h"

namespace quilt {

// The name and icon the library picker's access guide shows for this application.
inline constexpr const char* kLibraryPickerAppName = "Quiltorama";
inline constexpr const char* kLibraryPickerAppIcon = "AssetThisApp.png";

void registerLibrarySource(PhotoSourceRegistry& registry);

}  // namespace quilt
