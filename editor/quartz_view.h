// The transparent view over the canvas's photo surface where the frame, handles, selection and cutting
// lines are drawn with cairo. It draws nothing itself: it asks its delegate. Main thread only.
#pragma once

#include <memory>

#include "platform/ui/view.h"

namespace quilt {

class QuartzView;

class QuartzViewDelegate {
 public:
  virtual ~QuartzViewDelegate() = default;
  virtual void quartzViewRequestDrawWithContext(QuartzView& view, gfx::Context& context) = 0;
};

class QuartzView : public ui::View {
 public:
  // A clear view.
  explicit QuartzView(const gfx::Rect& frame);
  static std::shared_ptr<QuartzView> initWithFrame(const gfx::Rect& frame);

  // The delegate is not retained.
  void setDelegate(const std::shared_ptr<QuartzViewDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<QuartzViewDelegate> delegate() const { return delegate_.lock(); }

  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  std::weak_ptr<QuartzViewDelegate> delegate_;
};

}  // namespace quilt
