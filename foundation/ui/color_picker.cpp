/*
 * Draws and drives the colour picker panel. The chosen colour lives in the brightness slider: the
 * slider keeps a full-brightness colour and a value, and color() multiplies them. Touches go first
 * to the slider, then to the hue and saturation wheel, then to the black and white buttons, then
 * to the recent swatches. Every path that changes the colour also refreshes the hex text and
 * redraws. The constructor only lays out the rects and builds images. initWithFrameTitle must
 * follow it to add the subviews and wire the delegates, which need the shared pointer. The hex
 * button opens an R:G:B sheet that sets the colour live; Cancel puts back the colour saved on
 * opening.
 */
#include "foundation/ui/color_picker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "foundation/app_settings.h"
#include "foundation/device_checks.h"
#include "foundation/localized_text.h"
#include "foundation/ui/color_wheel.h"
#include "foundation/ui/colors.h"
#include "foundation/ui/image_helpers.h"
#include "foundation/ui/panel_support.h"
#include "platform/graphics/font.h"
#include "platform/graphics/pixel_formats.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"

namespace quilt {

namespace {

// One row per byte value, so a row index is the channel byte itself (0 to 255).
constexpr double kRgbRowHeight = 26;
constexpr int kRgbRows = 256;

// Clamps to 0..1, then scales and truncates: 0.5 gives 127 (127.5 cut down) and 1.0 gives 255.
int byteOf(double component) {
  return static_cast<int>(std::clamp(component, 0.0, 1.0) * 255);
}

// Decides what counts as a duplicate in saveCustomColors, using the colour type's own == with no
// tolerance.
bool sameColour(const gfx::Color& a, const gfx::Color& b) {
  return a == b;
}

// Fills the circle by adding an ellipse in its bounding square.
void fillEllipse(gfx::Context& context, gfx::Point centre, double radius) {
  gfx::Path circle;
  circle.addEllipseInRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
  context.fillPath(circle);
}

}  // namespace

ColorPicker::ColorPicker(const gfx::Rect& frame, const std::string& title) : ui::View(frame) {
  // On the tall phone everything moves down by 44 points; w is only used to centre the wheel
  // horizontally.
  const double a = isTallPhone() ? 44 : 0;
  const double w = bounds().size.width;
  currentRect_ = {71, a + 58, 178, 32};
  bwRect_ = {gfx::Rect{35, a + 58, 34, 32}, gfx::Rect{250, a + 58, 34, 32}};
  // Swatches sit 36 points apart and are 34 wide: slot 0 starts at x 35 and slot 6 at 251, ending
  // at 285.
  for (int k = 0; k < kCustomColorCount; ++k)
    customRect_[static_cast<size_t>(k)] = {35.0 + 36 * k, a + 92, 34, 32};
  // With a 320-point width the wheel's left edge is (320 - 230) / 2 = 45.
  wheelRect_ = {(w - kWheelSize) / 2, a + 180, kWheelSize, kWheelSize};
  frameRect_ = {33, a + 56, 254, 70};
  wheelCenter_ = {wheelRect_.midX(), wheelRect_.midY()};

  bgImage_ = loadImage(kPanelBackgroundImage);
  frameImage_ = loadImage("colorpicker_section.png");

  data_ = makeWheelPixels(kWheelSize, kWheelSize);
  // The drawing image is premultiplied; the straight buffer is kept beside it.
  gfx::PixelBuffer premultiplied{gfx::PixelFormat::PremultipliedRGBA, kWheelSize, kWheelSize, data_};
  // Each colour byte is scaled by alpha / 255 in int arithmetic. Inside the wheel alpha is 255, so
  // nothing changes; only the fading rim pixels darken. For example, 255 at alpha 128 becomes 255
  // * 128 / 255 = 128.
  for (size_t i = 0; i < premultiplied.bytes.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      premultiplied.bytes[i + c] =
          static_cast<uint8_t>(premultiplied.bytes[i + c] * premultiplied.bytes[i + 3] / 255);
  wheelImage_ = gfx::imageFromPixels(premultiplied);

  hexButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, gfx::Rect{33, a + 127, 254, 30});
  hexButton_->setBackgroundColor(colorWhite255(32));
  hexButton_->setFont(gfx::Font::systemFont(20));
  hexButton_->setTitleColor(gfx::Color::white());

  // The knob ignores touches so they reach this view's handlers. It starts at the wheel's centre
  // (saturation 0), which matches the slider's starting white.
  picker_ = std::make_shared<ui::ImageView>(loadImage("colorpicker_pick.png"));
  picker_->setUserInteractionEnabled(false);
  picker_->setCenter(wheelCenter_);

  lightSlider_ = ColorSlider::initWithFrame({38, a + 438, 243, 26});
  title_ = title;
}

// Subviews and delegates are wired here rather than in the constructor because they need the
// picker's shared pointer. The closures capture weak pointers so the bar and the hex button do not
// keep the picker alive.
std::shared_ptr<ColorPicker> ColorPicker::initWithFrameTitle(const gfx::Rect& frame,
                                                             const std::string& title) {
  auto picker = std::make_shared<ColorPicker>(frame, title);
  picker->addSubview(picker->hexButton_);
  picker->addSubview(picker->picker_);
  picker->addSubview(picker->lightSlider_);
  std::weak_ptr<ColorPicker> weakPicker = picker;
  // The first callback is the bar's Cancel and the second its Done.
  picker->addSubview(makePanelBar(
      title,
      [weakPicker] {
        if (auto self = weakPicker.lock()) self->cancelClicked();
      },
      [weakPicker] {
        if (auto self = weakPicker.lock()) self->doneClicked();
      }));
  picker->lightSlider_->setDelegate(picker);
  std::weak_ptr<ColorPicker> weak = picker;
  picker->hexButton_->addAction(ui::ControlEventTouchUpInside, [weak](ui::Control&, const ui::Event*) {
    if (auto self = weak.lock()) self->hexClicked();
  });
  // The recent swatches are loaded, and the hex text is set from the starting colour, before the
  // panel is shown.
  picker->loadCustomColors();
  picker->updateHex(picker->color());
  return picker;
}

// The knob's angle is the hue and its distance from the centre is saturation times the radius. The
// sine is subtracted because y grows downward while hue runs counter-clockwise. For example, hue
// 90 at full saturation puts the knob 115 points straight above the centre.
void ColorPicker::setColor(const std::optional<gfx::Color>& color) {
  if (!color) return;
  const Hsv hsv = rgbToHsv(color->r, color->g, color->b);
  const double angle = hsv.hue * std::numbers::pi / 180;
  picker_->setCenter({wheelCenter_.x + std::cos(angle) * hsv.saturation * kWheelRadius,
                      wheelCenter_.y - std::sin(angle) * hsv.saturation * kWheelRadius});
  // The slider takes the colour's brightness as its value and its hue and saturation as its
  // full-brightness colour.
  lightSlider_->setColor(*color);
  updateHex(*color);
  setNeedsDisplay();
}

void ColorPicker::updateHex(const gfx::Color& color) {
  // Eight bytes hold '#', six hex digits and the terminator; for example, (1, 0.5, 0) gives
  // "#FF7F00".
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", byteOf(color.r), byteOf(color.g), byteOf(color.b));
  hex_ = text;
  hexButton_->setTitle(hex_);
}

const std::string& ColorPicker::hexText() const {
  return hex_;
}

// Reading stops at the first empty slot, so the list is always contiguous from slot 0 and a gap
// hides any later slots.
void ColorPicker::loadCustomColors() {
  customColors_.clear();
  for (int slot = 0; slot < kCustomColorCount; ++slot) {
    const auto colour = loadCustomColor(slot);
    if (!colour) break;
    customColors_.push_back(*colour);
  }
}

// A colour already present leaves the list and its order unchanged. Otherwise every slot from 0 is
// rewritten after the insert. For example, with seven stored, each old colour moves down one slot
// and the old slot-6 colour is lost.
void ColorPicker::saveCustomColors() {
  const gfx::Color chosen = color();
  for (const gfx::Color& colour : customColors_)
    if (sameColour(colour, chosen)) return;
  customColors_.insert(customColors_.begin(), chosen);
  // Only the seven newest are kept: no slot beyond them is written.
  if (customColors_.size() > kCustomColorCount) customColors_.resize(kCustomColorCount);
  for (size_t slot = 0; slot < customColors_.size(); ++slot)
    saveCustomColor(static_cast<int>(slot), customColors_[slot]);
}

// The recent colours are saved before the delegate is told, so they are saved even when no
// delegate is left.
void ColorPicker::doneClicked() {
  saveCustomColors();
  if (auto delegate = delegate_.lock()) delegate->colorPickerDoneWithColorObject(*this, color(), object_);
}

// Cancel saves nothing to the recent colours.
void ColorPicker::cancelClicked() {
  if (auto delegate = delegate_.lock()) delegate->colorPickerCancelWithObject(*this, object_);
}

// The radius used is half the wheel rect's width (115). With a margin of 30, points up to 145
// points from the centre count.
bool ColorPicker::isInColourWheelWithMargin(gfx::Point point, double margin) const {
  const double dx = point.x - wheelCenter_.x, dy = point.y - wheelCenter_.y;
  const double reach = margin + wheelRect_.size.width / 2;
  return dx * dx + dy * dy <= reach * reach;
}

// The point is moved into the wheel's own coordinates. Alpha is forced to 1 so the rim's fade
// never reaches the chosen colour. Only the full-brightness colour changes, so the slider's
// brightness is kept.
void ColorPicker::takeWheelColorAt(gfx::Point point) {
  const auto colour =
      colorAtWheelPoint(static_cast<int>(wheelRect_.size.width), static_cast<int>(wheelRect_.size.height),
                        point.x - wheelRect_.origin.x, point.y - wheelRect_.origin.y);
  if (!colour) return;
  lightSlider_->setColorWithNoSliderChange(colour->withAlpha(1));
  updateHex(color());
  setNeedsDisplay();
}

// Draws the background pattern, a black disc, the wheel, its white ring, the section frame, the
// current swatch and then the recent swatches.
void ColorPicker::draw(gfx::Context& context, const gfx::Rect&) {
  if (bgImage_) {
    context.setFillPattern(bgImage_, {0, 0});
    context.fillRect(bounds());
    context.setFillColor(gfx::Color::black());
  }
  context.setFillColor(gfx::Color::black());
  fillEllipse(context, wheelCenter_, kWheelRadius);
  if (wheelImage_) {
    context.save();
    // The wheel is drawn over the black disc with alpha equal to the slider's value, so at value
    // 0.5 every hue shows at about half brightness, matching what the slider would give.
    context.setAlpha(lightSlider_->value());
    context.drawImage(wheelImage_, wheelRect_);
    context.restore();
  }
  gfx::Path ring;
  ring.addEllipseInRect(
      {wheelCenter_.x - kWheelRadius, wheelCenter_.y - kWheelRadius, 2 * kWheelRadius, 2 * kWheelRadius});
  context.setStrokeColor(gfx::Color::white());
  context.setLineWidth(4);
  context.strokePath(ring);
  // The frame image is drawn at its own size from the frame rect's origin, not stretched to the
  // rect.
  if (frameImage_) context.drawImage(frameImage_, {frameRect_.origin, frameImage_->size()});
  context.setFillColor(color());
  context.fillRect(currentRect_);
  for (size_t k = 0; k < customColors_.size() && k < customRect_.size(); ++k) {
    context.setFillColor(customColors_[k]);
    context.fillRect(customRect_[k]);
  }
}

// Only the first touch is looked at. The slider is asked first; if it takes the touch, the hex
// text and drawing follow its new value.
void ColorPicker::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
  if (touches.empty()) return;
  const ui::Touch& touch = *touches.front();
  if (lightSlider_->touchBegan(touch)) {
    updateHex(color());
    setNeedsDisplay();
    return;
  }
  const gfx::Point p = touch.locationInView(this);
  // A touch in the 30-point margin outside the wheel starts wheel tracking without moving the
  // knob; the knob follows once the touch moves.
  if (isInColourWheelWithMargin(p, kWheelTouchMargin)) {
    if (isInColourWheelWithMargin(p, 0)) {
      picker_->setCenter(p);
      takeWheelColorAt(p);
    }
    touching_ = true;
    return;
  }
  // Index 0 is the left (black) button and 1 the right (white). Each sets full-brightness white
  // and a value of 0 or 1, and puts the knob back at the centre.
  for (size_t k = 0; k < bwRect_.size(); ++k) {
    if (!bwRect_[k].contains(p)) continue;
    picker_->setCenter(wheelCenter_);
    lightSlider_->setColorWithNoSliderChange(gfx::Color::white());
    lightSlider_->setValue(k == 0 ? 0 : 1.0);
    updateHex(color());
    setNeedsDisplay();
    return;
  }
  // A tap on a swatch goes through setColor, so the knob, slider and hex text all follow the
  // stored colour.
  for (size_t k = 0; k < customColors_.size() && k < customRect_.size(); ++k) {
    if (!customRect_[k].contains(p)) continue;
    setColor(customColors_[k]);
    return;
  }
  ui::View::touchesBegan(touches, event);
}

