// The text a captured screen shows in one place, as the drawing code noted it (platform/graphics/
// text_marks.h): the lines whose ink lies there, joined, and whether any of them is cut (clipped, or
// followed by lines of its text left out). A test compares it with the text that should show whole, which
// tells a lost line or word from one merely wrapped elsewhere. Header-only so that any test folder can
// include it without build changes.
#pragma once

#include <algorithm>
#include <string>

#include "platform/graphics/image.h"
#include "platform/graphics/text_marks.h"

namespace drawn_text {

struct Drawn {
  std::string text;  // the lines in the order drawn, joined without anything between them
  bool cut = false;
};

// The lines of `capture` whose ink is centred in `area`, in points of the screen.
inline Drawn drawnIn(const gfx::Image& capture, const gfx::Rect& area) {
  Drawn drawn;
  const gfx::TextMarksPtr marks = gfx::textMarksOf(capture);
  if (!marks) return drawn;
  const double scale = capture.scale();  // the marks are in the capture's pixels
  const gfx::Rect pixels{area.minX() * scale, area.minY() * scale, area.width() * scale,
                         area.height() * scale};
  for (const gfx::TextMark& mark : *marks) {
    if (!pixels.contains(mark.ink.center())) continue;
    drawn.text += mark.text;
    drawn.cut = drawn.cut || mark.cut;
  }
  return drawn;
}

// The text without its spaces and line breaks: a line broken at a space or a line break shows neither.
inline std::string withoutBlanks(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }),
             text.end());
  return text;
}

}  // namespace drawn_text
