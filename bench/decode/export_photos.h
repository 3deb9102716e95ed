// The 30 photo files the page export and gallery save benches read: 1600 x 1200 JPEGs, each a
// diagonal colour ramp of its own with a few rings, and the same picture at any size for in-memory copies.
#pragma once

#include <string>

#include <tl/expected.hpp>

#include "platform/graphics/image.h"

namespace bench_export {

inline constexpr int kPhotos = 30, kPhotoWidth = 1600, kPhotoHeight = 1200;

std::string photoPath(const std::string& folder, int i);
gfx::ImagePtr picture(int width, int height, int index);
// Writes the 30 files into the folder; 0 on success, else 1 after a message.
int makePhotos(const std::string& folder);
// The memory of the photo file's picture decoded whole (4 bytes a pixel), in MB: the memory bounds' "one
// decoded photo", whichever photos the bench was given.
tl::expected<double, std::string> decodedPhotoMegabytes(const std::string& path);

}  // namespace bench_export
