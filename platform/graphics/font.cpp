/*
 * Builds fonts by name for text drawing: named() resolves a name to an installed face, falling
 * back to the system font, clamps the size and wraps a Pango font description in a Font. The
 * constructor measures a sample line once to fix the font's line height, ascender and descender.
 * The name lists come from fontFaces().
 */
#include "platform/graphics/font.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

#include "platform/core/log.h"
#include "platform/graphics/font_table.h"
#include "platform/graphics/text_layout.h"

namespace gfx {

namespace {

constexpr const char* kSystemFontName = "Helvetica";
constexpr const char* kBoldSystemFontName = "Helvetica-Bold";

// The mutex and set are shared by every caller, so each unknown name is logged once per process,
// whichever thread asks first.
void logUnknownNameOnce(const std::string& name) {
  static std::mutex mutex;
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> lock(mutex);
  if (reported.insert(name).second)
    core::log("font \"%s\" is not installed; using the system font instead", name.c_str());
}

}  // namespace

FontPtr Font::named(const std::string& name, double size) {
  const FontFace* face = findFontFace(name);
  if (!face) {
    logUnknownNameOnce(name);
    face = findFontFace(kSystemFontName);
  }
  // A NaN size becomes the minimum; anything else, infinities included, is clamped into the
  // allowed range.
  size = std::isnan(size) ? kMinimumFontSize : std::clamp(size, kMinimumFontSize, kMaximumFontSize);
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, face->installed);
  pango_font_description_set_weight(description, face->weight);
  pango_font_description_set_style(description, face->style);
  pango_font_description_set_stretch(description, face->stretch);
  // Absolute size is in Pango units, so a 12-point font is set as 12 * PANGO_SCALE.
  pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
  return FontPtr(new Font(face->name, size, description));
}

bool Font::isKnownName(const std::string& name) {
  return findFontFace(name) != nullptr;
}

FontPtr Font::systemFont(double size) {
  return named(kSystemFontName, size);
}
FontPtr Font::boldSystemFont(double size) {
  return named(kBoldSystemFontName, size);
}

Font::Font(std::string name, double size, PangoFontDescription* description)
    : name_(std::move(name)), size_(size), description_(description) {
  PangoLayout* layout = text_layout::newLayout();
  pango_layout_set_font_description(layout, description_);
  pango_layout_set_text(layout, "Ag", -1);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  lineHeight_ = pango_units_to_double(logical.height);
  // The baseline is measured from the top of the logical rect of "Ag", so the descender is
  // whatever height lies below it.
  ascender_ = pango_units_to_double(pango_layout_get_baseline(layout));
  descender_ = lineHeight_ - ascender_;
  g_object_unref(layout);
}

Font::~Font() {
  pango_font_description_free(description_);
}

std::vector<std::string> allFontNames() {
  std::vector<std::string> names;
  for (const FontFace& face : fontFaces()) names.emplace_back(face.name);
  return names;
}

std::vector<std::string> allFontFamilyNames() {
  std::vector<std::string> families;
  for (const FontFace& face : fontFaces())
    if (families.empty() || families.back() != face.familyName) families.emplace_back(face.familyName);
  return families;
}

}  // namespace gfx
