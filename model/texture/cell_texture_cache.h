// What a photo cell keeps as its texture: the texture, or the remembered failure to make one.
//
// A cell's texture caches (its photo's and its vignette's) are made on first drawing and kept until what
// they show changes: a new photo, effect or overlay drops them. When a texture cannot be made (no memory,
// the upload refused), the cell keeps a FailedTexture instead of nothing, so the drawing does not try
// again on every frame: it sees the failure and draws that photo another way until the cache is dropped,
// which is when trying again can give something else.
#pragma once

#include <memory>
#include <string>

#include "model/section.h"
#include "model/texture/cc_texture2d.h"

namespace quilt {

class FailedTexture : public CellTexture {
 public:
  explicit FailedTexture(std::string reason) : reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// The cache entry for a cell showing image: a texture made with the current context (see CCTexture2D),
// or a FailedTexture whose reason is logged here, once.
CellTexturePtr makeCellTexture(const gfx::ImagePtr& image, int maxTextureSize);
// The same from texels made beforehand (see texel_preparation.h).
CellTexturePtr makeCellTextureFromTexels(const TextureTexels& texels);

// The texture in a cache entry; null when the entry is empty or a remembered failure.
std::shared_ptr<const CCTexture2D> textureInCache(const CellTexturePtr& entry);
// Whether the entry remembers a failure (the photo then needs drawing another way).
bool isFailedTexture(const CellTexturePtr& entry);

}  // namespace quilt
