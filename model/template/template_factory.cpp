/*
 * Builds a template from its number. Negative numbers, numbers above 218 and those in
 * kEmptyNumbers give the template exactly as constructed. Numbers 197 to 218 get a full-page cell
 * with rectangular insets from buildInsets. The rest are assembled from a recipe of vertices,
 * lines, cells and presets, and every built template is finished with updateWithPropagation(false)
 * once all its parts are added.
 */
#include "model/template/template_factory.h"

#include <algorithm>
#include <array>

#include "foundation/enum_names.h"
#include "model/template/template_recipes.h"

namespace quilt {

namespace {

// Numbers inside the range that name no layout: the plain page.
constexpr std::array<int, 9> kEmptyNumbers = {83, 84, 103, 104, 133, 134, 161, 162, 196};
// Numbers above this, like negative ones, also give the plain page.
constexpr int kLastNumber = 218;
constexpr int kFirstInsetNumber = 197;

// The meaning of a and b depends on the kind: a position for Open and for other kinds, a line
// index and a ratio along that line for Attach, and two line indexes for Cross.
QMVertex makeVertex(const recipe::Vertex& v) {
  switch (v.type) {
    case VertexType::Open:
      return QMVertex::vertexTypeOpenAtPosition({v.a, v.b});
    case VertexType::Attach:
      return QMVertex::vertexTypeAttachInLineIndexByRatio(static_cast<int>(v.a), static_cast<float>(v.b));
    case VertexType::Cross:
      return QMVertex::vertexTypeCrossWithLineIndexAndLineIndex(static_cast<int>(v.a), static_cast<int>(v.b));
    default:
      return QMVertex::vertexTypeDummyAtPosition({v.a, v.b});
  }
}

// Vertices are added first so that lines and cells can name them by index, and presets run last,
// once every vertex they name exists.
void applyRecipe(const recipe::Recipe& r, QMTemplate& tmpl) {
  for (const recipe::Vertex& v : r.vertices) tmpl.addVertex(makeVertex(v));
  for (const auto& [first, second] : r.lines) {
    tmpl.addLine(QMVertexIndexList::vertexIndexListWithIndexAndIndex(first, second));
  }
  for (const recipe::Cell& cell : r.cells) {
    if (cell.strip.empty()) {
      tmpl.addSection(QMVertexIndexList(cell.outline));
    } else {
      tmpl.addSectionWithStrip(QMVertexIndexList(cell.outline), QMVertexIndexList(cell.strip));
    }
  }
  for (const recipe::Preset& preset : r.presets)
    tmpl.setVertexAtIndexWithPosition(preset.vertex, preset.position);
}

// Where an inset's top-left corner goes: x = x0 + xw * w, y = y0 + yh * h for an inset of w x h.
struct InsetPlace {
  // Example: topRight with w = 0.3 gives x = 0.95 - 0.3 = 0.65, so the inset ends at the right
  // margin.
  double x0, xw, y0, yh;
};

struct InsetLayout {
  int number;
  std::vector<InsetPlace> places;
};

constexpr double kMargin = 0.05;

const std::vector<InsetLayout>& insetLayouts() {
  // corner puts the inset's top-left at the page's top-left, with no margin.
  const InsetPlace corner{0, 0, 0, 0};
  const InsetPlace topLeft{kMargin, 0, kMargin, 0};
  const InsetPlace topRight{1 - kMargin, -1, kMargin, 0};
  const InsetPlace bottomLeft{kMargin, 0, 1 - kMargin, -1};
  const InsetPlace bottomRight{1 - kMargin, -1, 1 - kMargin, -1};
  // Built once, on the first call. Each place in a layout gives one inset; 214, for example, puts
  // three insets side by side along the top at x = 0.05, 0.05 + w and 0.05 + 2w.
  static const std::vector<InsetLayout> layouts = {
      {197, {corner}},
      {198, {topLeft}},
      {199, {topRight}},
      {200, {bottomLeft}},
      {201, {bottomRight}},
      {202, {{0, 0, 1, -1}}},
      {203, {{1, -1, 1, -1}}},
      {204, {{1, -1, 0, 0}}},
      {205, {corner}},
      {206, {corner}},
      {207, {corner, corner}},
      {208, {topLeft, topRight}},
      {209, {topLeft, bottomLeft}},
      {210, {bottomLeft, bottomRight}},
      {211, {topRight, bottomRight}},
      {212, {corner, corner}},
      {213, {corner, corner, corner}},
      {214, {topLeft, {kMargin, 1, kMargin, 0}, {kMargin, 2, kMargin, 0}}},
      {215, {topLeft, {kMargin, 0, kMargin, 1}, {kMargin, 0, kMargin, 2}}},
      {216, {{1 - kMargin, -3, 1 - kMargin, -1}, {1 - kMargin, -2, 1 - kMargin, -1}, bottomRight}},
      {217, {{1 - kMargin, -1, 1 - kMargin, -3}, {1 - kMargin, -1, 1 - kMargin, -2}, bottomRight}},
      {218, {corner, corner, corner}},
  };
  return layouts;
}

// A full-page cell with small rectangular insets laid over it. The inset's sides are chosen per paper so
// that it comes out square on the Square, Portrait and Landscape pages.
void buildInsets(int number, PaperType paperType, QMTemplate& tmpl) {
  // Example: on Landscape, whose height-to-width ratio is 0.75, layout 198 gets w = 0.225 and h =
  // 0.3; since 0.3 × 0.75 = 0.225, both sides come out the same length.
  const double base = number <= 201 ? 0.3 : 0.35;
  const double shortSide = number <= 201 ? 0.225 : 0.263;
  double w = base, h = base;
  if (paperType == PaperType::Landscape) {
    w = shortSide;
  } else if (paperType == PaperType::Portrait) {
    h = shortSide;
  }

  // The full-page cell names vertices 0 to 3, which this function does not add itself; every
  // inset's vertices are appended after them.
  tmpl.addSection(QMVertexIndexList({0, 1, 2, 3}));
  const auto& layouts = insetLayouts();
  auto layout =
      std::find_if(layouts.begin(), layouts.end(), [&](const InsetLayout& l) { return l.number == number; });
  // A number without a layout entry keeps just the full-page cell.
  if (layout == layouts.end()) return;
  for (const InsetPlace& place : layout->places) {
    const double x = place.x0 + place.xw * w, y = place.y0 + place.yh * h;
    // first is the vertex count before this inset is added, so its four vertices get indexes first
    // to first + 3, clockwise from the top-left.
    const int first = static_cast<int>(tmpl.vertexs().size());
    tmpl.addVertex(QMVertex::vertexTypeOpenAtPosition({x, y}));
    tmpl.addVertex(QMVertex::vertexTypeOpenAtPosition({x + w, y}));
    tmpl.addVertex(QMVertex::vertexTypeOpenAtPosition({x + w, y + h}));
    tmpl.addVertex(QMVertex::vertexTypeOpenAtPosition({x, y + h}));
    tmpl.addSection(QMVertexIndexList({first, first + 1, first + 2, first + 3}));
  }
}

}  // namespace

TemplateResult makeTemplateWithNumber(int number, PaperType paperType) {
  auto tmpl = std::make_shared<QMTemplate>();
  const bool empty = number < 0 || number > kLastNumber ||
                     std::find(kEmptyNumbers.begin(), kEmptyNumbers.end(), number) != kEmptyNumbers.end();
  // A plain-page template is returned as constructed, without calling updateWithPropagation.
  if (empty) return tmpl;

  if (number >= kFirstInsetNumber) {
    buildInsets(number, paperType, *tmpl);
  } else if (const recipe::Recipe* r = recipe::findRecipe(number)) {
    applyRecipe(*r, *tmpl);
  } else {
    return tl::make_unexpected(TemplateError::NoSuchTemplate);
  }
  tmpl->updateWithPropagation(false);
  return tmpl;
}

}  // namespace quilt
