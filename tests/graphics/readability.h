// Reading a capture's text as a person would: the contrast between a text box's glyphs and what lies
// around them, and boxes cut off or run into one another.
//
// Contrast follows the web content accessibility guidelines: relative luminance of the sRGB colours and
// (lighter + 0.05) / (darker + 0.05). The background of a box is the median luminance of a ring of
// pixels just outside its ink; the text's is that of the glyphs' fully covered pixels: the pixels
// furthest from the background on the side of the colour the text was drawn in (a fiftieth of the box,
// at least one pixel), so that antialiased edges and a stray dot of a photograph do not decide; outlined
// text counts the side, fill or outline, that stands out more.
// Transparent pixels count as lying on black, as the uncovered screen is.
#pragma once

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color_contrast.h"
#include "tests/graphics/text_sidecar.h"

namespace readability {

// Text of at least 24 points, or 18.5 bold (the guidelines' 18 and 14 typographic points, a point of
// this screen standing for a CSS pixel), needs 3:1; smaller text 4.5:1.
double requiredContrast(const text_sidecar::Box& box);

struct Contrast {
  double background = 0, text = 0, ratio = 1;
};
// Null when the box has no pixels inside the image.
std::optional<Contrast> measure(cairo_surface_t* image, const text_sidecar::Box& box);

// What is wrong with the boxes of one capture, one sentence per fault; `ignored(box)` leaves a box out.
struct Finding {
  const text_sidecar::Box* box;
  std::string fault;
};
std::vector<Finding> check(cairo_surface_t* image, const text_sidecar::Sidecar& sidecar);

}  // namespace readability
