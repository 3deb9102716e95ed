// A caption laid over a piece of art where the art tools would letter it, so that one picture serves every
// language: the art is drawn without its words and the caption holds them in the language of the run.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/color.h"
#include "platform/graphics/text.h"
#include "platform/ui/controls/label.h"

namespace quilt {

struct ArtCaptionStyle {
  const char* fontName;
  double fontSize;
  gfx::Color color;
  gfx::TextAlignment alignment;
  // A longer text than the width holds shrinks down to this size, then is cut.
  double minimumFontSize;
};

// A one-line caption whose text stands on `baselineY` (as an SVG text's y) within [left, left + width],
// aligned by the style; clear, taking no touches.
std::shared_ptr<ui::Label> makeArtCaption(const std::string& text, const ArtCaptionStyle& style, double left,
                                          double baselineY, double width);

// Gives the caption room above and below its line, its centre kept: the glyphs of scripts its face lacks
// (Chinese, Japanese, Korean, Thai) come from a fallback face that stands taller than the line and would
// be cut at the caption's edges.
void makeRoomForTallerScripts(ui::Label& caption);

}  // namespace quilt
