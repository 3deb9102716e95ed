#include "tray/tray_grid.h"

namespace quilt {

gfx::Rect thumbnailCellFrame(int index) {
  const int column = index % kThumbnailsPerRow, row = index / kThumbnailsPerRow;
  return {column * kThumbnailPitch + 4, row * kThumbnailPitch + 10, kThumbnailSize, kThumbnailSize};
}

gfx::Rect trayFrameForPhotoCount(int count) {
  const int rows = count > 0 ? (count + kThumbnailsPerRow - 1) / kThumbnailsPerRow : 0;
  return {0, 0, kTrayWidth, rows * kThumbnailPitch + 16};
}

}  // namespace quilt
