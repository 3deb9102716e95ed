// Measuring and drawing text with pango: single lines, and wrapped, aligned text in a rect.
//
// Line breaking and alignment follow the system's conventions; text in Chinese, Japanese or Korean is
// shaped with the glyph forms of the language chosen with setTextLanguage.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/context.h"
#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"

namespace gfx {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// How lines end in a rect. The truncating modes wrap words and shorten the last line that fits with
// an ellipsis at its start, middle or end; Clip wraps words and leaves out the lines that do not fit.
enum class LineBreakMode { WordWrap, CharacterWrap, Clip, HeadTruncation, TailTruncation, MiddleTruncation };

enum class TextDrawingMode { Fill, Stroke, FillStroke };

// Colours and mode of drawn text.
struct TextPaint {
  Color fill = Color::black();
  Color stroke = Color::black();
  TextDrawingMode mode = TextDrawingMode::Fill;
  double strokeWidth = 1;
};

// The language whose glyph forms CJK text takes, process-wide: "ja", "ko", "zh-Hans" or "zh-Hant";
// any other value (such as "en" or "") leaves the choice to the system's locale.
void setTextLanguage(const std::string& language);
// The language tag text is shaped with for a setting ("zh-Hans" -> "zh-cn"); empty for none.
std::string textLanguageTag(const std::string& language);

// Size of the text on one line (line breaks in the text still start new lines). Empty text measures 0 x 0.
Size textSize(const std::string& text, const Font& font);
// Size of the text wrapped to constraint.width, counting only the lines that fit in constraint.height
// (always at least one).
Size textSize(const std::string& text, const Font& font, Size constraint, LineBreakMode mode);
// The font, made half a point smaller at a time until the text fits the width on one line or the size
// reaches `minimumSize` (at least 1).
FontPtr fontFittingWidth(const std::string& text, const FontPtr& font, double width, double minimumSize);

// How many of the text's glyphs no installed font can draw in this font's place (each would show as a
// box with the character's code); 0 when every character has a real glyph.
int unknownGlyphCount(const std::string& text, const Font& font);

// Text wrapped to a width without a line limit: its lines in order (each as it stands in the text, with
// its trailing spaces but without the line break that ends it; none for empty text), the size they
// take, and whether a line break falls inside a word (a word wider than the width is split between
// characters, without a hyphen; CharacterWrap splits words wherever a line fills up).
struct WrappedText {
  std::vector<std::string> lines;
  Size size;
  bool breaksWords = false;
};
WrappedText wrapText(const std::string& text, const Font& font, double width, LineBreakMode mode);

// Text is laid out in points whatever it is drawn into: at any scale it breaks into the lines measured
// above and its glyphs stand at the same points.
//
// Draws one line with its top left at point; returns its size.
Size drawText(Context& context, const std::string& text, Point point, const Font& font,
              const TextPaint& paint);
// Draws the text wrapped and aligned in rect, from its top, the lines that fit; returns the size used.
Size drawText(Context& context, const std::string& text, const Rect& rect, const Font& font,
              LineBreakMode mode, TextAlignment alignment, const TextPaint& paint);

}  // namespace gfx
