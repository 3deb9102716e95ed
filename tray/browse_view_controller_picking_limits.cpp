// The tray's side of the picking limits: a picture a camera or picker hands over is queued only within
// the tray's, the queue's and the pixel budget's limits, and a refusal is told with one alert at a time.
#include <cmath>

#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/ui/alerts.h"
#include "platform/core/run_loop.h"
#include "tray/browse_view_controller.h"
#include "tray/sources/picking_limits.h"

namespace quilt {

bool BrowseViewController::takePickedImage(gfx::ImagePtr image, bool fromCamera) {
  if (!browseView_ || !image) return false;
  const PickingCounts counts{browseView_->getTotalCount(), browseView_->getPickingCount(),
                             totalPickingMemory_};
  const gfx::Size size = image->size();
  const int64_t pixels = picturePixels(size.width, size.height);
  if (const auto refusal = refusalForPicture(photoType(), counts, pixels)) {
    // Shown once the picker's callback has returned.
    std::weak_ptr<BrowseViewController> weak = self();
    const int code = static_cast<int>(*refusal);
    core::RunLoop::main().post([weak, code] {
      if (auto controller = weak.lock()) controller->alertForPicker(code);
    });
    return false;
  }
  totalPickingMemory_ += pixels;
  browseView_->addImagePickingSaveToAlbum(std::move(image), fromCamera && boolDefault(kAutoSaveInCameraKey));
  return true;
}

void BrowseViewController::alertForPicker(int code) {
  if (!isPickerLimitAlertTag(code)) return;
  bool expected = false;
  if (!alertingForPicker_.compare_exchange_strong(expected, true)) return;
  showAlert(code, "", pickRefusalMessage(static_cast<PickRefusal>(code), photoType()),
            std::static_pointer_cast<ui::AlertViewDelegate>(self()), std::nullopt);
}

}  // namespace quilt
