/*
 * Applies the movement rules of the vertex kinds: factories set only the fields each kind reads,
 * and drags, updates and shakes branch on the kind, leaving other kinds as they are. Dependents
 * are found through the template: for each line that lists this vertex, every unmarked Attach or
 * Cross vertex resting on that line is marked and answered. The template's breadth-first queue
 * therefore visits each vertex at most once per drag. clampUnit keeps Open positions and Attach
 * ratios within 0..1.
 */
#include "model/template/qm_vertex.h"

#include <algorithm>

#include "foundation/geometry_utilities.h"
#include "model/template/qm_template.h"
#include "platform/core/random.h"

namespace quilt {

namespace {

// A shake offset: -0.10 to 0.09 in steps of 0.01.
float drawShakeOffset() {
  // Dividing by 100.0 makes this floating-point division; integer division would truncate every
  // offset to 0.
  return static_cast<float>((core::randomInt(20) - 10) / 100.0);
}

// A NaN fails both comparisons and is returned unchanged.
double clampUnit(double value) {
  if (value > 1) return 1;
  if (value < 0) return 0;
  return value;
}

}  // namespace

QMVertex QMVertex::vertexTypeOpenAtPosition(gfx::Point position) {
  QMVertex vertex(VertexType::Open);
  // The ratio, lines and corner flag keep the constructor's defaults: 0, none and false.
  vertex.position_ = position;
  return vertex;
}

QMVertex QMVertex::vertexTypeAttachInLineIndexByRatio(int line, float ratio) {
  QMVertex vertex(VertexType::Attach);
  vertex.ratio_ = ratio;
  vertex.lineIndexs_ = {line};
  return vertex;
}

QMVertex QMVertex::vertexTypeCrossWithLineIndexAndLineIndex(int line, int otherLine) {
  QMVertex vertex(VertexType::Cross);
  vertex.lineIndexs_ = {line, otherLine};
  return vertex;
}

QMVertex QMVertex::vertexTypeDummyAtPosition(gfx::Point position) {
  QMVertex vertex(VertexType::Dummy);
  vertex.position_ = position;
  return vertex;
}

int QMVertex::getLineIndex(int i) const {
  if (i < 0 || i >= static_cast<int>(lineIndexs_.size())) return -1;
  return lineIndexs_[i];
}

std::vector<int> QMVertex::propagateInTemplate(QMTemplate& tmpl) const {
  std::vector<int> dependents;
  // Found by address, so this must be called on the vertex object held in tmpl.
  const int self = tmpl.indexOfVertex(*this);
  if (self < 0) return dependents;
  const auto& lines = tmpl.lines();
  auto& vertexs = tmpl.vertexs();
  for (int line = 0; line < static_cast<int>(lines.size()); ++line) {
    // A line counts when this vertex is any of its entries.
    if (!lines[line].hasVertexIndex(self)) continue;
    for (int i = 0; i < static_cast<int>(vertexs.size()); ++i) {
      QMVertex& other = vertexs[i];
      // Marking inside the loop means a Cross whose two lines both list this vertex is answered
      // only once.
      if (other.marked_) continue;
      const bool rests = (other.type_ == VertexType::Attach && other.getLineIndex(0) == line) ||
                         (other.type_ == VertexType::Cross &&
                          (other.getLineIndex(0) == line || other.getLineIndex(1) == line));
      if (!rests) continue;
      other.marked_ = true;
      dependents.push_back(i);
    }
  }
  return dependents;
}

std::vector<int> QMVertex::moveWithDeltaInTemplate(gfx::Size delta, QMTemplate& tmpl) {
  // Marked before propagation, so propagateInTemplate never answers this vertex as its own
  // dependent.
  marked_ = true;
  if (type_ == VertexType::Attach) {
    // When the line or one of its ends is missing, the vertex stays put, but its dependents are
    // still answered.
    if (auto ends = tmpl.lineEnds(getLineIndex(0))) {
      const auto [a, b] = *ends;
      gfx::Point moved = position_;
      addPointsForVertex(moved, {delta.width, delta.height});
      // A line whose ends coincide has no direction to slide along: the ratio stays.
      if (a != b) ratio_ = static_cast<float>(clampUnit(projectionRatio(moved, a, b)));
      // Recomputed from the ratio even when the ratio is kept, so a line whose ends coincide puts
      // the vertex on that point.
      position_ = lerpPoints(a, b, ratio_);
    }
  } else if (type_ == VertexType::Open) {
    // Each axis is clamped on its own: (0.9, 0.5) moved by (0.3, -0.6) lands at (1, 0).
    position_ = {clampUnit(position_.x + delta.width), clampUnit(position_.y + delta.height)};
  }
  return propagateInTemplate(tmpl);
}

std::vector<int> QMVertex::updateInTemplateWithPropagation(QMTemplate& tmpl, bool propagate) {
  if (type_ == VertexType::Attach) {
    // Reads the ends' positions as they are now, so the result depends on whether those ends were
    // recomputed earlier.
    if (auto ends = tmpl.lineEnds(getLineIndex(0))) position_ = lerpPoints(ends->first, ends->second, ratio_);
  } else if (type_ == VertexType::Cross) {
    auto first = tmpl.lineEnds(getLineIndex(0));
    auto second = tmpl.lineEnds(getLineIndex(1));
    if (first && second) {
      // Parallel lines do not meet: the vertex keeps its place.
      intersectLines(position_, first->first, first->second, second->first, second->second);
    }
  }
  // Without propagation, no marks are set.
  if (!propagate) return {};
  return propagateInTemplate(tmpl);
}

void QMVertex::shakeWithPower(float power) {
  if (type_ == VertexType::Attach) {
    // For example, ratio 0.95, power 1 and offset 0.09 give 1.04, which is clamped to 1.
    ratio_ = static_cast<float>(clampUnit(ratio_ + power * drawShakeOffset()));
  } else if (type_ == VertexType::Open) {
    // Two separate draws, so the x and y nudges are independent.
    const float dx = drawShakeOffset();
    const float dy = drawShakeOffset();
    position_ = {clampUnit(position_.x + power * dx), clampUnit(position_.y + power * dy)};
  }
}

}  // namespace quilt
