// Where drawn text lands on a surface, so that captures of the screen can be checked for text a person
// cannot read: too little contrast with what lies behind it, or glyphs cut off by a clip.
//
// While marking is switched on (the headless host does it for tests), every line drawText draws is
// noted as a TextMark in the collector of the surface it is drawn into. An image made from a collected
// surface keeps its marks, and drawing that image into another collected surface moves them along, so the
// screen's marks include the text of every view's cached backing image. An opaque view drawn over text
// hides it, and the compositor takes the hidden marks out again.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace gfx {

struct TextMark {
  Rect ink;  // the glyphs' ink in pixels of the surface, the part inside the clip
  // Part of the ink fell outside the clip or the surface, or the text's next lines were left out.
  bool cut = false;
  double size = 0;  // font size in points
  bool bold = false;
  bool outlined = false;  // filled and stroked: the outline keeps the glyphs apart from any background
  Color color;            // the fill the text was drawn with (the stroke when it is only stroked)
  std::string text;       // the line as drawn (with its ellipsis when shortened)
};
using TextMarks = std::vector<TextMark>;
using TextMarksPtr = std::shared_ptr<const TextMarks>;

// Process-wide; off by default, since noting costs a measurement of every drawn line.
void setTextMarking(bool on);
bool textMarking();

// Collecting the marks of text drawn into one surface, on the thread that draws into it. Does nothing
// while marking is off.
void startTextMarks(cairo_surface_t* surface);
// The marks collected so far for the surface (null when it is not collected).
TextMarksPtr textMarksSoFar(cairo_surface_t* surface);
// Stops collecting for the surface; its marks so far are answered.
TextMarksPtr finishTextMarks(cairo_surface_t* surface);

// Images keep the marks of the text drawn into them; an image without marks answers null.
class Image;
void attachTextMarks(const Image& image, TextMarksPtr marks);
TextMarksPtr textMarksOf(const Image& image);
void forgetTextMarks(const Image* image);  // when the image goes

// Notes a line whose ink covers `ink` in cr's user space. `linesLeftOut`: the text goes on past this line
// in lines that were not drawn (the place given to it too short for them), lost as if cut off by a clip.
void noteTextLine(cairo_t* cr, const Rect& ink, double size, bool bold, bool outlined, const Color& color,
                  std::string text, bool linesLeftOut = false);
// Notes the marks an image carries (in its pixels) where the image is drawn, filling `rect` of cr's user
// space.
void noteImageText(cairo_t* cr, const TextMarksPtr& marks, int pixelWidth, int pixelHeight, const Rect& rect);
// Takes out the marks that lie wholly inside `rect` of cr's user space: something opaque was drawn over
// them.
void hideTextUnder(cairo_t* cr, const Rect& rect);

}  // namespace gfx
