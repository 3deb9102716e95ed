// A camera-like test photo: 4032 x 3024 pixels of sky, ground, sun and shapes with sensor-like grain,
// stored as a JPEG at quality 0.92 with the EXIF orientation of a phone held upright (shown turned
// clockwise). The same bytes every time.
#pragma once

#include <cstdint>
#include <vector>

namespace bench_photo {

inline constexpr int kPhotoWidth = 4032, kPhotoHeight = 3024;

std::vector<uint8_t> makeCameraPhoto();

}  // namespace bench_photo
