// The full-height panel for choosing one colour: a hue and saturation wheel, the brightness slider under
// it, a swatch of the current colour, black and white buttons, the seven most recently chosen colours
// (kept in the "customColor_%d" settings) and a button showing the colour as hex text that opens an exact
// red, green and blue picker. Its owner slides it in and takes it away; it reports Done or Cancel to its
// delegate. Main thread only.
#pragma once

#include <any>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ui/color_slider.h"
#include "foundation/ui/picker_sheets.h"
#include "platform/graphics/image.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"

namespace quilt {

class ColorPicker;

class ColorPickerDelegate {
 public:
  virtual ~ColorPickerDelegate() = default;
  virtual void colorPickerCancelWithObject(ColorPicker& picker, const std::any& object) = 0;
  virtual void colorPickerDoneWithColorObject(ColorPicker& picker, const gfx::Color& color,
                                              const std::any& object) = 0;
};

class ColorPicker : public ui::View, public ColorSliderDelegate, public PickerAlertViewDelegate {
 public:
  static constexpr int kCustomColorCount = 7;
  static constexpr int kWheelSize = 230;
  static constexpr double kWheelRadius = 115;
  static constexpr double kWheelTouchMargin = 30;

  static std::shared_ptr<ColorPicker> initWithFrameTitle(const gfx::Rect& frame, const std::string& title);
  ColorPicker(const gfx::Rect& frame, const std::string& title);  // use initWithFrameTitle

  void setDelegate(const std::shared_ptr<ColorPickerDelegate>& delegate) { delegate_ = delegate; }
  const std::any& object() const { return object_; }
  void setObject(std::any object) { object_ = std::move(object); }

  // Places the knob and the slider for the colour and shows its hex text; nothing does nothing.
  void setColor(const std::optional<gfx::Color>& color);
  gfx::Color color() const { return lightSlider_->color(); }
  void updateHex(const gfx::Color& color);
  const std::string& hexText() const;

  void loadCustomColors();
  // The chosen colour goes to the front of the recent colours unless it is one of them already.
  void saveCustomColors();
  const std::vector<gfx::Color>& customColors() const { return customColors_; }

  void doneClicked();
  void cancelClicked();
  // Opens the R:G:B sheet on the key window.
  void hexClicked();
  bool isInColourWheelWithMargin(gfx::Point point, double margin) const;

  // The layout (A = 44 on the tall phone).
  const gfx::Rect& wheelRect() const { return wheelRect_; }
  gfx::Point wheelCenter() const { return wheelCenter_; }
  const gfx::Rect& currentRect() const { return currentRect_; }
  const std::array<gfx::Rect, 2>& bwRect() const { return bwRect_; }
  const std::array<gfx::Rect, kCustomColorCount>& customRect() const { return customRect_; }
  const std::shared_ptr<ColorSlider>& lightSlider() const { return lightSlider_; }
  const std::shared_ptr<ui::ImageView>& wheelKnob() const { return picker_; }
  const std::shared_ptr<ui::Button>& hexButton() const { return hexButton_; }
  const std::shared_ptr<PickerAlertView>& rgbSheet() const { return rgbSheet_; }

  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

  void colorSliderValueChanged(ColorSlider& slider, double value) override;
  // The R:G:B sheet.
  int numberOfComponentsInPickerView(ui::PickerView& picker) override;
  int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
  double rowHeightForComponent(ui::PickerView& picker, int component) override;
  std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;
  void pickerAlertViewDone(PickerAlertView& sheet) override;
  void pickerAlertViewCancel(PickerAlertView& sheet) override;

 private:
  // The wheel's colour at a point of the picker (relative to the wheel's origin) as the slider's
  // full-brightness colour; nothing outside the wheel.
  void takeWheelColorAt(gfx::Point point);
  void closeRgbSheet();

  std::shared_ptr<ColorSlider> lightSlider_;
  gfx::ImagePtr bgImage_;
  std::shared_ptr<ui::Button> hexButton_;
  std::weak_ptr<ColorPickerDelegate> delegate_;
  std::any object_;
  bool touching_ = false;
  gfx::Rect currentRect_;
  std::array<gfx::Rect, 2> bwRect_;
  std::array<gfx::Rect, kCustomColorCount> customRect_;
  gfx::Rect wheelRect_;
  gfx::Rect frameRect_;
  gfx::ImagePtr frameImage_;
  gfx::Point wheelCenter_;
  gfx::ImagePtr wheelImage_;
  std::vector<uint8_t> data_;
  std::shared_ptr<ui::ImageView> picker_;
  std::vector<gfx::Color> customColors_;
  gfx::Color colorBackup_;
  std::shared_ptr<PickerAlertView> rgbSheet_;
  std::string hex_;
  std::string title_;
};

}  // namespace quilt
