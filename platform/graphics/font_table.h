// The one table that maps the font names the system uses onto the free fonts installed with it.
#pragma once

#include <pango/pango.h>

#include <span>
#include <string_view>

namespace gfx {

struct FontFace {
  const char* name;        // as the system names it, e.g. "Helvetica-Bold"
  const char* familyName;  // the family it is listed under, e.g. "Helvetica"
  const char* installed;   // the installed family drawn instead, e.g. "Liberation Sans"
  PangoWeight weight;
  PangoStyle style;
  PangoStretch stretch;
};

// Every face, family by family, each family's faces in order; families in alphabetical order.
std::span<const FontFace> fontFaces();
// The face of that name, or null.
const FontFace* findFontFace(std::string_view name);

}  // namespace gfx
