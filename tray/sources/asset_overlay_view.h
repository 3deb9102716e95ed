// The mark on a picked thumbnail of the library picker: a frame with a tick and the photo's place in
// the pick order.
#pragma once

#include <memory>

#include "platform/ui/controls/label.h"
#include "platform/ui/view.h"

namespace quilt {

class AssetOverlayView : public ui::View {
 public:
  static constexpr int kTag = 999;

  static std::shared_ptr<AssetOverlayView> initWithFrame(const gfx::Rect& frame);
  explicit AssetOverlayView(const gfx::Rect& frame) : ui::View(frame) {}

  // Shows index + 1; a negative index leaves the number as it is.
  void setSelectionIndex(int index);
  const std::shared_ptr<ui::Label>& label() const { return label_; }

 private:
  std::shared_ptr<ui::Label> label_;
};

}  // namespace quilt
