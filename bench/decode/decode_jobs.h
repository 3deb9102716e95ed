// The two jobs a picked photo goes through: a working image (longer edge 3264 pixels, upright, written
// back as JPEG 0.95) and a thumbnail of 150 x 150 points at scale 2 (JPEG 0.9).
#pragma once

#include <tl/expected.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace bench_jobs {

inline constexpr int kWorkingEdge = 3264;
inline constexpr int kThumbnailPoints = 150;

tl::expected<std::vector<uint8_t>, std::string> workingImage(const std::vector<uint8_t>& jpeg);
tl::expected<std::vector<uint8_t>, std::string> thumbnail(const std::vector<uint8_t>& jpeg);

}  // namespace bench_jobs
