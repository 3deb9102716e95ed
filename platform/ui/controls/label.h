// Read-only text: font, colour, alignment, a number of lines (0: as many as fit), how lines break, and
// optional shrinking of a single line down to a minimum font size so that it fits the width. Text is
// centred vertically in the bounds. Labels have a white background and take no touches unless told otherwise.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/font.h"
#include "platform/graphics/text.h"
#include "platform/ui/view.h"

namespace ui {

class Label : public View {
 public:
  explicit Label(const gfx::Rect& frame = {});

  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  const gfx::FontPtr& font() const { return font_; }
  void setFont(gfx::FontPtr font);
  const gfx::Color& textColor() const { return textColor_; }
  void setTextColor(const gfx::Color& color);
  const gfx::Color& highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(const gfx::Color& color);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  gfx::TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(gfx::TextAlignment alignment);
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines);
  gfx::LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(gfx::LineBreakMode mode);
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool on);
  double minimumFontSize() const { return minimumFontSize_; }
  void setMinimumFontSize(double size);
  // No colour: no shadow.
  const gfx::Color& shadowColor() const { return textShadowColor_; }
  void setShadowColor(const gfx::Color& color);
  gfx::Size shadowOffset() const { return textShadowOffset_; }
  void setShadowOffset(gfx::Size offset);

  // The font the text is drawn with now: the label's, or a smaller one when shrinking to fit.
  gfx::FontPtr fittedFont() const;
  // Where the text lands in the bounds.
  gfx::Rect textRect() const;
  // The size the text needs within the width (a single-line label: unlimited width).
  gfx::Size sizeThatFits(gfx::Size size) const;
  void sizeToFit();

  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  gfx::Size measure(const gfx::Font& font, double width) const;

  std::string text_;
  gfx::FontPtr font_;
  gfx::Color textColor_ = gfx::Color::black();
  gfx::Color highlightedTextColor_ = gfx::Color::white();
  bool highlighted_ = false, enabled_ = true;
  gfx::TextAlignment alignment_ = gfx::TextAlignment::Left;
  int numberOfLines_ = 1;
  gfx::LineBreakMode lineBreakMode_ = gfx::LineBreakMode::TailTruncation;
  bool adjustsFontSize_ = false;
  double minimumFontSize_ = 0;
  gfx::Color textShadowColor_ = gfx::Color::clear();
  gfx::Size textShadowOffset_{0, -1};
};

}  // namespace ui
