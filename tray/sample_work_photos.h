// The photos of the sample works the program ships (made by tools/sample_works): drawn larger than the
// photo types they are used with pick, so the tray's archive limits allow for them.
#pragma once

#include <algorithm>
#include <array>

#include "foundation/enum_names.h"

namespace quilt {

inline constexpr int kSamplePhotoWidth = 1024;
inline constexpr int kSamplePhotoHeight = 768;
// The sample works' photo types; the tool refuses to make a sample of any other.
inline constexpr std::array<PhotoType, 3> kSampleWorkPhotoTypes = {PhotoType::Multi, PhotoType::Wide,
                                                                   PhotoType::Single};

constexpr bool sampleWorksUsePhotoType(PhotoType type) {
  return std::find(kSampleWorkPhotoTypes.begin(), kSampleWorkPhotoTypes.end(), type) !=
         kSampleWorkPhotoTypes.end();
}

}  // namespace quilt
