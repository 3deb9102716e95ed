// A cell's photo texture on its way: the texels made on a worker thread (texelsForImage: the picture
// turned upright, fitted, converted and padded, most of a texture's making), for the drawing to upload on
// the context's thread once they are in. A page of many cells then costs the main thread the uploads
// alone, spread over frames (see Page::glDrawImageForPageRect).
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "model/texture/cell_texture_cache.h"
#include "model/texture/texture_texels.h"
#include "platform/core/worker_result.h"

namespace quilt {

class TexelPreparation : public CellTexture {
 public:
  // Makes the texels of `image` with sides of at most maxSide on a worker; `ready` runs there once they
  // are in. Preparations run one at a time, in order; one whose cell let it go before its turn is skipped.
  static std::shared_ptr<TexelPreparation> start(const gfx::ImagePtr& image, unsigned maxSide,
                                                 std::function<void()> ready);
  // Whether the texels are in. Any thread.
  bool isReady() const { return texels_->isReady(); }
  // The cache entry that takes this one's place: the texture uploaded from the texels, with its mipmaps
  // (the context current), or the failure (logged). Waits for the texels; once only.
  CellTexturePtr upload() const;

 private:
  using Texels = core::WorkerResult<std::optional<TextureTexels>>;
  explicit TexelPreparation(std::shared_ptr<Texels> texels) : texels_(std::move(texels)) {}

  const std::shared_ptr<Texels> texels_;
};

// The preparation in a cache entry; null for any other entry.
std::shared_ptr<const TexelPreparation> texelPreparationInCache(const CellTexturePtr& entry);

}  // namespace quilt
