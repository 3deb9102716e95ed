// Where the tray's thumbnails sit: cells of 75 x 75 points, four to a row on a pitch of 79 points, and the
// tray's height for a number of photos.
#pragma once

#include "platform/graphics/geometry.h"

namespace quilt {

inline constexpr double kThumbnailSize = 75;
inline constexpr double kThumbnailPitch = 79;
inline constexpr int kThumbnailsPerRow = 4;
inline constexpr double kTrayWidth = 320;

// The cell of thumbnail i (0 for the first).
gfx::Rect thumbnailCellFrame(int index);
// The tray's frame for `count` photos: (0, 0, 320, ceil(count / 4) x 79 + 16).
gfx::Rect trayFrameForPhotoCount(int count);

}  // namespace quilt
