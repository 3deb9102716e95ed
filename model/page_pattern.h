// Frame patterns: tiles that repeat every kFramePatternPoints points on the page, whatever their pixels.
//
// The bundle's tiles carry the pixels the largest export needs, far more than a screen shows. Drawing
// uses a copy of the tile resampled once to the resolution of the context it draws into, so the screen
// pays for no more pixels than it shows and an export at any size is as sharp as the tile allows.
#pragma once

#include <optional>
#include <string>

#include "model/page.h"
#include "platform/core/value.h"

namespace quilt {

// The side of a frame pattern tile on the page, in points.
inline constexpr double kFramePatternPoints = 128;

// The image as a frame pattern tile: the same pixels at the scale that makes it kFramePatternPoints
// wide. Null for null or an image without pixels.
gfx::ImagePtr framePatternTile(const gfx::ImagePtr& image);
// The tile of a bundle pattern file ("PATT/Dots/01.pat"), read from the file (tiles are large, so the
// bundle does not keep them); null (and logged) when it cannot be read.
gfx::ImagePtr loadFramePatternTile(const std::string& name);
// The PNG data of a bundle pattern file as the file holds it (the bundle's pattern files are PNG data), for
// saving the pattern's pixels without encoding them; nothing (logged) when it cannot be read or is no PNG.
std::optional<core::Data> framePatternFileData(const std::string& name);
// Whether a name read from a file may name a bundle pattern: "PATT/" or "PAT/", then names, none of
// them empty, "." or "..", so that it can reach nothing outside the bundle's patterns.
bool isFramePatternName(const std::string& name);

// The frame pattern prepared for drawing: the pattern image tiled from the page's origin at its own
// size, upright, in its own colours.
class TiledPattern : public PagePattern {
 public:
  explicit TiledPattern(gfx::ImagePtr tile) : tile_(std::move(tile)) {}
  const gfx::ImagePtr& tile() const { return tile_; }
  // The tile to fill with in a context of `pixelsPerPoint` device pixels per page point: the tile itself
  // when it has few more pixels than that, else a copy resampled to that resolution, kept for the next
  // drawing at the same resolution. Not for two threads at once (a page is drawn on one at a time).
  gfx::ImagePtr tileForResolution(double pixelsPerPoint) const;

 private:
  gfx::ImagePtr tile_;
  mutable gfx::ImagePtr resampled_;
  mutable double resampledWidth_ = 0;  // the pixel width it was made for
};

}  // namespace quilt
