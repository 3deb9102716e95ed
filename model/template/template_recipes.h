// The fixed recipes of the numbered templates, as data.
//
// A recipe is applied to the plain page (vertices 0 to 3 = corners (0,0), (1,0), (1,1), (0,1); lines 0 to
// 3 = top [0,1], right [1,2], bottom [2,3], left [3,0]). Its vertices are appended from index 4 and its
// lines from index 4, in order; a vertex may rest on a line that comes later in the same recipe. Cells
// follow in cell order, each listed clockwise on screen. Presets give starting positions to vertices whose
// lines end in vertices of higher index, because positions are computed in one pass in vertex order.
//
// Ratios run from a line's first vertex: along the top border x = ratio, along the right border
// y = ratio, along the bottom border x = 1 - ratio, along the left border y = 1 - ratio.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "foundation/enum_names.h"
#include "platform/graphics/geometry.h"

namespace quilt::recipe {

struct Vertex {
  VertexType type;
  double a = 0;  // Open, Dummy: x; Attach, Cross: the (first) line
  double b = 0;  // Open, Dummy: y; Attach: ratio; Cross: the second line
};

inline constexpr Vertex Open(double x, double y) {
  return {VertexType::Open, x, y};
}
inline constexpr Vertex Attach(int line, float ratio) {
  return {VertexType::Attach, static_cast<double>(line), ratio};
}
inline constexpr Vertex Cross(int line, int otherLine) {
  return {VertexType::Cross, static_cast<double>(line), static_cast<double>(otherLine)};
}
inline constexpr Vertex Dummy(double x, double y) {
  return {VertexType::Dummy, x, y};
}

struct Cell {
  Cell(std::vector<int> outline) : outline(std::move(outline)) {}
  Cell(std::vector<int> outline, std::vector<int> strip)
      : outline(std::move(outline)), strip(std::move(strip)) {}

  std::vector<int> outline;
  std::vector<int> strip;  // empty: the cell has no strip of its own
};

struct Preset {
  int vertex;
  gfx::Point position;
};

struct Recipe {
  std::vector<Vertex> vertices;
  std::vector<std::pair<int, int>> lines;
  std::vector<Cell> cells;
  std::vector<Preset> presets;
};

// The recipe of a template number; nullptr when this build carries none for it.
const Recipe* findRecipe(int number);

}  // namespace quilt::recipe
