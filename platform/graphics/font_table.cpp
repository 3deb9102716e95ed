#include "platform/graphics/font_table.h"

namespace gfx {

namespace {

constexpr PangoWeight kRegular = PANGO_WEIGHT_NORMAL, kBold = PANGO_WEIGHT_BOLD;
constexpr PangoStyle kUpright = PANGO_STYLE_NORMAL, kItalic = PANGO_STYLE_ITALIC,
                     kOblique = PANGO_STYLE_OBLIQUE;
constexpr PangoStretch kNormal = PANGO_STRETCH_NORMAL, kCondensed = PANGO_STRETCH_SEMI_CONDENSED;

// Liberation Sans, Serif and Mono share the metrics of the classic sans, serif and typewriter faces, so
// text laid out for those keeps its line breaks. The wide humanist faces take DejaVu Sans and Serif;
// the condensed ones DejaVu Sans Condensed and Liberation Sans Narrow.
constexpr FontFace kFaces[] = {
    {"ArialMT", "Arial", "Liberation Sans", kRegular, kUpright, kNormal},
    {"Arial-BoldMT", "Arial", "Liberation Sans", kBold, kUpright, kNormal},
    {"Arial-ItalicMT", "Arial", "Liberation Sans", kRegular, kItalic, kNormal},
    {"Arial-BoldItalicMT", "Arial", "Liberation Sans", kBold, kItalic, kNormal},
    {"Courier", "Courier", "Liberation Mono", kRegular, kUpright, kNormal},
    {"Courier-Bold", "Courier", "Liberation Mono", kBold, kUpright, kNormal},
    {"Courier-Oblique", "Courier", "Liberation Mono", kRegular, kOblique, kNormal},
    {"Courier-BoldOblique", "Courier", "Liberation Mono", kBold, kOblique, kNormal},
    {"Georgia", "Georgia", "DejaVu Serif", kRegular, kUpright, kNormal},
    {"Georgia-Bold", "Georgia", "DejaVu Serif", kBold, kUpright, kNormal},
    {"Georgia-Italic", "Georgia", "DejaVu Serif", kRegular, kItalic, kNormal},
    {"Georgia-BoldItalic", "Georgia", "DejaVu Serif", kBold, kItalic, kNormal},
    {"Helvetica", "Helvetica", "Liberation Sans", kRegular, kUpright, kNormal},
    {"Helvetica-Bold", "Helvetica", "Liberation Sans", kBold, kUpright, kNormal},
    {"Helvetica-Oblique", "Helvetica", "Liberation Sans", kRegular, kOblique, kNormal},
    {"Helvetica-BoldOblique", "Helvetica", "Liberation Sans", kBold, kOblique, kNormal},
    {"HelveticaNeue", "Helvetica Neue", "Liberation Sans", kRegular, kUpright, kNormal},
    {"HelveticaNeue-Bold", "Helvetica Neue", "Liberation Sans", kBold, kUpright, kNormal},
    {"HelveticaNeue-Italic", "Helvetica Neue", "Liberation Sans", kRegular, kItalic, kNormal},
    {"HelveticaNeue-BoldItalic", "Helvetica Neue", "Liberation Sans", kBold, kItalic, kNormal},
    {"MarkerFelt-Thin", "Marker Felt", "Liberation Sans Narrow", kRegular, kUpright, kNormal},
    {"MarkerFelt-Wide", "Marker Felt", "Liberation Sans Narrow", kBold, kUpright, kNormal},
    {"TimesNewRomanPSMT", "Times New Roman", "Liberation Serif", kRegular, kUpright, kNormal},
    {"TimesNewRomanPS-BoldMT", "Times New Roman", "Liberation Serif", kBold, kUpright, kNormal},
    {"TimesNewRomanPS-ItalicMT", "Times New Roman", "Liberation Serif", kRegular, kItalic, kNormal},
    {"TimesNewRomanPS-BoldItalicMT", "Times New Roman", "Liberation Serif", kBold, kItalic, kNormal},
    {"TrebuchetMS", "Trebuchet MS", "DejaVu Sans", kRegular, kUpright, kCondensed},
    {"TrebuchetMS-Bold", "Trebuchet MS", "DejaVu Sans", kBold, kUpright, kCondensed},
    {"TrebuchetMS-Italic", "Trebuchet MS", "DejaVu Sans", kRegular, kOblique, kCondensed},
    {"Trebuchet-BoldItalic", "Trebuchet MS", "DejaVu Sans", kBold, kOblique, kCondensed},
    {"Verdana", "Verdana", "DejaVu Sans", kRegular, kUpright, kNormal},
    {"Verdana-Bold", "Verdana", "DejaVu Sans", kBold, kUpright, kNormal},
    {"Verdana-Italic", "Verdana", "DejaVu Sans", kRegular, kOblique, kNormal},
    {"Verdana-BoldItalic", "Verdana", "DejaVu Sans", kBold, kOblique, kNormal},
};

}  // namespace

std::span<const FontFace> fontFaces() {
  return kFaces;
}

const FontFace* findFontFace(std::string_view name) {
  for (const FontFace& face : kFaces)
    if (name == face.name) return &face;
  return nullptr;
}

}  // namespace gfx
