/*
 * Helpers that check template geometry for the factory test. Each check returns human-readable
 * problems and an empty list on a pass. checkTemplate runs the reference check first and stops if
 * it finds anything, because the later checks index vertices through the template's own lists. It
 * then checks cell shapes, and optionally page bounds and tiling. When drags are enabled it drags
 * every handle 0.1 in each of four directions on a copy and repeats those checks. Coordinates are
 * on the unit page, with y growing downward.
 */
#include "template_validator.h"

#include <cmath>
#include <cstdio>

namespace quilt::template_checks {

namespace {

// Formats into a 256-character buffer; longer messages are cut short.
std::string format(const char* fmt, auto... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, fmt, args...);
  return buffer;
}

// Looks up each vertex index of the cell, in listed order.
std::vector<gfx::Point> outlineOf(const QMTemplate& tmpl, int section) {
  std::vector<gfx::Point> points;
  for (int index : tmpl.sections()[section].indexs()) points.push_back(tmpl.vertexs()[index].position());
  return points;
}

// Twice the signed area; positive for an outline listed clockwise on screen (y down).
double twiceArea(const std::vector<gfx::Point>& p) {
  // The shoelace sum. For the page corners (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1, 0,
  // giving 2.
  double sum = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const gfx::Point a = p[i], b = p[(i + 1) % p.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

double cross(gfx::Point o, gfx::Point a, gfx::Point b) {
  // The cross product of o→a and o→b. Its sign tells which side of the line through o and a the
  // point b lies on.
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool segmentsCross(gfx::Point a, gfx::Point b, gfx::Point c, gfx::Point d) {
  const double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
  // Counts only proper crossings. A shared endpoint, a touch or a collinear overlap makes a
  // product zero, so edges that meet at a corner do not count.
  return d1 * d2 < 0 && d3 * d4 < 0;
}

bool contains(const std::vector<gfx::Point>& p, gfx::Point q) {
  bool inside = false;
  // Even-odd ray casting toward +x: each edge whose y range straddles q.y and whose crossing lies
  // right of q flips the result. Straddling means the two y values differ, so the division never
  // sees a zero denominator.
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].y > q.y) != (p[j].y > q.y) &&
        q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x) {
      inside = !inside;
    }
  }
  return inside;
}

bool validIndex(int index, size_t size) {
  return index >= 0 && static_cast<size_t>(index) < size;
}

}  // namespace

std::vector<std::string> checkReferences(const QMTemplate& tmpl) {
  std::vector<std::string> problems;
  const size_t vertexCount = tmpl.vertexs().size(), lineCount = tmpl.lines().size();
  for (size_t l = 0; l < lineCount; ++l) {
    const auto& ends = tmpl.lines()[l].indexs();
    if (ends.size() != 2) problems.push_back(format("line %zu has %zu ends", l, ends.size()));
    for (int v : ends) {
      if (!validIndex(v, vertexCount)) problems.push_back(format("line %zu names missing vertex %d", l, v));
    }
  }
  for (size_t v = 0; v < vertexCount; ++v) {
    const QMVertex& vertex = tmpl.vertexs()[v];
    // Attach vertices rest on one line, Cross vertices on two, and every other kind on none.
    const size_t wanted = vertex.type() == VertexType::Attach  ? 1
                          : vertex.type() == VertexType::Cross ? 2
                                                               : 0;
    if (vertex.lineIndexs().size() != wanted) {
      problems.push_back(
          format("vertex %zu of kind %d rests on %zu lines", v, vertex.type(), vertex.lineIndexs().size()));
    }
    for (int l : vertex.lineIndexs()) {
      if (!validIndex(l, lineCount)) problems.push_back(format("vertex %zu rests on missing line %d", v, l));
    }
  }
  for (size_t s = 0; s < tmpl.sections().size(); ++s) {
    for (int v : tmpl.sections()[s].indexs()) {
      if (!validIndex(v, vertexCount)) problems.push_back(format("cell %zu names missing vertex %d", s, v));
    }
  }
  if (const auto& strips = tmpl.strips()) {
    if (strips->size() != tmpl.sections().size()) {
      problems.push_back(format("%zu strips for %zu cells", strips->size(), tmpl.sections().size()));
    }
    for (size_t s = 0; s < strips->size(); ++s) {
      for (int v : (*strips)[s].indexs()) {
        if (!validIndex(v, vertexCount))
          problems.push_back(format("strip %zu names missing vertex %d", s, v));
      }
      // Counts are compared only while the strip index also names a cell, since the two lists may
      // differ in length.
      if (s < tmpl.sections().size() && (*strips)[s].count() != tmpl.sections()[s].count()) {
        problems.push_back(format("strip %zu has %d indexes, its cell %d", s, (*strips)[s].count(),
                                  tmpl.sections()[s].count()));
      }
    }
  }
  return problems;
}

std::vector<std::string> checkWithinPage(const QMTemplate& tmpl) {
  std::vector<std::string> problems;
  for (size_t v = 0; v < tmpl.vertexs().size(); ++v) {
    const gfx::Point p = tmpl.vertexs()[v].position();
    // The 1e-9 margin lets rounding at the page edges pass.
    if (!(p.x >= -1e-9 && p.x <= 1 + 1e-9 && p.y >= -1e-9 && p.y <= 1 + 1e-9)) {
      problems.push_back(format("vertex %zu at (%g, %g) lies outside the page", v, p.x, p.y));
    }
  }
  return problems;
}

