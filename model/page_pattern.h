// The frame pattern prepared for drawing: the pattern image tiled from the page's origin at its own
// size, upright, in its own colours.
#pragma once

#include "model/page.h"

namespace quilt {

class TiledPattern : public PagePattern {
 public:
  explicit TiledPattern(gfx::ImagePtr tile) : tile_(std::move(tile)) {}
  const gfx::ImagePtr& tile() const { return tile_; }

 private:
  gfx::ImagePtr tile_;
};

}  // namespace quilt
