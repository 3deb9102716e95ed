// Building and configuring buttons, labels and image views the same way everywhere.
//
// Buttons are custom-type buttons. Setters act on the normal state unless they name states; those that
// set all four use the order normal, highlighted, selected, disabled. Images named here come from the
// bundle (loadImage); a missing image leaves the button without one. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"

namespace quilt {

using ButtonPtr = std::shared_ptr<ui::Button>;
using OptionalName = std::optional<std::string>;

ButtonPtr buttonWithTag(int tag);
ButtonPtr buttonWithFrame(const gfx::Rect& frame);
ButtonPtr buttonWithTagFrame(int tag, const gfx::Rect& frame);
// Called right after a button is built from a bundle image name, so one place can adjust such buttons by
// their image; it answers the button as it is.
ButtonPtr buttonImageNameHook(ButtonPtr button, const std::string& imageName);

// The normal title; with a font name the title font becomes that font at that size.
void setButtonTitle(ui::Button& button, const std::string& title, const OptionalName& fontName,
                    double fontSize);
// Makes the action the control's only touch-up-inside action of this target (any key identifying the
// owner, usually its address); actions of other targets stay.
void setButtonAction(ui::Control& control, const void* target, ui::ControlAction action);
void setButtonTitleColor(ui::Button& button, const gfx::Color& color);
void setButtonImage(ui::Button& button, gfx::ImagePtr image);
void setButtonBackgroundImage(ui::Button& button, gfx::ImagePtr image);
void setButtonImageNamed(ui::Button& button, const std::string& imageName);
void setButtonBackgroundImageNamed(ui::Button& button, const std::string& imageName);
// The normal background stretched between caps: leftCapWidth columns on the left and topCapHeight rows on
// the top keep their size, as do the mirror caps on the right and bottom; one middle column and row
// stretch. A cap of 0 stretches the whole image along that axis.
void setButtonStretchBackgroundNamed(ui::Button& button, const std::string& imageName, int leftCapWidth,
                                     int topCapHeight);
gfx::EdgeInsets stretchCaps(gfx::Size imageSize, int leftCapWidth, int topCapHeight);
void clearButtonImages(ui::Button& button);
void setButtonStateImagesNamed(ui::Button& button, const OptionalName& normal,
                               const OptionalName& highlighted, const OptionalName& selected,
                               const OptionalName& disabled);
void setButtonStateTitleColors(ui::Button& button, const gfx::Color& normal, const gfx::Color& highlighted,
                               const gfx::Color& selected, const gfx::Color& disabled);
// The title shadow offset, and the shadow colour for all four states.
void setButtonTitleShadow(ui::Button& button, const gfx::Color& color, double offsetWidth,
                          double offsetHeight);
void setButtonTitleInsets(ui::Button& button, int top, int left, int bottom, int right);
void setButtonImageInsets(ui::Button& button, int top, int left, int bottom, int right);

// A label of unlimited lines; the text colour only when given; the background given, or clear.
std::shared_ptr<ui::Label> makeLabel(const gfx::Rect& frame, const std::string& text, gfx::FontPtr font,
                                     gfx::TextAlignment alignment, const std::optional<gfx::Color>& textColor,
                                     const std::optional<gfx::Color>& backgroundColor);
// Sets text and alignment; the font only when a font name is given; the colour only when given.
void configureLabel(ui::Label& label, const std::string& text, const OptionalName& fontName, double fontSize,
                    gfx::TextAlignment alignment, const std::optional<gfx::Color>& textColor);

// An image view of the bundle image, sized by it (zero size when the image is missing).
std::shared_ptr<ui::ImageView> imageViewNamed(const std::string& imageName);
std::shared_ptr<ui::ImageView> imageViewNamedInFrame(const std::string& imageName, const gfx::Rect& frame);

void setLayerShadow(ui::View& view, const gfx::Color& color, double offsetWidth, double offsetHeight,
                    double opacity, double radius);

}  // namespace quilt

#include "platform/ui/controls/activity_indicator_view.h"

namespace quilt {

// An indicator of the style, hidden when stopped, its size times the scale (unless exactly 1), centred in
// the container's size (the container's origin is not used) with flexible margins.
std::shared_ptr<ui::ActivityIndicatorView> makeActivityIndicator(const gfx::Rect& container,
                                                                 ui::ActivityIndicatorViewStyle style,
                                                                 double scale);

}  // namespace quilt
