// A caption laid over a piece of art where the art tools would letter it, so that one picture serves every
// language: the art is drawn without its words and the caption holds them in the language of the run.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/color.h"
#include "platform/graphics/text.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/label.h"

namespace quilt {

struct ArtCaptionStyle {
  const char* fontName;
  double fontSize;
  gfx::Color color;
  gfx::TextAlignment alignment;
  // A longer text than the width holds shrinks down to this size, then is cut.
  double minimumFontSize;
  // The art's shadow under its words, if it had one (clear: none).
  gfx::Color shadowColor = gfx::Color::clear();
  gfx::Size shadowOffset{0, 1};
};

// A one-line caption whose text stands on `baselineY` (as an SVG text's y) within [left, left + width],
// aligned by the style; clear, taking no touches.
std::shared_ptr<ui::Label> makeArtCaption(const std::string& text, const ArtCaptionStyle& style, double left,
                                          double baselineY, double width);

// Lays the caption on a button whose pressed art lowers its picture by `pressedDrop`: the caption goes down
// with it while the button is pressed and back when it is let go.
void addArtCaption(ui::Control& button, const std::shared_ptr<ui::Label>& caption, double pressedDrop);

}  // namespace quilt
