// A view whose drawing is done by its delegate: draw() hands the rect to drawRectForOverideView and
// draws nothing itself.
#pragma once

#include <memory>

#include "platform/ui/view.h"

namespace quilt {

class UTOverideView;

class UTOverideViewDelegate {
 public:
  virtual ~UTOverideViewDelegate() = default;
  virtual void drawRectForOverideView(UTOverideView& view, gfx::Context& context, const gfx::Rect& rect) = 0;
};

class UTOverideView : public ui::View {
 public:
  using ui::View::View;
  std::shared_ptr<UTOverideViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UTOverideViewDelegate>& delegate) { delegate_ = delegate; }

  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  std::weak_ptr<UTOverideViewDelegate> delegate_;
};

}  // namespace quilt
