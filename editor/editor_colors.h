// The editor's colour tables: the background colours, the ten common colours of the frame and cell
// colour palettes, and the ten item colour presets of the balloon and sticker colour palettes.
#pragma once

#include <array>

#include "platform/graphics/color.h"

namespace quilt {

// One preset of the item colour palettes: body, edge and text colour and whether the edge shows.
struct ItemColorPreset {
  gfx::Color body;
  gfx::Color edge;
  gfx::Color text;
  bool edgeVisible = false;
};

struct EditorColors {
  static constexpr int kBackgroundCount = 19;
  static constexpr int kCommonCount = 10;
  static constexpr int kPresetCount = 10;

  // No tool reads the background colours; they are kept with the others.
  std::array<gfx::Color, kBackgroundCount> bgColors;
  // The first ten background colours.
  std::array<gfx::Color, kCommonCount> commonColors;
  std::array<ItemColorPreset, kPresetCount> presets;

  // The tables as the editor builds them when its screen is made.
  static EditorColors initColors();
};

}  // namespace quilt
