// The theme and paper names the editor's work caption shows, in the language of the run. English shows the
// names the works are stored under ("MultiPhoto", "Square"); other languages their own words.
#pragma once

#include <string>

#include "foundation/enum_names.h"

namespace quilt {

std::string captionThemeName(PhotoType photoType);
// A wallpaper's device name is a product name and stays as it is.
std::string captionPaperName(PhotoType photoType, PaperType paperType, WallpaperSubType wallpaperSubType);

}  // namespace quilt
