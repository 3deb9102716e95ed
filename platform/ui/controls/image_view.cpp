#include "platform/ui/controls/image_view.h"

namespace ui {

ImageView::ImageView(gfx::ImagePtr image)
    : ImageView(image ? gfx::Rect({0, 0}, image->size()) : gfx::Rect(), image) {}

ImageView::ImageView(const gfx::Rect& frame, gfx::ImagePtr image) : View(frame), image_(std::move(image)) {
  setUserInteractionEnabled(false);
  show();
}

void ImageView::setImage(gfx::ImagePtr image) {
  image_ = std::move(image);
  show();
}

void ImageView::setHighlightedImage(gfx::ImagePtr image) {
  highlightedImage_ = std::move(image);
  show();
}

void ImageView::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  show();
}

void ImageView::show() {
  setContents(highlighted_ && highlightedImage_ ? highlightedImage_ : image_);
}

void ImageView::sizeToFit() {
  if (!image_) return;
  setFrame(gfx::Rect(frame().origin, image_->size()));
}

}  // namespace ui
