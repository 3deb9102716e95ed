// Rasterising SVG art at a scale: the art's size in points comes from its width and height, or from its
// view box when those are missing or relative.
#pragma once

#include <tl/expected.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/image.h"

namespace art {

// The picture at scale pixels per point (the image's scale is set to match).
tl::expected<gfx::ImagePtr, std::string> rasterizeSvg(const std::vector<uint8_t>& svg, double scale);

// Writes <outputDirectory>/<name>.png and <name>@2x.png for <directory>/<name>.svg; returns the two paths.
tl::expected<std::vector<std::string>, std::string> writeBundlePngs(const std::string& svgPath,
                                                                    const std::string& outputDirectory);

}  // namespace art
