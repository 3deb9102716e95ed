/*
 * Builds the editor's colour tables by value, fresh on each call. The nineteen background colours
 * are listed first, the common colours are copied from the start of that list, and the ten item
 * presets give a body, edge and text colour plus whether the edge shows.
 */
#include "editor/editor_colors.h"

#include <algorithm>

namespace quilt {

namespace {

gfx::Color rgb(int red, int green, int blue) {
  return gfx::Color::fromRGB255(red, green, blue);
}

}  // namespace

EditorColors EditorColors::initColors() {
  EditorColors colors;
  colors.bgColors = {rgb(0, 0, 0),       rgb(255, 255, 255), rgb(242, 242, 242), rgb(80, 80, 80),
                     rgb(255, 0, 0),     rgb(201, 216, 117), rgb(255, 240, 118), rgb(102, 204, 255),
                     rgb(255, 107, 166), rgb(148, 144, 237), rgb(85, 127, 183),  rgb(70, 105, 152),
                     rgb(121, 133, 150), rgb(94, 94, 94),    rgb(218, 218, 218), rgb(146, 146, 146),
                     rgb(90, 135, 123),  rgb(223, 217, 242), rgb(212, 225, 238)};
  // The common colours are the first kCommonCount entries of bgColors, so reordering or editing
  // the start of that list also changes the frame and cell palettes.
  std::copy_n(colors.bgColors.begin(), kCommonCount, colors.commonColors.begin());
  const gfx::Color white = rgb(255, 255, 255), black = rgb(0, 0, 0);
  // Each preset reads body, edge, text, edgeVisible; only the first two hide their edge.
  colors.presets = {{
      {white, white, black, false},
      {black, black, white, false},
      {white, black, black, true},
      {black, white, white, true},
      {rgb(152, 152, 152), white, white, true},
      {rgb(102, 204, 51), white, white, true},
      {rgb(255, 102, 0), white, white, true},
      {rgb(255, 0, 0), black, black, true},
      {rgb(102, 0, 255), rgb(255, 255, 0), rgb(255, 255, 0), true},
      {rgb(102, 0, 255), rgb(255, 0, 0), rgb(255, 0, 0), true},
  }};
  return colors;
}

}  // namespace quilt
