// Paper defaults by photo type and the images of the paper-style button.
#pragma once

#include <optional>
#include <string>

namespace quilt {

// For Wallpaper the device of a new work: iPhone4G on a retina screen (asked now), else iPhone3G; 0 for
// every other photo type.
int defaultWallpaperSubType(int photoType);

// The bundle image of the paper-style button for the photo type and paper type (for Wallpaper pass the
// wallpaper sub-type as the paper type). Multi, Single and PIP show paper types 0-2, 7 and 8; Instant,
// Grid and VozoraRadad 0-2; Wide 3-6; Wallpaper the sub-types 0-2. A negative paper type picks the
// type's default (Wide "Vertical", Wallpaper the retina or non-retina phone, otherwise "Square").
// Nothing for a photo type outside 0-7 or a paper type the photo type does not show (logged).
std::optional<std::string> paperStyleImageName(int photoType, int paperType);

}  // namespace quilt
