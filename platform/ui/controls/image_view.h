// Shows an image placed by the view's content mode, or its highlighted image while highlighted. Image
// views do not take touches unless told to.
#pragma once

#include "platform/graphics/geometry.h"
#include "platform/ui/view.h"

namespace ui {

class ImageView : public View {
 public:
  explicit ImageView(gfx::ImagePtr image = nullptr);
  explicit ImageView(const gfx::Rect& frame, gfx::ImagePtr image = nullptr);

  const gfx::ImagePtr& image() const { return image_; }
  void setImage(gfx::ImagePtr image);
  const gfx::ImagePtr& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(gfx::ImagePtr image);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);

  // Non-zero caps show the image stretched between them over the whole view.
  const gfx::EdgeInsets& capInsets() const { return caps_; }
  void setCapInsets(const gfx::EdgeInsets& caps);

  // Makes the view the size of its image (in points).
  void sizeToFit();

  void layoutSubviews() override;

 private:
  void show();
  gfx::ImagePtr image_, highlightedImage_;
  bool highlighted_ = false;
  gfx::EdgeInsets caps_;
  gfx::Size stretchedSize_;
};

}  // namespace ui
