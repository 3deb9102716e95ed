// The self-timer's countdown dial over the multi-shot bar: a dark disc whose red pointer sweeps once round
// per interval (TimerPreceedView, turned by a rotation) under the number of pictures left in the run.
#pragma once

#include <memory>

#include "platform/ui/controls/label.h"
#include "platform/ui/view.h"

namespace quilt {

// The turning part of the dial: the disc and its pointer.
class TimerPreceedView : public ui::View {
 public:
  explicit TimerPreceedView(const gfx::Rect& frame);
  void draw(gfx::Context& context, const gfx::Rect& rect) override;
};

class TimerCounterView : public ui::View {
 public:
  // The key of the dial's rotation.
  static constexpr const char* kRotationKey = "360";

  static std::shared_ptr<TimerCounterView> initWithFrame(const gfx::Rect& frame);
  explicit TimerCounterView(const gfx::Rect& frame);

  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  // The number shown ("%d").
  void updateCount(int count);
  // One turn of the pointer over the interval (seconds).
  void startProceedWithInterval(double interval);
  void stopProceed();

  const std::shared_ptr<TimerPreceedView>& proceedView() const { return proceedView_; }
  const std::shared_ptr<ui::Label>& label() const { return label_; }

 private:
  void build();

  std::shared_ptr<TimerPreceedView> proceedView_;
  std::shared_ptr<ui::Label> label_;
};

}  // namespace quilt