std::vector<std::string> checkCells(const QMTemplate& tmpl) {
  std::vector<std::string> problems;
  for (size_t s = 0; s < tmpl.sections().size(); ++s) {
    const std::vector<gfx::Point> p = outlineOf(tmpl, static_cast<int>(s));
    const size_t n = p.size();
    // Cells must have 3 to 10 vertices. Any other count skips the rest of the checks for that
    // cell.
    if (n < 3 || n > 10) {
      problems.push_back(format("cell %zu has %zu vertices", s, n));
      continue;
    }
    const double area = twiceArea(p) / 2;
    // A positive area means the outline is listed clockwise with y down.
    if (!(area > 1e-9))
      problems.push_back(format("cell %zu is not clockwise with positive area (%g)", s, area));
    for (size_t i = 0; i < n; ++i) {
      // Starting at i + 2 skips neighbouring edges. The first and last edges also share vertex 0,
      // so with 4 vertices only the pairs (0, 2) and (1, 3) are tested.
      for (size_t j = i + 2; j < n; ++j) {
        if (i == 0 && j == n - 1) continue;
        if (segmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) {
          problems.push_back(format("cell %zu: edges %zu and %zu cross", s, i, j));
        }
      }
    }
  }
  return problems;
}

std::vector<std::string> checkTiling(const QMTemplate& tmpl, double areaTolerance) {
  std::vector<std::string> problems;
  std::vector<std::vector<gfx::Point>> outlines;
  double total = 0;
  for (size_t s = 0; s < tmpl.sections().size(); ++s) {
    outlines.push_back(outlineOf(tmpl, static_cast<int>(s)));
    total += twiceArea(outlines.back()) / 2;
  }
  // The cell areas must add up to the whole unit page, within the tolerance.
  if (std::fabs(total - 1) > areaTolerance) problems.push_back(format("cell areas add up to %.9f", total));

  // Sample points at odd offsets, so that they do not fall on the round-numbered edges of the recipes.
  constexpr int kSteps = 61;
  int uncovered = 0, overlapping = 0;
  // Samples a 61 by 61 grid and counts points that lie in no cell or in more than one.
  for (int i = 0; i < kSteps; ++i) {
    for (int j = 0; j < kSteps; ++j) {
      const gfx::Point q{(i + 0.4713) / kSteps, (j + 0.5291) / kSteps};
      int covering = 0;
      for (const auto& outline : outlines) covering += contains(outline, q) ? 1 : 0;
      if (covering == 0) ++uncovered;
      if (covering > 1) ++overlapping;
    }
  }
  // The allowance scales with the tolerance. With 2e-3 it is 2e-3 x 3721 = 7.44, so 7 points.
  const int allowed = static_cast<int>(areaTolerance * kSteps * kSteps);
  if (uncovered > allowed) problems.push_back(format("%d sample points lie in no cell", uncovered));
  if (overlapping > allowed)
    problems.push_back(format("%d sample points lie in more than one cell", overlapping));
  return problems;
}

std::vector<std::string> checkTemplate(const QMTemplate& tmpl, TemplateChecks checks) {
  std::vector<std::string> problems = checkReferences(tmpl);
  if (!problems.empty()) return problems;  // the other checks would read past the arrays
  auto add = [&](const std::string& prefix, const std::vector<std::string>& more) {
    for (const auto& p : more) problems.push_back(prefix + p);
  };
  add("", checkCells(tmpl));
  if (checks.withinPage) add("", checkWithinPage(tmpl));
  if (checks.tiles) add("", checkTiling(tmpl, checks.areaTolerance));
  // Drag checks run only when requested.
  if (!checks.drags) return problems;

  const gfx::Size deltas[4] = {{0.1, 0}, {-0.1, 0}, {0, 0.1}, {0, -0.1}};
  for (int handle : tmpl.handleIndexes()) {
    for (gfx::Size delta : deltas) {
      // Each drag works on a fresh copy, so the next drag starts from the original positions.
      QMTemplate dragged = tmpl;
      const std::string prefix =
          format("after dragging handle %d by (%g, %g): ", handle, delta.width, delta.height);
      // A refused drag counts as a problem, and the geometry checks are skipped for it.
      if (!dragged.moveHandleAtIndexWithDelta(handle, delta)) {
        problems.push_back(prefix + "the drag was refused");
        continue;
      }
      add(prefix, checkCells(dragged));
      if (checks.withinPage) add(prefix, checkWithinPage(dragged));
      if (checks.tiles) add(prefix, checkTiling(dragged, checks.areaTolerance));
    }
  }
  return problems;
}

std::string describeProblems(const std::vector<std::string>& problems) {
  std::string text;
  // Each problem goes on its own indented line, so the list reads under the failing test's
  // message.
  for (const auto& p : problems) text += "\n  " + p;
  return text;
}

}  // namespace quilt::template_checks
