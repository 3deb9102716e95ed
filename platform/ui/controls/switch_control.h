// An on/off switch: a tap flips it, a drag moves the knob and it settles on the side it is nearer to.
// Value changes are sent when the finger lifts and the state changed.
#pragma once

#include "platform/ui/controls/control.h"

namespace ui {

class Switch : public Control {
 public:
  static constexpr double kWidth = 79;
  static constexpr double kHeight = 27;

  // The switch always takes its standard size; the frame's origin is kept.
  explicit Switch(const gfx::Rect& frame = {});
  ~Switch() override;

  bool isOn() const { return on_; }
  void setOn(bool on, bool animated = false);
  const gfx::Color& onTintColor() const { return onTint_; }
  void setOnTintColor(const gfx::Color& color);

  // How far the knob is to the right: 0 off, 1 on.
  double knobPosition() const { return position_; }

  bool beginTracking(const Touch& touch, const Event& event) override;
  bool continueTracking(const Touch& touch, const Event& event) override;
  void endTracking(const Touch* touch, const Event* event) override;
  void cancelTracking(const Event* event) override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  void slideTo(double position, bool animated);

  bool on_ = false;
  double position_ = 0;
  gfx::Color onTint_;
  double startX_ = 0, startPosition_ = 0;
  bool moved_ = false;
  uint64_t timer_ = 0;
};

}  // namespace ui
