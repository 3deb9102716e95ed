#include "foundation/ui/art_caption.h"

#include <cmath>

#include "platform/graphics/font.h"

namespace quilt {

std::shared_ptr<ui::Label> makeArtCaption(const std::string& text, const ArtCaptionStyle& style, double left,
                                          double baselineY, double width) {
  const gfx::FontPtr font = gfx::Font::named(style.fontName, style.fontSize);
  // The label centres its line in its height: a frame one line high puts the baseline an ascender down.
  auto label =
      std::make_shared<ui::Label>(gfx::Rect(left, baselineY - font->ascender(), width, font->lineHeight()));
  label->setBackgroundColor(gfx::Color::clear());
  label->setFont(font);
  label->setTextColor(style.color);
  label->setTextAlignment(style.alignment);
  label->setNumberOfLines(1);
  label->setAdjustsFontSizeToFitWidth(true);
  label->setMinimumFontSize(style.minimumFontSize);
  label->setText(text);
  return label;
}

void makeRoomForTallerScripts(ui::Label& caption) {
  const double room = std::ceil(caption.font()->size() * 0.3);
  caption.setFrame(caption.frame().insetBy(0, -room));
}

}  // namespace quilt
