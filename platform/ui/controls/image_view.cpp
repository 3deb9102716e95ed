#include "platform/ui/controls/image_view.h"

#include "platform/ui/controls/control_art.h"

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
  const gfx::ImagePtr& shown = highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
  const gfx::Size size = bounds().size;
  if (caps_ == gfx::EdgeInsets{} || !shown || size.width <= 0 || size.height <= 0) {
    setContents(shown);
    return;
  }
  // Stretched between caps: made once for the view's size and shown as its contents.
  gfx::ImageContext stretched(size, shown->scale());
  art::drawStretchableImage(stretched.context(), shown, caps_, gfx::Rect({0, 0}, size));
  stretchedSize_ = size;
  setContents(stretched.makeImage());
}

void ImageView::setCapInsets(const gfx::EdgeInsets& caps) {
  caps_ = caps;
  show();
}

void ImageView::layoutSubviews() {
  View::layoutSubviews();
  if (!(caps_ == gfx::EdgeInsets{}) && !(stretchedSize_ == bounds().size)) show();
}

void ImageView::sizeToFit() {
  if (!image_) return;
  setFrame(gfx::Rect(frame().origin, image_->size()));
}

}  // namespace ui
