// Camera-like test photos, 4032 x 3024 pixels (12 megapixels), stored as JPEG at quality 0.92 with the
// EXIF orientation of a phone held upright (shown turned clockwise, 3024 x 4032). The same bytes every
// time.
//   Scene:   sky, ground, sun and shapes with sensor-like grain; about 2 MB. Large flat areas.
//   Texture: fine natural texture everywhere (foliage or moss: fractal noise from the whole picture's
//            size down to single pixels, with grain); about 3.8 MB, as a detailed outdoor photo is.
#pragma once

#include <cstdint>
#include <vector>

namespace bench_photo {

inline constexpr int kPhotoWidth = 4032, kPhotoHeight = 3024;

enum class Kind { Scene, Texture };

std::vector<uint8_t> makeCameraPhoto(Kind kind = Kind::Scene);

// The same JPEG written progressive, as browsers save and editors write photos: the very coefficients
// and markers (EXIF included) in the scans of the library's standard progression, without a new
// encode. Aborts on a file it cannot read.
std::vector<uint8_t> progressiveCopy(const std::vector<uint8_t>& jpeg);

}  // namespace bench_photo
