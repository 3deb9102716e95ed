// One cell of the tray: a photo's thumbnail, darkened while a finger is on it (selected) or while the
// photo is offered for deletion (targeted), with a thin frame.
#pragma once

#include "platform/ui/view.h"

namespace quilt {

class ThumbView : public ui::View {
 public:
  explicit ThumbView(const gfx::Rect& frame);

  const gfx::ImagePtr& image() const { return image_; }
  // Clears the background and redraws.
  void setImage(gfx::ImagePtr image);
  bool selected() const { return selected_; }
  void setSelected(bool selected);
  bool targeted() const { return targeted_; }
  void setTargeted(bool targeted);

  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  gfx::ImagePtr image_;
  bool selected_ = false;
  bool targeted_ = false;
};

}  // namespace quilt
