/*
 * Builds custom-type buttons, labels, image views and activity indicators, and sets their titles,
 * images, colours, insets and shadows in one consistent way. Every button comes from makeButton.
 * The per-state setters walk kFourStates, so the normal, highlighted, selected and disabled states
 * are written in that order. Named images go through loadImage, so a name with no bundle image
 * sets a null image rather than failing.
 */
#include "foundation/ui/control_factories.h"

#include <utility>

#include "foundation/ui/image_helpers.h"
#include "platform/graphics/image_ops.h"

namespace quilt {

namespace {

// The four-state setters below index their parameter lists against this order, so reordering it
// would hand their arguments to other states.
constexpr unsigned kFourStates[4] = {ui::ControlStateNormal, ui::ControlStateHighlighted,
                                     ui::ControlStateSelected, ui::ControlStateDisabled};

// This is the only place buttons are created in this file, which keeps the custom type everywhere;
// buttonWithTag passes a default rectangle and leaves the frame to be set later.
ButtonPtr makeButton(const gfx::Rect& frame) {
  return ui::Button::create(ui::ButtonType::Custom, frame);
}

}  // namespace

ButtonPtr buttonWithTag(int tag) {
  auto button = makeButton({});
  button->setTag(tag);
  return button;
}

ButtonPtr buttonWithFrame(const gfx::Rect& frame) {
  return makeButton(frame);
}

ButtonPtr buttonWithTagFrame(int tag, const gfx::Rect& frame) {
  auto button = makeButton(frame);
  button->setTag(tag);
  return button;
}

// The image name is ignored and the same button comes back unchanged.
ButtonPtr buttonImageNameHook(ButtonPtr button, const std::string& /*imageName*/) {
  return button;
}

void setButtonTitle(ui::Button& button, const std::string& title, const OptionalName& fontName,
                    double fontSize) {
  button.setTitle(title);
  // Without a font name the current title font stays and fontSize is ignored.
  if (fontName) button.setFont(gfx::Font::named(*fontName, fontSize));
}

void setButtonAction(ui::Control& control, const void* target, ui::ControlAction action) {
  // This target's touch-up-inside actions are removed first, so calling again replaces the action
  // instead of adding a second one, and a tap fires it once.
  control.removeActions(target, ui::ControlEventTouchUpInside);
  control.addAction(ui::ControlEventTouchUpInside, std::move(action), target);
}

void setButtonTitleColor(ui::Button& button, const gfx::Color& color) {
  button.setTitleColor(color);
}
void setButtonImage(ui::Button& button, gfx::ImagePtr image) {
  button.setImage(std::move(image));
}
void setButtonBackgroundImage(ui::Button& button, gfx::ImagePtr image) {
  button.setBackgroundImage(std::move(image));
}
void setButtonImageNamed(ui::Button& button, const std::string& imageName) {
  button.setImage(loadImage(imageName));
}
void setButtonBackgroundImageNamed(ui::Button& button, const std::string& imageName) {
  button.setBackgroundImage(loadImage(imageName));
}

gfx::EdgeInsets stretchCaps(gfx::Size imageSize, int leftCapWidth, int topCapHeight) {
  return gfx::stretchableCapInsets(imageSize, leftCapWidth, topCapHeight);
}

void setButtonStretchBackgroundNamed(ui::Button& button, const std::string& imageName, int leftCapWidth,
                                     int topCapHeight) {
  gfx::ImagePtr image = loadImage(imageName);
  // A missing image gets empty insets, so the normal background is cleared to null.
  const gfx::EdgeInsets caps =
      image ? stretchCaps(image->size(), leftCapWidth, topCapHeight) : gfx::EdgeInsets{};
  button.setBackgroundImage(std::move(image), ui::ControlStateNormal, caps);
}

void clearButtonImages(ui::Button& button) {
  // Only the foreground image of each state is cleared; background images stay.
  for (unsigned state : kFourStates) button.setImage(nullptr, state);
}

void setButtonStateImagesNamed(ui::Button& button, const OptionalName& normal,
                               const OptionalName& highlighted, const OptionalName& selected,
                               const OptionalName& disabled) {
  const OptionalName* names[4] = {&normal, &highlighted, &selected, &disabled};
  // A state with no name, or with a name that finds no bundle image, gets a null image, so this
  // call also clears those states.
  for (int i = 0; i < 4; ++i) button.setImage(*names[i] ? loadImage(**names[i]) : nullptr, kFourStates[i]);
}

void setButtonStateTitleColors(ui::Button& button, const gfx::Color& normal, const gfx::Color& highlighted,
                               const gfx::Color& selected, const gfx::Color& disabled) {
  const gfx::Color* colors[4] = {&normal, &highlighted, &selected, &disabled};
  for (int i = 0; i < 4; ++i) button.setTitleColor(*colors[i], kFourStates[i]);
}

void setButtonTitleShadow(ui::Button& button, const gfx::Color& color, double offsetWidth,
                          double offsetHeight) {
  button.setTitleShadowOffset({offsetWidth, offsetHeight});
  for (unsigned state : kFourStates) button.setTitleShadowColor(color, state);
}

void setButtonTitleInsets(ui::Button& button, int top, int left, int bottom, int right) {
  button.setTitleEdgeInsets({double(top), double(left), double(bottom), double(right)});
}

void setButtonImageInsets(ui::Button& button, int top, int left, int bottom, int right) {
  button.setImageEdgeInsets({double(top), double(left), double(bottom), double(right)});
}

std::shared_ptr<ui::Label> makeLabel(const gfx::Rect& frame, const std::string& text, gfx::FontPtr font,
                                     gfx::TextAlignment alignment, const std::optional<gfx::Color>& textColor,
                                     const std::optional<gfx::Color>& backgroundColor) {
  auto label = std::make_shared<ui::Label>(frame);
  // Zero lines lets the text wrap onto as many lines as it needs.
  label->setNumberOfLines(0);
  label->setText(text);
  label->setTextAlignment(alignment);
  if (font) label->setFont(std::move(font));
  if (textColor) label->setTextColor(*textColor);
  // Without a colour the background becomes clear, replacing the label's default background.
  label->setBackgroundColor(backgroundColor.value_or(gfx::Color::clear()));
  return label;
}

void configureLabel(ui::Label& label, const std::string& text, const OptionalName& fontName, double fontSize,
                    gfx::TextAlignment alignment, const std::optional<gfx::Color>& textColor) {
  // Unlike makeLabel, this leaves the background and the number of lines untouched.
  label.setText(text);
  label.setTextAlignment(alignment);
  if (fontName) label.setFont(gfx::Font::named(*fontName, fontSize));
  if (textColor) label.setTextColor(*textColor);
}

std::shared_ptr<ui::ImageView> imageViewNamed(const std::string& imageName) {
  return std::make_shared<ui::ImageView>(loadImage(imageName));
}

std::shared_ptr<ui::ImageView> imageViewNamedInFrame(const std::string& imageName, const gfx::Rect& frame) {
  auto view = imageViewNamed(imageName);
  // The given frame replaces the image-derived one, so the view may differ in size from its image.
  view->setFrame(frame);
  return view;
}

void setLayerShadow(ui::View& view, const gfx::Color& color, double offsetWidth, double offsetHeight,
                    double opacity, double radius) {
  view.setShadowColor(color);
  view.setShadowOffset({offsetWidth, offsetHeight});
  view.setShadowOpacity(opacity);
  view.setShadowRadius(radius);
}

}  // namespace quilt