// A slider drag keeps priority. A move is passed up to the base view only when neither the slider
// nor the wheel started tracking.
void ColorPicker::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
  if (touches.empty()) return;
  const ui::Touch& touch = *touches.front();
  if (lightSlider_->touchMoved(touch)) {
    updateHex(color());
    setNeedsDisplay();
    return;
  }
  if (!touching_) {
    ui::View::touchesMoved(touches, event);
    return;
  }
  gfx::Point p = touch.locationInView(this);
  if (!isInColourWheelWithMargin(p, 0)) {
    // Onto the rim along the line from the centre.
    const double angle = std::atan2(p.y - wheelCenter_.y, p.x - wheelCenter_.x);
    const double distance = wheelRect_.size.width / 2;
    p = {wheelCenter_.x + std::cos(angle) * distance, wheelCenter_.y + std::sin(angle) * distance};
  }
  // A point dragged past the edge has already been pulled onto the rim, so the hue keeps following
  // the drag angle at full saturation.
  picker_->setCenter(p);
  takeWheelColorAt(p);
}

// Ends tracking for both the slider and the wheel, whichever touch ended.
void ColorPicker::touchesEnded(const ui::TouchSet&, const ui::Event&) {
  lightSlider_->touchEnded();
  touching_ = false;
}

// A cancelled touch is handled the same way as an ended one.
void ColorPicker::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
  touchesEnded(touches, event);
}

