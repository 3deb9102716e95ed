#include "platform/ui/controls/label.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/ui/controls/control_art.h"

namespace ui {

Label::Label(const gfx::Rect& frame) : View(frame), font_(gfx::Font::systemFont(gfx::kLabelFontSize)) {
  // Labels are opaque white unless given another background, as screens laid out for them expect.
  setBackgroundColor(gfx::Color::white());
  setUserInteractionEnabled(false);
  setContentMode(ContentMode::Redraw);
}

void Label::setText(const std::string& text) {
  if (text_ == text) return;
  text_ = text;
  setNeedsDisplay();
}
void Label::setFont(gfx::FontPtr font) {
  if (!font) return;
  font_ = std::move(font);
  setNeedsDisplay();
}
void Label::setTextColor(const gfx::Color& color) {
  textColor_ = color;
  setNeedsDisplay();
}
void Label::setHighlightedTextColor(const gfx::Color& color) {
  highlightedTextColor_ = color;
  setNeedsDisplay();
}
void Label::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  setNeedsDisplay();
}
void Label::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  setNeedsDisplay();
}
void Label::setTextAlignment(gfx::TextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}
void Label::setNumberOfLines(int lines) {
  numberOfLines_ = std::max(0, lines);
  setNeedsDisplay();
}
void Label::setLineBreakMode(gfx::LineBreakMode mode) {
  lineBreakMode_ = mode;
  setNeedsDisplay();
}
void Label::setAdjustsFontSizeToFitWidth(bool on) {
  adjustsFontSize_ = on;
  setNeedsDisplay();
}
void Label::setMinimumFontSize(double size) {
  minimumFontSize_ = std::max(0.0, size);
  setNeedsDisplay();
}
void Label::setShadowColor(const gfx::Color& color) {
  textShadowColor_ = color;
  setNeedsDisplay();
}
void Label::setShadowOffset(gfx::Size offset) {
  textShadowOffset_ = offset;
  setNeedsDisplay();
}

gfx::Size Label::measure(const gfx::Font& font, double width) const {
  if (text_.empty()) return {};
  if (numberOfLines_ == 1) return gfx::textSize(text_, font);
  constexpr double kNoLimit = 1e6;
  if (numberOfLines_ == 0) return gfx::textSize(text_, font, {width, kNoLimit}, lineBreakMode_);
  // The label's lines as they are drawn, however tall: a script the font lacks comes from a face with
  // taller lines, so the limit is a count of lines, not of the font's line heights.
  const gfx::WrappedText wrapped = gfx::wrapText(text_, font, width, lineBreakMode_);
  if (static_cast<int>(wrapped.lines.size()) <= numberOfLines_) return wrapped.size;
  // The text up to the end of the last line shown, with the line breaks it holds.
  size_t end = 0;
  for (int line = 0; line < numberOfLines_; ++line) {
    if (line > 0 && end < text_.size() && text_[end] == '\n') ++end;
    end += wrapped.lines[line].size();
  }
  return gfx::textSize(text_.substr(0, end), font, {width, kNoLimit}, gfx::LineBreakMode::WordWrap);
}

gfx::FontPtr Label::fittedFont() const {
  if (!adjustsFontSize_ || numberOfLines_ != 1 || text_.empty()) return font_;
  return gfx::fontFittingWidth(text_, font_, bounds().width(), minimumFontSize_);
}

gfx::Rect Label::textRect() const {
  const gfx::Rect b = bounds();
  const gfx::FontPtr font = fittedFont();
  gfx::Size size = measure(*font, b.width());
  size.width = std::min(size.width, b.width());
  size.height = std::min(std::ceil(size.height), b.height());
  // A slanted face leans its last glyph past its advance: a right-aligned line keeps that lean inside the
  // label, where a clip would cut it.
  const std::string& name = font->name();
  const bool slanted = name.find("Italic") != std::string::npos || name.find("Oblique") != std::string::npos;
  const double lean = slanted && alignment_ == gfx::TextAlignment::Right ? std::ceil(font->size() * 0.15) : 0;
  return gfx::Rect(b.minX(), std::round(b.midY() - size.height / 2), b.width() - lean, size.height);
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
  const gfx::Size s = measure(*font_, numberOfLines_ == 1 ? 1e6 : size.width);
  return {std::ceil(s.width), std::ceil(s.height)};
}

void Label::sizeToFit() {
  const gfx::Rect f = frame();
  setFrame(gfx::Rect(f.origin, sizeThatFits({f.width(), 1e6})));
}

void Label::draw(gfx::Context& context, const gfx::Rect&) {
  if (text_.empty()) return;
  const gfx::FontPtr font = fittedFont();
  const gfx::Rect r = textRect();
  // A single line never wraps: it is cut to the width by the line break mode.
  const gfx::LineBreakMode mode = numberOfLines_ == 1 && (lineBreakMode_ == gfx::LineBreakMode::WordWrap ||
                                                          lineBreakMode_ == gfx::LineBreakMode::CharacterWrap)
                                      ? gfx::LineBreakMode::Clip
                                      : lineBreakMode_;
  context.save();
  if (!enabled_) context.setAlpha(art::kDisabledAlpha);
  if (textShadowColor_.a > 0) {
    gfx::TextPaint shadow{textShadowColor_};
    gfx::drawText(context, text_, r.offsetBy(textShadowOffset_.width, textShadowOffset_.height), *font, mode,
                  alignment_, shadow);
  }
  gfx::TextPaint paint{highlighted_ ? highlightedTextColor_ : textColor_};
  gfx::drawText(context, text_, r, *font, mode, alignment_, paint);
  context.restore();
}

}  // namespace ui
