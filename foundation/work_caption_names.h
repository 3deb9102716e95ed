// The theme and paper names the editor's work caption and the gallery's panel show, in the language of the
// run: the words of the home screen and of the paper menu ("Multi", "Square"), not the names the works are
// stored under ("MultiPhoto").
#pragma once

#include <string>

#include "foundation/enum_names.h"

namespace quilt {

std::string captionThemeName(PhotoType photoType);
// A wallpaper's device name is a product name and stays as it is.
std::string captionPaperName(PhotoType photoType, PaperType paperType, WallpaperSubType wallpaperSubType);
// The name shown for a theme or paper name as a work stores it ("ThumbPhoto", "Landscape 3:2"); a name the
// strings tables do not know (a wallpaper's device, a name from a newer version) is shown as it stands.
std::string captionNameForStoredName(const std::string& storedName);

}  // namespace quilt
