#include "model/texture/cell_texture_cache.h"

#include "platform/core/log.h"

namespace quilt {

CellTexturePtr makeCellTexture(const gfx::ImagePtr& image, int maxTextureSize) {
  TextureResult texture = CCTexture2D::createWithImage(image, maxTextureSize);
  if (texture) return *texture;
  core::log("Cell texture not made (%s); the cell keeps the failure until its image changes",
            texture.error().c_str());
  return std::make_shared<FailedTexture>(texture.error());
}

std::shared_ptr<const CCTexture2D> textureInCache(const CellTexturePtr& entry) {
  return std::dynamic_pointer_cast<const CCTexture2D>(entry);
}

bool isFailedTexture(const CellTexturePtr& entry) {
  return std::dynamic_pointer_cast<const FailedTexture>(entry) != nullptr;
}

}  // namespace quilt
