#include "foundation/ui/art_caption.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/font.h"

namespace quilt {

namespace {

// Of the caption's own line height, above and below it.
constexpr double kTallLineRoom = 0.25;

}  // namespace

std::shared_ptr<ui::Label> makeArtCaption(const std::string& text, const ArtCaptionStyle& style, double left,
                                          double baselineY, double width) {
  const gfx::FontPtr font = gfx::Font::named(style.fontName, style.fontSize);
  // The label centres its line in its height: a frame one line high puts the baseline an ascender down.
  // Room is added above and below alike, so that the line stays where it is: for a shadow, and for the
  // taller lines of the fonts that draw Chinese, Japanese, Korean and Thai.
  const double shadowRoom = style.shadowColor.a > 0 ? std::abs(style.shadowOffset.height) : 0;
  // Whole points, so that the line lands on the same pixels as in a frame one line high.
  const double room = std::max(shadowRoom, std::ceil(font->lineHeight() * kTallLineRoom));
  auto label = std::make_shared<ui::Label>(
      gfx::Rect(left, baselineY - font->ascender() - room, width, font->lineHeight() + 2 * room));
  label->setBackgroundColor(gfx::Color::clear());
  label->setFont(font);
  label->setTextColor(style.color);
  label->setTextAlignment(style.alignment);
  label->setNumberOfLines(1);
  label->setAdjustsFontSizeToFitWidth(true);
  label->setMinimumFontSize(style.minimumFontSize);
  label->setShadowColor(style.shadowColor);
  label->setShadowOffset(style.shadowOffset);
  label->setText(text);
  return label;
}

void addArtCaption(ui::Control& button, const std::shared_ptr<ui::Label>& caption, double pressedDrop) {
  button.addSubview(caption);
  const gfx::Rect rest = caption->frame();
  // Every touch event comes after the button has taken its new pressed state.
  std::weak_ptr<ui::Label> weak = caption;
  button.addAction(ui::ControlEventAllTouchEvents,
                   [weak, rest, pressedDrop](ui::Control& sender, const ui::Event*) {
                     if (auto label = weak.lock())
                       label->setFrame(rest.offsetBy(0, sender.isHighlighted() ? pressedDrop : 0));
                   });
}

}  // namespace quilt
