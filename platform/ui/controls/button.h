// A push button: per-state title, colours, images and stretchable background images, laid out inside
// the content insets with the image before the title.
//
// Looks are looked up for the exact state first (highlighted, disabled, selected or a combination), then
// for the normal state. Without a highlighted image the normal one is darkened while pressed, and without
// a disabled one it is faded, unless switched off. The RoundedRect type draws the application's own
// rounded button when no background image is set.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/text.h"
#include "platform/ui/controls/control.h"

namespace ui {

enum class ButtonType { Custom, RoundedRect };
enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Button : public Control {
 public:
  explicit Button(ButtonType type = ButtonType::Custom, const gfx::Rect& frame = {});
  static std::shared_ptr<Button> create(ButtonType type, const gfx::Rect& frame = {}) {
    return std::make_shared<Button>(type, frame);
  }

  ButtonType buttonType() const { return type_; }

  void setTitle(const std::string& title, unsigned state = ControlStateNormal);
  void setTitleColor(const gfx::Color& color, unsigned state = ControlStateNormal);
  void setTitleShadowColor(const gfx::Color& color, unsigned state = ControlStateNormal);
  void setImage(gfx::ImagePtr image, unsigned state = ControlStateNormal);
  // The background is drawn over the whole bounds, stretched between the caps.
  void setBackgroundImage(gfx::ImagePtr image, unsigned state = ControlStateNormal,
                          gfx::EdgeInsets caps = {});

  std::string titleForState(unsigned state) const;
  gfx::Color titleColorForState(unsigned state) const;
  std::optional<gfx::Color> titleShadowColorForState(unsigned state) const;
  gfx::ImagePtr imageForState(unsigned state) const;
  gfx::ImagePtr backgroundImageForState(unsigned state) const;

  // What the current state shows.
  std::string currentTitle() const { return titleForState(state()); }
  gfx::ImagePtr currentImage() const { return imageForState(state()); }

  const gfx::FontPtr& font() const { return font_; }
  void setFont(gfx::FontPtr font);
  gfx::Size titleShadowOffset() const { return titleShadowOffset_; }
  void setTitleShadowOffset(gfx::Size offset);
  gfx::LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(gfx::LineBreakMode mode);

  const gfx::EdgeInsets& contentEdgeInsets() const { return contentInsets_; }
  void setContentEdgeInsets(const gfx::EdgeInsets& insets);
  const gfx::EdgeInsets& titleEdgeInsets() const { return titleInsets_; }
  void setTitleEdgeInsets(const gfx::EdgeInsets& insets);
  const gfx::EdgeInsets& imageEdgeInsets() const { return imageInsets_; }
  void setImageEdgeInsets(const gfx::EdgeInsets& insets);
  ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
  void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
  ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
  void setContentVerticalAlignment(ContentVerticalAlignment alignment);

  bool adjustsImageWhenHighlighted() const { return adjustsWhenHighlighted_; }
  void setAdjustsImageWhenHighlighted(bool on);
  bool adjustsImageWhenDisabled() const { return adjustsWhenDisabled_; }
  void setAdjustsImageWhenDisabled(bool on);
  bool showsTouchWhenHighlighted() const { return showsTouch_; }
  void setShowsTouchWhenHighlighted(bool on);

  // Where the title and image go within the bounds for the current state.
  gfx::Rect titleRect() const;
  gfx::Rect imageRect() const;
  // The size that fits the current title and image with the insets.
  gfx::Size sizeThatFits() const;
  void sizeToFit();

  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  struct Look {
    std::optional<std::string> title;
    std::optional<gfx::Color> titleColor;
    std::optional<gfx::Color> shadowColor;
    gfx::ImagePtr image;
    gfx::ImagePtr background;
    gfx::EdgeInsets backgroundCaps;
  };
  // The look of the state that has the part, else the normal state's, else null.
  const Look* lookFor(unsigned state, bool (*has)(const Look&)) const;
  void layoutContent(gfx::Rect& imageRect, gfx::Rect& titleRect) const;

  ButtonType type_;
  std::map<unsigned, Look> looks_;
  gfx::FontPtr font_;
  gfx::Size titleShadowOffset_{0, 0};
  gfx::LineBreakMode lineBreakMode_ = gfx::LineBreakMode::MiddleTruncation;
  gfx::EdgeInsets contentInsets_, titleInsets_, imageInsets_;
  ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
  ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::Center;
  bool adjustsWhenHighlighted_ = true, adjustsWhenDisabled_ = true, showsTouch_ = false;
};

}  // namespace ui
