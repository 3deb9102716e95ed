#include "model/page_pattern.h"

#include <cmath>
#include <string_view>

#include "platform/core/bundle.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/graphics/bundle_images.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image_ops.h"
#include "platform/graphics/png_header.h"

namespace quilt {

namespace {

// A tile with up to this many times the pixels a context needs is drawn as it is: the fill's own filter
// reduces it well and cheaply at such ratios, while a copy would resample the tile twice.
constexpr double kResampleAbove = 2;

}  // namespace

gfx::ImagePtr framePatternTile(const gfx::ImagePtr& image) {
  if (!image || image->pixelWidth() <= 0 || image->pixelHeight() <= 0) return nullptr;
  const gfx::ImagePtr upright = gfx::uprightImage(image);
  if (!upright) return nullptr;
  return gfx::Image::fromSurface(upright->surface(), upright->pixelWidth() / kFramePatternPoints);
}

gfx::ImagePtr loadFramePatternTile(const std::string& name) {
  // Patterns have no double-size files: the one file holds every pixel there is.
  return framePatternTile(gfx::readBundleImage(name, 1));
}

std::optional<core::Data> framePatternFileData(const std::string& name) {
  const auto file = core::Bundle::main().imageFile(name, 1);
  if (!file) {
    core::log("frame pattern \"%s\" not found", name.c_str());
    return std::nullopt;
  }
  auto bytes = core::readFile(file->path);
  if (!bytes) {
    core::log("frame pattern \"%s\" cannot be read: %s", name.c_str(), bytes.error().c_str());
    return std::nullopt;
  }
  if (!gfx::pngHeaderSize(bytes->data(), bytes->size())) {
    core::log("frame pattern \"%s\" is no PNG file", name.c_str());
    return std::nullopt;
  }
  return std::move(*bytes);
}

bool isFramePatternName(const std::string& name) {
  std::string_view rest = name;
  if (name.find('\0') != std::string::npos) return false;
  if (rest.starts_with("PATT/"))
    rest.remove_prefix(5);
  else if (rest.starts_with("PAT/"))
    rest.remove_prefix(4);
  else
    return false;
  while (true) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string_view::npos)
      return false;
    if (slash == std::string_view::npos) return true;
    rest.remove_prefix(slash + 1);
  }
}

gfx::ImagePtr TiledPattern::tileForResolution(double pixelsPerPoint) const {
  if (!tile_ || !std::isfinite(pixelsPerPoint) || pixelsPerPoint <= 0) return tile_;
  const gfx::Size size = tile_->size();
  const double wanted = std::ceil(size.width * pixelsPerPoint);
  if (tile_->pixelWidth() <= wanted * kResampleAbove) return tile_;
  if (resampled_ && resampledWidth_ == wanted) return resampled_;
  // Filled through the repeating tile, so the copy wraps at its edges as the tile does.
  gfx::ImageContext copy(size, wanted / size.width);
  copy.context().setInterpolationQuality(gfx::InterpolationQuality::Medium);
  copy.context().setFillPattern(tile_, {0, 0});
  copy.context().fillRect({{0, 0}, size});
  resampled_ = copy.makeImage();
  resampledWidth_ = wanted;
  if (!resampled_) core::log("Page: the frame pattern could not be resampled; drawn from the tile");
  return resampled_ ? resampled_ : tile_;
}

}  // namespace quilt
