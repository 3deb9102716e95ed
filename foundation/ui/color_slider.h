// The brightness slider under the colour wheel: a track shading from black on the left to the chosen
// colour at full brightness on the right, with a knob. The colour picker owns its touches and hands
// them on (touchBegan, touchMoved, touchEnded); a touch may start up to 30 points beside the track.
// Main thread only.
#pragma once

#include <memory>

#include "platform/ui/controls/image_view.h"
#include "platform/ui/touch.h"
#include "platform/ui/view.h"

namespace quilt {

class ColorSlider;

class ColorSliderDelegate {
 public:
  virtual ~ColorSliderDelegate() = default;
  virtual void colorSliderValueChanged(ColorSlider& slider, double value) = 0;
};

class ColorSlider : public ui::View {
 public:
  static constexpr double kTouchMargin = 30;

  // White, the knob at the right end, the full-brightness colour white.
  static std::shared_ptr<ColorSlider> initWithFrame(const gfx::Rect& frame);
  explicit ColorSlider(const gfx::Rect& frame);  // use initWithFrame

  void setDelegate(const std::shared_ptr<ColorSliderDelegate>& delegate) { delegate_ = delegate; }

  // The knob's place along the track, 0 (left) to 1.
  double value() const;
  void setValue(double value);
  // The full-brightness colour times the value (alpha kept).
  gfx::Color color() const;
  // The value becomes the colour's brightness; the full-brightness colour is its hue and saturation at
  // full brightness (the colour itself when it is at full brightness). The colour's alpha is kept.
  void setColor(const gfx::Color& color);
  // Only the full-brightness colour changes; the knob stays.
  void setColorWithNoSliderChange(const gfx::Color& color);
  const gfx::Color& fullColor() const { return color_; }

  // From the colour picker: answers whether the slider takes (or keeps) the touch.
  bool touchBegan(const ui::Touch& touch);
  bool touchMoved(const ui::Touch& touch);
  void touchEnded();
  bool tracking() const { return touching_; }

  const gfx::Rect& pickRect() const { return pickRect_; }
  const std::shared_ptr<ui::ImageView>& knob() const { return picker_; }
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  // Moves the knob to the touch's x (clamped to the track); tells the delegate when it moved.
  void followTouch(const ui::Touch& touch);

  std::weak_ptr<ColorSliderDelegate> delegate_;
  std::shared_ptr<ui::ImageView> picker_;
  gfx::Rect pickRect_;
  gfx::Rect pickRectWithMargin_;
  gfx::Color color_ = gfx::Color::white();
  bool touching_ = false;
};

}  // namespace quilt
