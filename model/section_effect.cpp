// The effect chain of a cell's photo. Kept apart from section.cpp: the filter library and the application
// value tables each declare their own effect count.
#include "model/filters/effects.h"
#include "model/filters/filter_bitmap.h"
#include "model/section.h"
#include "platform/graphics/image_codecs.h"

namespace quilt {

ImageResult Section::applyEffectSubEffectEnhanceToImage(int effect, int subEffect, int enhance,
                                                        const gfx::ImagePtr& image) {
  auto bitmap = bitmapFromImage(image);
  if (!bitmap) return tl::unexpected(bitmap.error());
  applyEffectChain(*bitmap, effect, subEffect, enhance);
  return imageFromBitmap(std::move(*bitmap));
}

ImageResult Section::applyEffectToImage(const gfx::ImagePtr& image) const {
  if (effect_ == 0 && enhance_ == 0) {
    if (!image) return tl::unexpected(std::string("no photo"));
    return image;  // images are immutable, so the photo itself stands for a copy
  }
  return applyEffectSubEffectEnhanceToImage(effect_, subEffect_, enhance_, image);
}

ImageResult Section::drawingImageFromFile(const std::string& path) const {
  auto loaded = gfx::loadImageFile(path);
  if (!loaded) return tl::unexpected(path + ": " + loaded.error());
  return applyEffectToImage(*loaded);
}

}  // namespace quilt
