// Paper defaults by photo type and the images of the paper-style button.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "foundation/enum_names.h"

namespace quilt {

// For Wallpaper the device of a new work: iPhone4G on a retina screen (asked now), else iPhone3G; iPad
// (the first sub-type) for every other photo type.
WallpaperSubType defaultWallpaperSubType(PhotoType photoType);

// The bundle image of the paper-style button for the photo type and paper: a paper type, or for
// Wallpaper a wallpaper sub-type. Multi, Single and PIP show Square, Portrait, Landscape, Portrait 2:3
// and Landscape 3:2; Instant, Grid and VozoraRadad the first three; Wide Horizontal, Vertical,
// HorizontalS and VerticalS; Wallpaper the three sub-types. No paper picks the type's default (Wide
// "Vertical", Wallpaper the retina or non-retina phone, otherwise "Square"). Nothing for a photo type
// outside the enumeration or a paper the photo type does not show, or a paper of the other kind (logged).
using PaperChoice = std::variant<PaperType, WallpaperSubType>;
std::optional<std::string> paperStyleImageName(PhotoType photoType, std::optional<PaperChoice> paper);

}  // namespace quilt
