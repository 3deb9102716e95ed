/*
 * Turns a layout string into a recipe in two layers. RecipeBuilder appends recipe vertices, lines
 * and cells, tracking every vertex position and line's ends, starting from the four page corners
 * and four borders it already knows; Attach and Cross positions are computed as they are added, so
 * lines must exist before anything rests on them. buildCutLayout parses the string into a CutNode
 * tree by recursive descent, optionally mirrors it, then CutLayoutBuilder splits the page region
 * by region, attaching divider ends to region sides and making divider lines only when needed.
 * Cells are emitted after all splits, with every junction lying on their sides inserted in order.
 */
#include "model/template/recipes_builder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "foundation/geometry_utilities.h"

namespace quilt::recipe {

RecipeBuilder::RecipeBuilder() {
  positions_ = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  lineEnds_ = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
}

int RecipeBuilder::addVertex(Vertex vertex, gfx::Point position) {
  recipe_.vertices.push_back(vertex);
  positions_.push_back(position);
  // Indexes count the four page corners held in positions_, so the first vertex added gets 4,
  // although the recipe's vertex list holds no corners.
  return static_cast<int>(positions_.size()) - 1;
}

int RecipeBuilder::open(gfx::Point position) {
  return addVertex(Open(position.x, position.y), position);
}

int RecipeBuilder::dummy(gfx::Point position) {
  return addVertex(Dummy(position.x, position.y), position);
}

int RecipeBuilder::attach(int line, double ratio) {
  const auto [from, to] = lineEnds_.at(line);
  // The recipe stores the ratio as a float; the position is where that float puts the vertex.
  const float stored = static_cast<float>(ratio);
  const int vertex = addVertex(Attach(line, stored), lerpPoints(positions_[from], positions_[to], stored));
  // Recorded so that cellWithJunctions can find the vertices lying on a cell's side.
  restsOn_[vertex] = {line};
  return vertex;
}

int RecipeBuilder::attachNear(int line, gfx::Point point) {
  const auto [from, to] = lineEnds_.at(line);
  // The projection is clamped so that a point beyond the line's ends attaches at the nearer end.
  return attach(line, std::clamp(projectionRatio(point, positions_[from], positions_[to]), 0.0, 1.0));
}

int RecipeBuilder::cross(int line, int otherLine) {
  const auto [a, b] = lineEnds_.at(line);
  const auto [c, d] = lineEnds_.at(otherLine);
  gfx::Point meet;
  // Throws when intersectLines reports no meeting point; no vertex is added then.
  if (!intersectLines(meet, positions_[a], positions_[b], positions_[c], positions_[d])) {
    throw std::invalid_argument("crossing lines that do not meet");
  }
  const int vertex = addVertex(Cross(line, otherLine), meet);
  restsOn_[vertex] = {line, otherLine};
  return vertex;
}

int RecipeBuilder::line(int from, int to) {
  recipe_.lines.emplace_back(from, to);
  lineEnds_.emplace_back(from, to);
  // Like vertex indexes, line indexes count the four borders, so the first line made here is 4.
  return static_cast<int>(lineEnds_.size()) - 1;
}

void RecipeBuilder::cell(std::vector<int> outline) {
  recipe_.cells.emplace_back(std::move(outline));
}

// The corners run clockwise, and sideLines[i] is the line under the side from corner i to corner i
// + 1, or negative when that side has no line. With corners tl, tr, br, bl and vertex 5 attached
// halfway along the top line, the outline becomes tl, 5, tr, br, bl.
void RecipeBuilder::cellWithJunctions(const std::vector<int>& corners, const std::vector<int>& sideLines) {
  std::vector<int> outline;
  const size_t n = corners.size();
  for (size_t i = 0; i < n; ++i) {
    const int from = corners[i], to = corners[(i + 1) % n];
    outline.push_back(from);
    if (sideLines[i] < 0) continue;
    const gfx::Point a = positions_[from], b = positions_[to];
    std::vector<std::pair<double, int>> between;
    for (const auto& [vertex, lines] : restsOn_) {
      if (vertex == from || vertex == to) continue;
      if (std::find(lines.begin(), lines.end(), sideLines[i]) == lines.end()) continue;
      const double t = projectionRatio(positions_[vertex], a, b);
      // The tolerance leaves out vertices at either corner or beyond the side; t orders the rest
      // from `from` to `to`.
      if (t > 1e-6 && t < 1 - 1e-6) between.emplace_back(t, vertex);
    }
    // Pairs sort by t first, so junctions follow the side's direction.
    std::sort(between.begin(), between.end());
    for (const auto& [t, vertex] : between) outline.push_back(vertex);
  }
  cell(std::move(outline));
}

namespace {

// One node of the layout language.
struct CutNode {
  char kind = '#';                              // '#', '|', '-' or '+'
  std::vector<std::pair<double, double>> cuts;  // per divider: its two ends as fractions
  std::vector<CutNode> children;
};

class LayoutReader {
 public:
  explicit LayoutReader(std::string_view text) : text_(text) {}

