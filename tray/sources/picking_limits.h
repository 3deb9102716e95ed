// The limits a picture from a camera or picker must pass before it joins the tray's pick queue: the
// photo type's tray limit (photos plus waiting entries), the number of entries one picker may leave
// waiting, and the pixels one picker may gather. A refused picture is reported by its code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/enum_names.h"

namespace quilt {

enum class PickRefusal : int {
  TrayFull = 3,     // the tray holds (or will hold) the photo type's most photos
  PickerCount = 4,  // the pick queue holds the most entries one picker may add
  PickerPixels = 5  // the picture would take the picker past its pixel budget
};

struct PickingCounts {
  int totalCount = 0;              // photos in the tray plus entries waiting in the queue
  int pickingCount = 0;            // entries waiting in the queue
  int64_t totalPickingMemory = 0;  // pixels taken by the picker so far
};

// Nothing when a picture of `pixels` (width x height) may be taken, else why not; the tray limit is
// looked at first, then the count, then the pixels.
std::optional<PickRefusal> refusalForPicture(PhotoType photoType, const PickingCounts& counts,
                                             int64_t pixels);

// Whether an alert with this tag is a limit alert (codes 3, 4 and 5 are their tags).
bool isPickerLimitAlertTag(int tag);

// The localization key of the refusal's message for the photo type.
std::string pickRefusalMessage(PickRefusal refusal, PhotoType photoType);

// The picture's width x height, integer part, in pixels of the picture as given.
int64_t picturePixels(double width, double height);

}  // namespace quilt
