#include "tray/sources/picking_limits.h"

#include <cmath>

#include "foundation/app_texts.h"
#include "foundation/app_values.h"
#include "foundation/localized_text.h"

namespace quilt {

std::optional<PickRefusal> refusalForPicture(PhotoType photoType, const PickingCounts& counts,
                                             int64_t pixels) {
  if (counts.totalCount >= maxPhotoCountForPhotoType(photoType)) return PickRefusal::TrayFull;
  if (counts.pickingCount >= maxPickPhotoCount()) return PickRefusal::PickerCount;
  if (counts.totalPickingMemory + pixels >= static_cast<int64_t>(maxPickPixels()))
    return PickRefusal::PickerPixels;
  return std::nullopt;
}

bool isPickerLimitAlertTag(int tag) {
  return tag == static_cast<int>(PickRefusal::TrayFull) ||
         tag == static_cast<int>(PickRefusal::PickerCount) ||
         tag == static_cast<int>(PickRefusal::PickerPixels);
}

std::string pickRefusalMessage(PickRefusal refusal, PhotoType photoType) {
  switch (refusal) {
    case PickRefusal::TrayFull:
      return tooManyPhotosMessage(photoType);
    case PickRefusal::PickerCount:
      return localizedText("MAX_PICKER_COUNT");
    case PickRefusal::PickerPixels:
      return localizedText("MAX_PICKER_STORAGE");
  }
  return {};
}

int64_t picturePixels(double width, double height) {
  const double pixels = std::floor(width * height);
  return pixels > 0 ? static_cast<int64_t>(pixels) : 0;
}

}  // namespace quilt
