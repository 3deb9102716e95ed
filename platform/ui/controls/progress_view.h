// A bar that fills from the left as work progresses (0 to 1).
#pragma once

#include "platform/ui/view.h"

namespace ui {

enum class ProgressViewStyle { Default, Bar };

class ProgressView : public View {
 public:
  static constexpr double kHeight = 9;

  // Without a size, the standard bar: 150 x kHeight.
  explicit ProgressView(ProgressViewStyle style = ProgressViewStyle::Default, const gfx::Rect& frame = {});

  ProgressViewStyle style() const { return style_; }
  void setStyle(ProgressViewStyle style);
  double progress() const { return progress_; }
  void setProgress(double progress);

  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  ProgressViewStyle style_;
  double progress_ = 0;
};

}  // namespace ui