// Redraws so the wheel's dimming and the current swatch follow the slider. The hex text is updated
// by the touch handlers that drove the slider.
void ColorPicker::colorSliderValueChanged(ColorSlider&, double) {
  setNeedsDisplay();
}

// The colour is backed up first so that the sheet's Cancel can restore it.
void ColorPicker::hexClicked() {
  colorBackup_ = color();
  addKeyWindowDimmingView();
  auto window = ui::Application::shared()->keyWindow();
  if (!window) return;
  const double h = bounds().size.height;
  // The sheet starts just below the picker's height and slides up by its own height. The picker is
  // its delegate through the cast shared pointer.
  rgbSheet_ = PickerAlertView::createWithFrameDelegateTitleWithCancel(
      {0, h, 320, h}, std::static_pointer_cast<ColorPicker>(sharedView()), localizedText("R : G : B"), true);
  const gfx::Color c = color();
  // Each wheel is set to the current colour's byte without animation; the row index equals the
  // byte.
  rgbSheet_->picker()->selectRow(byteOf(c.r), 0, false);
  rgbSheet_->picker()->selectRow(byteOf(c.g), 1, false);
  rgbSheet_->picker()->selectRow(byteOf(c.b), 2, false);
  window->addSubview(rgbSheet_);
  slideViewByOwnHeight(rgbSheet_, true, nullptr);
}

