// Fonts made smaller so that a text shows whole in the place a screen gives it: no word split between lines,
// no line left out. The screens were laid out for their English words; a translation is often longer.
#pragma once

#include <string>

#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"
#include "platform/ui/controls/label.h"

namespace quilt {

// Whether the text, wrapped at its words to the box's width, takes at most `maxLines` lines (0: any number)
// and no more than the box's height, and splits no word.
bool textFitsBox(const std::string& text, const gfx::Font& font, gfx::Size box, int maxLines);

// The largest of `font` and its smaller sizes (half a point at a time, down to `minimumSize`) at which the
// text, wrapped at its words to the box's width, takes at most `maxLines` lines and no more than the box's
// height and splits no word; the smallest size when none does.
gfx::FontPtr fontFittingBox(const std::string& text, const gfx::FontPtr& font, gfx::Size box, int maxLines,
                            double minimumSize);

// A label's font fitted as above to its own text, bounds and number of lines (0: as many as its height
// holds).
void fitLabelFont(ui::Label& label, double minimumSize);

// The label set to show its text on as many lines as it takes within `maxWidth`, broken where the text
// layout breaks lines (between words, also in a language written without spaces), and sized to them: as
// wide as its widest line and as tall as all its lines, so that none is left out. Its origin stays.
void wrapLabelToWidth(ui::Label& label, double maxWidth);

}  // namespace quilt
