// The collage rendered for the share screen: the image to save (the "save" edge of the settings), the
// image to upload (the "upload" edge for the share target) and the 612 x 612 square of the photo-sharing
// service. Each is rendered from a copy of the canvas page, with the tray's full-size photos, on a worker
// while the busy overlay shows (editor/overlay_work.h). Main thread only.
#pragma once

#include <memory>

#include "foundation/enum_names.h"
#include "model/page.h"
#include "platform/graphics/image.h"

namespace quilt {

class TrayContents;
class MBProgressHUD;

// The share target that gets the square image whatever the settings say.
inline constexpr int kShareTargetInstagram = 20;
inline constexpr double kInstagramEdge = 612;

// What a rendering needs of the open work.
struct RenderSource {
  std::shared_ptr<Page> page;  // the canvas page
  PhotoType photoType = PhotoType::Multi;
  WallpaperSubType paperSubType = WallpaperSubType::IPad;
  PhotoPaths photos;  // the tray's full-size files by photo index
};

// The tray's full-size files, by photo index (an empty path for a photo without one).
PhotoPaths trayPhotoPaths(const TrayContents& tray);

// The image to save, longer edge saveImageEdge; transparent around a pinking edge when png is set. Null
// when there is no page, it could not be rendered or another rendering runs.
gfx::ImagePtr renderSaveImage(const RenderSource& source, bool png,
                              const std::shared_ptr<MBProgressHUD>& overlay);
// The image for a share target: the square for kShareTargetInstagram, else longer edge uploadImageEdge.
gfx::ImagePtr renderShareImage(const RenderSource& source, int shareTarget,
                               const std::shared_ptr<MBProgressHUD>& overlay);

}  // namespace quilt
