// Values the application derives from its settings: the edges of output images, the direct camera and
// the user's custom colours.
#pragma once

#include <optional>

#include "foundation/enum_names.h"
#include "platform/graphics/color.h"

namespace quilt {

// The share target that gets its own "Large" upload edge.
inline constexpr int kShareTargetFacebook = 7;

// The longer edge, in pixels, of a collage rendered for upload. A wallpaper takes its device's edge
// (iPad 1024, iPhone4G 960, else 480); otherwise the "UploadQuality" setting: "Small" 320, "Middle" 500,
// "Large" 800 (720 for kShareTargetFacebook); "Custom", an unknown or a missing value take
// "UploadCustomSize" (0 when that is missing too).
int uploadImageEdge(PhotoType photoType, WallpaperSubType wallpaperSubType, int shareTarget);
// The same for saving: wallpapers as above, else "SaveQuality": "Small" 320, "Middle" 640, "Large" 1024,
// else "SaveCustomQuality".
int saveImageEdge(PhotoType photoType, WallpaperSubType wallpaperSubType);

// The "DirectCamera" setting, when a camera is available at all.
bool directCameraEnabled();
// The photo type of the "DirectCameraTheme" setting: "GridPhoto" Grid, "WidePhoto" Wide, anything else
// (also "MultiPhoto" or none) Multi.
PhotoType directCameraTheme();

// The colour saved in a custom colour slot; nothing for a slot never saved (or unreadable).
std::optional<gfx::Color> loadCustomColor(int slot);
// Stores the colour in the slot; nothing clears the slot. The settings are not synchronized here.
void saveCustomColor(int slot, const std::optional<gfx::Color>& color);

}  // namespace quilt
