/*
 * Splits a cell texture's making into a worker job and a later upload. start packs the image, size
 * limit and format into a job on one shared queue. upload takes the result, turns missing texels
 * into a FailedTexture and builds mipmaps on a texture that was made.
 */
#include "model/texture/texel_preparation.h"

#include "platform/core/log.h"

namespace quilt {

std::shared_ptr<TexelPreparation> TexelPreparation::start(const gfx::ImagePtr& image, unsigned maxSide,
                                                          std::function<void()> ready) {
  // One queue for the program's whole life, made on first use, so preparations run one after
  // another.
  static core::OperationQueue& queue = core::lifelongQueue("cell texels");
  // The default format is read here: it is the main thread's setting when the preparation is asked for.
  const TexturePixelFormat format = CCTexture2D::defaultAlphaPixelFormat();
  auto make = [image, maxSide, format] { return texelsForImage(image, maxSide, format); };
  return std::shared_ptr<TexelPreparation>(
      new TexelPreparation(Texels::start(queue, make, std::move(ready))));
}

CellTexturePtr TexelPreparation::upload() const {
  const std::optional<TextureTexels> texels = texels_->take();
  if (!texels) {
    core::log(
        "Cell texture not made (no texels: out of memory); the cell keeps the failure until its image "
        "changes");
    return std::make_shared<FailedTexture>("out of memory for the texture's texels");
  }
  CellTexturePtr entry = makeCellTextureFromTexels(*texels);
  if (auto texture = textureInCache(entry)) texture->generateMipmap();
  return entry;
}

std::shared_ptr<const TexelPreparation> texelPreparationInCache(const CellTexturePtr& entry) {
  return std::dynamic_pointer_cast<const TexelPreparation>(entry);
}

}  // namespace quilt