namespace quilt {

std::shared_ptr<ui::ActivityIndicatorView> makeActivityIndicator(const gfx::Rect& container,
                                                                 ui::ActivityIndicatorViewStyle style,
                                                                 double scale) {
  auto indicator = std::make_shared<ui::ActivityIndicatorView>(style);
  indicator->setHidesWhenStopped(true);
  gfx::Size size = indicator->frame().size;
  // For example, a 20x20 indicator at scale 1.5 becomes 30x30.
  if (scale != 1) size = {size.width * scale, size.height * scale};
  // Each difference truncated to a whole number before the whole-number halving.
  const long long dx = static_cast<long long>(container.size.width - size.width);
  const long long dy = static_cast<long long>(container.size.height - size.height);
  // Take a container 100 wide and an indicator 36.5 wide: dx is 63 (63.5 truncated), and x is 63 /
  // 2 = 31. A wider indicator gives a negative dx, and -3 / 2 is -1 because integer division
  // truncates towards zero.
  indicator->setFrame(
      gfx::Rect(static_cast<double>(dx / 2), static_cast<double>(dy / 2), size.width, size.height));
  // Flexible margins on all four sides keep the indicator centred as the container resizes.
  indicator->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin | ui::FlexibleTopMargin |
                                 ui::FlexibleBottomMargin);
  return indicator;
}

}  // namespace quilt
