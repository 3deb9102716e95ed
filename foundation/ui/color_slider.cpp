/*
 * Draws a brightness track that shades from black to a stored full-brightness colour, with a knob
 * whose position along the track is the value. The picker multiplies the two to get its colour.
 * The picker also passes touches in: touchBegan decides whether the slider claims a touch,
 * touchMoved follows it while claimed, and touchEnded releases it. The delegate hears of each knob
 * move.
 */
#include "foundation/ui/color_slider.h"

#include <algorithm>

#include "foundation/ui/color_wheel.h"
#include "foundation/ui/image_helpers.h"
#include "platform/graphics/context.h"

namespace quilt {

ColorSlider::ColorSlider(const gfx::Rect& frame) : ui::View(frame) {
  setBackgroundColor(gfx::Color::white());
  setUserInteractionEnabled(true);
  // The track is inset 2 points. The touch area is widened by the margin on the left and right
  // only, not vertically.
  pickRect_ = bounds().insetBy(2, 2);
  pickRectWithMargin_ = {pickRect_.origin.x - kTouchMargin, pickRect_.origin.y,
                         pickRect_.size.width + 2 * kTouchMargin, pickRect_.size.height};
  picker_ = std::make_shared<ui::ImageView>(loadImage("colorpicker_pick.png"));
  picker_->setUserInteractionEnabled(false);
  // The knob starts at the right end, so the value starts at 1.
  picker_->setCenter({pickRect_.maxX(), bounds().size.height / 2});
}

std::shared_ptr<ColorSlider> ColorSlider::initWithFrame(const gfx::Rect& frame) {
  auto slider = std::make_shared<ColorSlider>(frame);
  slider->addSubview(slider->picker_);
  return slider;
}

// A track of zero or negative width gives 0. For a 243-wide frame the track runs from x 2 over 239
// points, so a knob at 121.5 gives 0.5.
double ColorSlider::value() const {
  if (pickRect_.size.width <= 0) return 0;
  return (picker_->center().x - pickRect_.origin.x) / pickRect_.size.width;
}

void ColorSlider::setValue(double value) {
  picker_->setCenter({pickRect_.origin.x + value * pickRect_.size.width, picker_->center().y});
}

gfx::Color ColorSlider::color() const {
  const double v = value();
  return {color_.r * v, color_.g * v, color_.b * v, color_.a};
}

// For example, (0.5, 0.25, 0) has value 0.5, hue 30 and saturation 1, so the full-brightness
// colour becomes (1, 0.5, 0). At full brightness the colour is stored as given.
void ColorSlider::setColor(const gfx::Color& color) {
  const Hsv hsv = rgbToHsv(color.r, color.g, color.b);
  setValue(hsv.value);
  color_ = hsv.value < 1 ? hsvToRgb(hsv.hue, hsv.saturation).withAlpha(color.a) : color;
  setNeedsDisplay();
}

void ColorSlider::setColorWithNoSliderChange(const gfx::Color& color) {
  color_ = color;
  setNeedsDisplay();
}

// A touch in the margin claims the slider, but the knob moves only when the touch is inside the
// track itself.
bool ColorSlider::touchBegan(const ui::Touch& touch) {
  const gfx::Point p = touch.locationInView(this);
  if (!pickRectWithMargin_.contains(p)) return false;
  touching_ = true;
  if (pickRect_.contains(p)) followTouch(touch);
  return true;
}

bool ColorSlider::touchMoved(const ui::Touch& touch) {
  if (!touching_) return false;
  followTouch(touch);
  return true;
}

void ColorSlider::touchEnded() {
  touching_ = false;
}

// The delegate is not called when the clamped x equals the knob's current x.
void ColorSlider::followTouch(const ui::Touch& touch) {
  const double x = std::clamp(touch.locationInView(this).x, pickRect_.minX(), pickRect_.maxX());
  if (x == picker_->center().x) return;
  picker_->setCenter({x, picker_->center().y});
  if (auto delegate = delegate_.lock()) delegate->colorSliderValueChanged(*this, value());
}

void ColorSlider::draw(gfx::Context& context, const gfx::Rect&) {
  context.save();
  context.clipToRect(pickRect_);
  const double middle = bounds().size.height / 2;
  // The gradient runs from the full colour at the right end to black at the left, with its alpha
  // forced to 1.
  const gfx::Gradient gradient{{{0, color_.withAlpha(1)}, {1, gfx::Color::black()}}};
  context.drawLinearGradient(gradient, {pickRect_.maxX(), middle}, {pickRect_.minX(), middle}, true, true);
  context.restore();
}

}  // namespace quilt
