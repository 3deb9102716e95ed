/*
 * Turns the outcome of making a texture into a cache entry and reads entries back by their dynamic
 * type. A failed result becomes a FailedTexture that carries the error text, so callers always get
 * an entry.
 */
#include "model/texture/cell_texture_cache.h"

#include "platform/core/log.h"

namespace quilt {

namespace {

// The failure is logged once here; a cell that later finds the FailedTexture does not try again.
CellTexturePtr cacheEntry(TextureResult texture) {
  if (texture) return *texture;
  core::log("Cell texture not made (%s); the cell keeps the failure until its image changes",
            texture.error().c_str());
  return std::make_shared<FailedTexture>(texture.error());
}

}  // namespace

CellTexturePtr makeCellTexture(const gfx::ImagePtr& image, int maxTextureSize) {
  return cacheEntry(CCTexture2D::createWithImage(image, maxTextureSize));
}

CellTexturePtr makeCellTextureFromTexels(const TextureTexels& texels) {
  return cacheEntry(CCTexture2D::createWithTexels(texels));
}

std::shared_ptr<const CCTexture2D> textureInCache(const CellTexturePtr& entry) {
  return std::dynamic_pointer_cast<const CCTexture2D>(entry);
}

bool isFailedTexture(const CellTexturePtr& entry) {
  return std::dynamic_pointer_cast<const FailedTexture>(entry) != nullptr;
}

}  // namespace quilt
