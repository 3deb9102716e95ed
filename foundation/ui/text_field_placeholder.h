// A text field whose placeholder is drawn in a colour of the owner's choice.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/controls/text_field.h"

namespace quilt {

class UTTextField : public ui::TextField {
 public:
  using ui::TextField::TextField;
  const std::optional<gfx::Color>& placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(std::optional<gfx::Color> color);
  // Kept here rather than in the field, which would draw it in its own grey.
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& placeholder);
  // The placeholder in the rect with the field's font: in placeholderColor, or the field's usual grey.
  void drawPlaceholderInRect(gfx::Context& context, const gfx::Rect& rect) override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  std::optional<gfx::Color> placeholderColor_;
  std::string placeholder_;
};

}  // namespace quilt
