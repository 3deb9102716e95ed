// The spinning wheel that says work is going on: twelve spokes of fading brightness turning in steps.
// Hidden while stopped unless told otherwise.
#pragma once

#include "platform/ui/view.h"

namespace ui {

enum class ActivityIndicatorViewStyle { WhiteLarge, White, Gray };

class ActivityIndicatorView : public View {
 public:
  static constexpr double kLargeSize = 37;
  static constexpr double kSmallSize = 20;
  static constexpr double kTurnDuration = 1;

  explicit ActivityIndicatorView(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);

  ActivityIndicatorViewStyle style() const { return style_; }
  void setStyle(ActivityIndicatorViewStyle style);
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool on);

  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  void didMoveToWindow() override;

 private:
  ActivityIndicatorViewStyle style_;
  bool animating_ = false, hidesWhenStopped_ = true;
};

}  // namespace ui
