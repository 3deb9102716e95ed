// The text boxes of a stored capture: beside tests/fixtures/<name>.png, <name>.text lists where the
// capture's text lies, as the drawing code noted it (platform/graphics/text_marks.h), one line per
// drawn line of text:
//
//   # scale 2
//   x <tab> y <tab> width <tab> height <tab> size <tab> bold <tab> outlined <tab> cut <tab> #RRGGBBAA <tab>
//   text
//
// The box is the glyphs' ink in the capture's pixels, the part that shows; size is the font size in
// points; bold, outlined (filled and stroked) and cut are 0 or 1; the colour is the fill the text was drawn
// with; tabs and line breaks in the text are written as spaces. A file with only its first line says the
// capture shows no text. Writing and reading are header-only so that any test folder can include them without
// build changes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/text_marks.h"

namespace text_sidecar {

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  double size = 0;
  bool bold = false, outlined = false, cut = false;
  unsigned rgba = 0;
  std::string text;
};

struct Sidecar {
  double scale = 1;
  std::vector<Box> boxes;
};

inline std::filesystem::path pathFor(const std::filesystem::path& png) {
  std::filesystem::path path = png;
  return path.replace_extension(".text");
}

inline unsigned channel(double v) {
  return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// The boxes as they will be written (whole pixels, covering the ink).
inline std::vector<Box> boxesOf(const gfx::TextMarks& marks) {
  std::vector<Box> boxes;
  for (const gfx::TextMark& m : marks) {
    Box b;
    b.x = static_cast<int>(std::floor(m.ink.minX()));
    b.y = static_cast<int>(std::floor(m.ink.minY()));
    b.width = static_cast<int>(std::ceil(m.ink.maxX())) - b.x;
    b.height = static_cast<int>(std::ceil(m.ink.maxY())) - b.y;
    b.size = m.size;
    b.bold = m.bold;
    b.outlined = m.outlined;
    b.cut = m.cut;
    b.rgba =
        channel(m.color.r) << 24 | channel(m.color.g) << 16 | channel(m.color.b) << 8 | channel(m.color.a);
    for (char c : m.text) b.text += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
    boxes.push_back(std::move(b));
  }
  return boxes;
}

inline bool write(const std::filesystem::path& path, double scale, const gfx::TextMarks& marks) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "# scale " << scale << "\n";
  for (const Box& b : boxesOf(marks)) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "#%08X", b.rgba);
    out << b.x << '\t' << b.y << '\t' << b.width << '\t' << b.height << '\t' << b.size << '\t' << b.bold
        << '\t' << b.outlined << '\t' << b.cut << '\t' << colour << '\t' << b.text << '\n';
  }
  return static_cast<bool>(out);
}

// Null when the file is missing or any line is malformed.
inline std::optional<Sidecar> read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Sidecar sidecar;
  std::string line;
  if (!std::getline(in, line) || std::sscanf(line.c_str(), "# scale %lf", &sidecar.scale) != 1 ||
      !(sidecar.scale > 0 && sidecar.scale <= 8))
    return std::nullopt;
  while (std::getline(in, line)) {
    Box b;
    int bold = 0, outlined = 0, cut = 0, consumed = 0;
    if (std::sscanf(line.c_str(), "%d\t%d\t%d\t%d\t%lf\t%d\t%d\t%d\t#%8x\t%n", &b.x, &b.y, &b.width,
                    &b.height, &b.size, &bold, &outlined, &cut, &b.rgba, &consumed) != 9 ||
        consumed == 0 || b.width < 0 || b.height < 0 || !(b.size > 0))
      return std::nullopt;
    b.bold = bold != 0;
    b.outlined = outlined != 0;
    b.cut = cut != 0;
    b.text = line.substr(static_cast<size_t>(consumed));
    sidecar.boxes.push_back(std::move(b));
  }
  return sidecar;
}

}  // namespace text_sidecar
