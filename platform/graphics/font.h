// Fonts by the names the system uses, drawn with the free fonts installed with it (see font_table.h).
//
// A Font is immutable and shared; any thread may use it. Sizes are in points.
#pragma once

#include <pango/pango.h>

#include <memory>
#include <string>
#include <vector>

namespace gfx {

// The standard sizes of the system's own controls.
inline constexpr double kLabelFontSize = 17;
inline constexpr double kButtonFontSize = 18;
inline constexpr double kSystemFontSize = 14;
inline constexpr double kSmallSystemFontSize = 12;

class Font;
using FontPtr = std::shared_ptr<const Font>;

class Font {
 public:
  // Sizes are held between these (a size that is not a number gives the smallest): far larger sizes
  // fail in the font rasteriser, whose failed fonts are never released.
  static constexpr double kMinimumFontSize = 0.5;
  static constexpr double kMaximumFontSize = 1000;

  // The font of that name; an unknown name gives the system font at that size and is logged (once per
  // name). The size is held to the range above.
  static FontPtr named(const std::string& name, double size);
  static bool isKnownName(const std::string& name);
  static FontPtr systemFont(double size);
  static FontPtr boldSystemFont(double size);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  double size() const { return size_; }
  FontPtr withSize(double size) const { return named(name_, size); }

  // Distances in points: above and below the baseline, and from one line's top to the next's.
  double ascender() const { return ascender_; }
  double descender() const { return descender_; }
  double lineHeight() const { return lineHeight_; }

  // The description pango lays text out with (owned by the font).
  const PangoFontDescription* description() const { return description_; }

 private:
  Font(std::string name, double size, PangoFontDescription* description);
  std::string name_;
  double size_;
  PangoFontDescription* description_;
  double ascender_ = 0, descender_ = 0, lineHeight_ = 0;
};

// Every font name, family by family (as the font picker lists them).
std::vector<std::string> allFontNames();
// The family names, in the same order.
std::vector<std::string> allFontFamilyNames();

}  // namespace gfx