// One component per channel: red, green and blue.
int ColorPicker::numberOfComponentsInPickerView(ui::PickerView&) {
  return 3;
}
int ColorPicker::numberOfRowsInComponent(ui::PickerView&, int) {
  return kRgbRows;
}
double ColorPicker::rowHeightForComponent(ui::PickerView&, int) {
  return kRgbRowHeight;
}

// Two hex digits plus the terminator fit in the four-byte buffer; for example, row 171 gives "AB".
// The mask keeps any row within two digits.
std::optional<std::string> ColorPicker::titleForRow(ui::PickerView&, int row, int) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", row & 0xFF);
  return std::string(text);
}

// All three selected rows are read rather than only the changed one, so the colour always matches
// the sheet. It is applied live through setColor.
void ColorPicker::didSelectRow(ui::PickerView& picker, int, int) {
  setColor(colorRGB255(picker.selectedRowInComponent(0), picker.selectedRowInComponent(1),
                       picker.selectedRowInComponent(2)));
}

// The member is cleared before the slide, so a second call finds nothing to close. The closure
// holds the sheet alive until it has slid out, then removes it and the dimming view.
void ColorPicker::closeRgbSheet() {
  auto sheet = rgbSheet_;
  rgbSheet_.reset();
  if (!sheet) return;
  slideViewByOwnHeight(sheet, false, [sheet] {
    sheet->removeFromSuperview();
    removeKeyWindowDimmingView();
  });
}

// Done keeps the colour that selecting rows already applied.
void ColorPicker::pickerAlertViewDone(PickerAlertView&) {
  closeRgbSheet();
}

// Cancel restores the colour from before the sheet opened, undoing every row selected since.
void ColorPicker::pickerAlertViewCancel(PickerAlertView&) {
  setColor(colorBackup_);
  closeRgbSheet();
}

}  // namespace quilt