  CutNode read() {
    CutNode node = readNode();
    // The whole text must be consumed; trailing characters fail.
    if (pos_ != text_.size()) fail();
    return node;
  }

 private:
  [[noreturn]] void fail() const {
    throw std::invalid_argument("unreadable layout at " + std::to_string(pos_) + ": " + std::string(text_));
  }

  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  void expect(char c) {
    if (peek() != c) fail();
    ++pos_;
  }

  double readNumber() {
    const size_t start = pos_;
    // Only digits and dots are read, so a fraction cannot carry a sign or an exponent.
    while (pos_ < text_.size() &&
           (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
      ++pos_;
    if (start == pos_) fail();
    return std::strtod(std::string(text_.substr(start, pos_ - start)).c_str(), nullptr);
  }

  std::pair<double, double> readCut() {
    const double first = readNumber();
    // A single number gives a straight divider; a/b gives a slanted one, with a measured along the
    // first side and b along the opposite side.
    if (peek() != '/') return {first, first};
    ++pos_;
    return {first, readNumber()};
  }

  CutNode readNode() {
    CutNode node;
    node.kind = peek();
    if (node.kind == '#') {
      ++pos_;
      return node;
    }
    if (node.kind != '|' && node.kind != '-' && node.kind != '+') fail();
    ++pos_;
    node.cuts.push_back(readCut());
    while (peek() == ',') {
      ++pos_;
      node.cuts.push_back(readCut());
    }
    expect('(');
    node.children.push_back(readNode());
    while (peek() == ',') {
      ++pos_;
      node.children.push_back(readNode());
    }
    expect(')');
    const size_t wanted = node.kind == '+' ? 4 : node.cuts.size() + 1;
    // '+' needs exactly two cuts (vertical, then horizontal) and four children; '|' and '-' need
    // one more child than they have cuts, as in "|0.3,0.6(#,#,#)".
    if ((node.kind == '+' && node.cuts.size() != 2) || node.children.size() != wanted) fail();
    return node;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

// Mirror in the page's diagonal: columns become rows.
void transpose(CutNode& node) {
  if (node.kind == '|') {
    node.kind = '-';
  } else if (node.kind == '-') {
    node.kind = '|';
  } else if (node.kind == '+') {
    // cuts[0] holds the vertical divider's top and bottom ends and cuts[1] the horizontal
    // divider's left and right ends. Swapping them, and swapping the top-right and bottom-left
    // children, mirrors the node; the top-left and bottom-right children stay in place.
    std::swap(node.cuts[0], node.cuts[1]);
    std::swap(node.children[1], node.children[2]);
  }
  for (CutNode& child : node.children) transpose(child);
}

// A side of a region: the two vertices it runs between and the line it lies on. The line is made when
// the first vertex is attached to it, so dividers that nothing rests on add no line.
struct Side {
  int from, to;
  int line = -1;
};

// A four-sided region of the page: its corners clockwise from the top left and the sides (indexes into
// the side list) top, right, bottom, left.
struct Region {
  int tl, tr, br, bl;
  int top, right, bottom, left;
};

class CutLayoutBuilder {
 public:
  CutLayoutBuilder() {
    for (int i = 0; i < 4; ++i) sides_.push_back({i, (i + 1) % 4, i});
  }

  Recipe build(const CutNode& root) {
    // The whole page: corners 0..3 and sides top 0, right 1, bottom 2, left 3.
    place(root, {0, 1, 2, 3, 0, 1, 2, 3});
    // Cells are closed last: a divider placed later may end on the side of a cell named earlier.
    for (const Region& r : leaves_) {
      builder_.cellWithJunctions({r.tl, r.tr, r.br, r.bl}, {sides_[r.top].line, sides_[r.right].line,
                                                            sides_[r.bottom].line, sides_[r.left].line});
    }
    return builder_.take();
  }

 private:
  int lineOf(int side) {
    Side& s = sides_[side];
    // The line is made on first use and kept for every later vertex on the same side.
    if (s.line < 0) s.line = builder_.line(s.from, s.to);
    return s.line;
  }

  // A vertex on the side from corner `a` to corner `b`, at fraction f of the way from a.
  int pointOnSide(int side, int a, int b, double f) {
    // For example, a top side from (0, 0) to (1, 0) with f = 0.25 gives (0.25, 0), which attaches
    // at ratio 0.25.
    return builder_.attachNear(lineOf(side), lerpPoints(builder_.position(a), builder_.position(b), f));
  }

  int addSide(int from, int to) {
    sides_.push_back({from, to});
    return static_cast<int>(sides_.size()) - 1;
  }

  void place(const CutNode& node, Region r) {
    switch (node.kind) {
      case '#':
        leaves_.push_back(r);
        return;
      case '|': {
        // Dividers run from the top side to the bottom side.
        std::vector<Region> parts;
        Region rest = r;
        for (const auto& [top, bottom] : node.cuts) {
          // Fractions are measured along the full region r, not the remaining part: "|0.3,0.6"
          // cuts at 0.3 and 0.6 of the width, giving columns 0.3, 0.3 and 0.4 wide.
          const int t = pointOnSide(r.top, r.tl, r.tr, top);
          const int b = pointOnSide(r.bottom, r.bl, r.br, bottom);
          // The divider gets a line only when something is later attached to it or crosses it.
          const int divider = addSide(t, b);
          // The part to the left of this divider; its top and bottom lie on r's sides, because the
          // new points were attached to them.
          parts.push_back({rest.tl, t, b, rest.bl, r.top, divider, r.bottom, rest.left});
          rest.tl = t;
          rest.bl = b;
          rest.left = divider;
        }
        // Whatever lies right of the last divider becomes the last part.
        parts.push_back(rest);
        for (size_t i = 0; i < parts.size(); ++i) place(node.children[i], parts[i]);
        return;
      }
      case '-': {
        // Dividers run from the left side to the right side.
        std::vector<Region> parts;
        Region rest = r;
        for (const auto& [left, right] : node.cuts) {
          const int l = pointOnSide(r.left, r.tl, r.bl, left);
          const int rt = pointOnSide(r.right, r.tr, r.br, right);
          const int divider = addSide(l, rt);
          // The part above this divider; the remaining part's top becomes the divider.
          parts.push_back({rest.tl, rest.tr, rt, l, rest.top, r.right, divider, r.left});
          rest.tl = l;
          rest.tr = rt;
          rest.top = divider;
        }
        parts.push_back(rest);
        for (size_t i = 0; i < parts.size(); ++i) place(node.children[i], parts[i]);
        return;
      }
      default: {
        const auto [top, bottom] = node.cuts[0];
        const auto [left, right] = node.cuts[1];
        const int t = pointOnSide(r.top, r.tl, r.tr, top);
        const int b = pointOnSide(r.bottom, r.bl, r.br, bottom);
        const int l = pointOnSide(r.left, r.tl, r.bl, left);
        const int rt = pointOnSide(r.right, r.tr, r.br, right);
        const int vertical = addSide(t, b), horizontal = addSide(l, rt);
        // Both dividers get lines here, since the crossing vertex rests on both.
        const int x = builder_.cross(lineOf(vertical), lineOf(horizontal));
        // The children fill the quadrants top-left, top-right, bottom-left, bottom-right, each
        // bounded by halves of the two dividers.
        place(node.children[0], {r.tl, t, x, l, r.top, vertical, horizontal, r.left});
        place(node.children[1], {t, r.tr, rt, x, r.top, r.right, horizontal, vertical});
        place(node.children[2], {l, x, b, r.bl, horizontal, vertical, r.bottom, r.left});
        place(node.children[3], {x, rt, r.br, b, horizontal, r.right, r.bottom, vertical});
        return;
      }
    }
  }

  RecipeBuilder builder_;
  std::vector<Side> sides_;
  std::vector<Region> leaves_;
};

}  // namespace

Recipe buildCutLayout(std::string_view layout, bool transposed) {
  CutNode root = LayoutReader(layout).read();
  if (transposed) transpose(root);
  return CutLayoutBuilder().build(root);
}

}  // namespace quilt::recipe
