/*
 * Keeps a template's vertices, lines, sections and optional strips, answers per-section geometry
 * and tags for drawing, and carries out handle drags. Each mutating method here touches the change
 * stamp. A drag copies the vertex list, clears every mark, moves the handle, then works through a
 * growing queue of dependents, each recomputed from its lines' current ends. Cells that were sound
 * before the drag are checked again afterwards, and if one is spoiled the copy is put back.
 * Lookups go through vertexOfList, which reports a bad position or a bad stored index as
 * std::out_of_range.
 */
#include "model/template/qm_template.h"

#include <stdexcept>

#include "model/template/cell_outline.h"

namespace quilt {

QMTemplate::QMTemplate() {
  setupDefaultData();
}

QMTemplate QMTemplate::createWithEmpty() {
  return QMTemplate(EmptyTag{});
}

void QMTemplate::setupDefaultData() {
  stamp_.touch();
  // Corner indexes start after any vertices already present: with 6 vertices the corners become
  // 6..9 and the borders [6,7], [7,8], [8,9], [9,6].
  const int first = static_cast<int>(vertexs_.size());
  const gfx::Point corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (gfx::Point corner : corners) {
    QMVertex vertex = QMVertex::vertexTypeDummyAtPosition(corner);
    vertex.setOnEdge(true);
    addVertex(std::move(vertex));
  }
  for (int i = 0; i < 4; ++i) {
    // The modulo closes the square: i = 3 joins first + 3 back to first.
    addLine(QMVertexIndexList::vertexIndexListWithIndexAndIndex(first + i, first + (i + 1) % 4));
  }
}

void QMTemplate::clearData() {
  stamp_.touch();
  vertexs_.clear();
  lines_.clear();
  sections_.clear();
}

void QMTemplate::addSectionWithStrip(QMVertexIndexList section, QMVertexIndexList strip) {
  stamp_.touch();
  addSection(std::move(section));
  // Once strips exist, triangleTypeAndPointsAtSection reads strips_->at(section) for every
  // section, which throws std::out_of_range for a section with no strip at that position.
  if (!strips_) strips_.emplace();
  strips_->push_back(std::move(strip));
}

const QMVertex& QMTemplate::vertexOfList(const QMVertexIndexList& list, int position) const {
  // vertexIndexAtIndex answers -1 for a missing position, so this one check covers both a missing
  // position and a stored index past the vertex list.
  const int index = list.vertexIndexAtIndex(position);
  if (index < 0 || index >= static_cast<int>(vertexs_.size())) {
    throw std::out_of_range("template vertex list position out of range");
  }
  return vertexs_[index];
}

const QMVertex& QMTemplate::vertexFromLineAtIndex(int line, int position) const {
  // lines_.at throws std::out_of_range for a bad line number, the same error vertexOfList raises.
  return vertexOfList(lines_.at(line), position);
}

const QMVertex& QMTemplate::vertexFromSectionAtIndex(int section, int position) const {
  return vertexOfList(sections_.at(section), position);
}

const QMVertex& QMTemplate::vertexFromStripSectionAtIndex(int section, int position) const {
  if (!strips_) throw std::out_of_range("template has no strips");
  return vertexOfList(strips_->at(section), position);
}

int QMTemplate::countAtSection(int section) const {
  return sections_.at(section).count();
}

int QMTemplate::countAndPointsAtSection(std::vector<gfx::Point>& points, int section) const {
  const int count = countAtSection(section);
  // Resized rather than appended to, so one buffer can be reused across calls, as the drag does
  // with its outline vector.
  points.resize(count);
  for (int i = 0; i < count; ++i) points[i] = vertexFromSectionAtIndex(section, i).position();
  return count;
}

int QMTemplate::triangleTypeAndPointsAtSection(std::vector<gfx::Point>& points, int section) const {
  if (strips_) {
    const int count = strips_->at(section).count();
    points.resize(count);
    for (int i = 0; i < count; ++i) points[i] = vertexFromStripSectionAtIndex(section, i).position();
    return kTriangleStrip;
  }
  if (countAtSection(section) == 4) {
    points.resize(4);
    // The quadrilateral a, b, c, d becomes a, b, d, c, whose strip triangles (a, b, d) and (b, d,
    // c) together cover it.
    const int order[4] = {0, 1, 3, 2};
    for (int i = 0; i < 4; ++i) points[i] = vertexFromSectionAtIndex(section, order[i]).position();
    return kTriangleStrip;
  }
  // A fan from vertex 0: a pentagon p0..p4 gives (p0, p1, p2), (p0, p2, p3), (p0, p3, p4).
  countAndPointsAtSection(points, section);
  return kTriangleFan;
}

void QMTemplate::cornerTagsAtSection(std::vector<uint8_t>& tags, int section) const {
  const int count = countAtSection(section);
  tags.resize(count);
  for (int i = 0; i < count; ++i) tags[i] = vertexFromSectionAtIndex(section, i).onEdge() ? 1 : 0;
}

void QMTemplate::borderTagsAtSection(std::vector<uint8_t>& tags, int section) const {
  const int count = countAtSection(section);
  tags.resize(count);
  for (int i = 0; i < count; ++i) {
    const gfx::Point a = vertexFromSectionAtIndex(section, i).position();
    // The modulo wraps the last edge: in a triangle, tag 2 is the edge from vertex 2 to vertex 0.
    // An empty section skips the loop, so the modulo never divides by zero.
    const gfx::Point b = vertexFromSectionAtIndex(section, (i + 1) % count).position();
    // Exact comparison: only vertices placed exactly on the border count.
    const bool onBorder =
        (a.x == 0 && b.x == 0) || (a.x == 1 && b.x == 1) || (a.y == 0 && b.y == 0) || (a.y == 1 && b.y == 1);
    // For example, (0, 0.3) to (0, 0.8) lies on the left border and gets 1; (0, 0.3) to (0.5, 1)
    // gets 0.
    tags[i] = onBorder ? 1 : 0;
  }
}

std::vector<QMVertex> QMTemplate::handles() const {
  std::vector<QMVertex> result;
  for (const QMVertex& vertex : vertexs_) {
    if (vertex.isHandle()) result.push_back(vertex);
  }
  return result;
}

std::vector<int> QMTemplate::handleIndexes() const {
  std::vector<int> result;
  for (int i = 0; i < static_cast<int>(vertexs_.size()); ++i) {
    if (vertexs_[i].isHandle()) result.push_back(i);
  }
  return result;
}

bool QMTemplate::moveHandleAtIndexWithDelta(int index, gfx::Size delta) {
  // The stamp changes even when the index is refused.
  stamp_.touch();
  if (index < 0 || index >= static_cast<int>(vertexs_.size())) return false;

  // Remember which cells are sound now, so that a drag that spoils one can be undone.
  std::vector<gfx::Point> outline;
  // Only cells that were sound before the drag can refuse it; a cell that was already unsound is
  // not checked afterwards.
  std::vector<bool> soundBefore(sections_.size());
  for (size_t s = 0; s < sections_.size(); ++s) {
    countAndPointsAtSection(outline, static_cast<int>(s));
    soundBefore[s] = isSoundCellOutline(outline);
  }
  // A full copy of the vertices, with their ratios, is put back on refusal. Lines and sections are
  // not touched by a drag, so restoring the vertices alone is enough.
  const std::vector<QMVertex> before = vertexs_;

  // Marks left by an earlier drag are cleared so that those vertices can be queued again.
  for (QMVertex& vertex : vertexs_) vertex.setMarked(false);
  // The index need not be a handle: a Cross or Dummy vertex does not move, but its dependents are
  // still recomputed and the answer can be true.
  std::vector<int> queue = vertexs_[index].moveWithDeltaInTemplate(delta, *this);
  // Breadth first: every vertex is marked when queued, so each is recomputed at most once.
  for (size_t next = 0; next < queue.size(); ++next) {
    // The queue grows while it is walked, so it is indexed rather than iterated. Each dependent,
    // once recomputed, queues its own unmarked dependents.
    std::vector<int> dependents = vertexs_[queue[next]].updateInTemplateWithPropagation(*this, true);
    queue.insert(queue.end(), dependents.begin(), dependents.end());
  }

  for (size_t s = 0; s < sections_.size(); ++s) {
    if (!soundBefore[s]) continue;
    countAndPointsAtSection(outline, static_cast<int>(s));
    if (!isSoundCellOutline(outline)) {
      // The first cell that went from sound to unsound restores the whole vertex list.
      vertexs_ = before;
      return false;
    }
  }
  return true;
}

void QMTemplate::setVertexAtIndexWithPosition(int index, gfx::Point position) {
  stamp_.touch();
  // Dependents keep their old positions until they are recomputed; at throws for a bad index.
  vertexs_.at(index).setPosition(position);
}

void QMTemplate::updateWithPropagation(bool propagate) {
  stamp_.touch();
  // A single pass in vertex order: a vertex placed before one of its line ends is computed from
  // that end's old position.
  for (QMVertex& vertex : vertexs_) vertex.updateInTemplateWithPropagation(*this, propagate);
}

void QMTemplate::shakeWithPower(float power) {
  stamp_.touch();
  for (QMVertex& vertex : vertexs_) vertex.shakeWithPower(power);
  // Without propagation nothing is marked; Attach and Cross vertices simply follow the shaken
  // positions in one pass.
  updateWithPropagation(false);
}

int QMTemplate::indexOfVertex(const QMVertex& vertex) const {
  for (int i = 0; i < static_cast<int>(vertexs_.size()); ++i) {
    // Compares addresses, not contents, so a copy of a vertex answers -1 even when it is equal to
    // one held here.
    if (&vertexs_[i] == &vertex) return i;
  }
  return -1;
}

std::optional<std::pair<gfx::Point, gfx::Point>> QMTemplate::lineEnds(int line) const {
  if (line < 0 || line >= static_cast<int>(lines_.size())) return std::nullopt;
  const QMVertexIndexList& ends = lines_[line];
  // A line with fewer than two entries gets -1 and so answers nothing; entries after the second
  // are ignored.
  const int a = ends.vertexIndexAtIndex(0), b = ends.vertexIndexAtIndex(1);
  const int count = static_cast<int>(vertexs_.size());
  if (a < 0 || b < 0 || a >= count || b >= count) return std::nullopt;
  return std::make_pair(vertexs_[a].position(), vertexs_[b].position());
}

}  // namespace quilt
