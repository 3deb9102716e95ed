// A layout template: how a collage page is cut into photo cells.
//
// Everything is in unit-square paper coordinates: x from 0 (left edge) to 1 (right edge), y from 0 (top
// edge) to 1 (bottom edge), whatever the page's real proportions. A template is a list of vertices, a list
// of lines (pairs of vertex indexes) and a list of sections (cells, each a clockwise polygon of vertex
// indexes), with optional triangle strips, one per section. Handles (Open and Attach vertices) can be
// dragged; the vertices that depend on a dragged one follow it so that neighbouring cells stay joined.
//
// Templates are made by the template factory and the grid builder, chosen by the template catalogue and
// held (shared) by pages. Used on the main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/change_stamp.h"
#include "model/template/qm_vertex.h"
#include "model/template/qm_vertex_index_list.h"
#include "platform/core/keyed_archive.h"
#include "platform/graphics/geometry.h"

namespace quilt {

class QMTemplate : public core::Archivable {
 public:
  // Drawing modes answered by triangleTypeAndPointsAtSection (the OpenGL primitive values).
  static constexpr int kTriangleStrip = 5;
  static constexpr int kTriangleFan = 6;

  // The page's four corners as Dummy vertices 0..3 at (0,0), (1,0), (1,1), (0,1), marked as corners, and
  // its borders as lines 0..3: top [0,1], right [1,2], bottom [2,3], left [3,0].
  QMTemplate();
  // No vertices, lines or sections at all (the grid builder lays out its own).
  static QMTemplate createWithEmpty();

  // Appends the four page corners and the four borders.
  void setupDefaultData();
  // Empties the vertices, lines and sections (the strips are left as they are).
  void clearData();

  void addVertex(QMVertex vertex) {
    vertexs_.push_back(std::move(vertex));
    stamp_.touch();
  }
  void addLine(QMVertexIndexList line) {
    lines_.push_back(std::move(line));
    stamp_.touch();
  }
  void addSection(QMVertexIndexList section) {
    sections_.push_back(std::move(section));
    stamp_.touch();
  }
  // Appends the section and its triangle strip (creating the strip list on first use).
  void addSectionWithStrip(QMVertexIndexList section, QMVertexIndexList strip);

  // The vertex whose index stands at `position` of that line, section or strip. Asking for a list or
  // position that does not exist is a programming error (std::out_of_range).
  const QMVertex& vertexFromLineAtIndex(int line, int position) const;
  const QMVertex& vertexFromSectionAtIndex(int section, int position) const;
  const QMVertex& vertexFromStripSectionAtIndex(int section, int position) const;

  // Number of vertices of the section.
  int countAtSection(int section) const;
  // The positions of the section's vertices in section order; answers their number.
  int countAndPointsAtSection(std::vector<gfx::Point>& points, int section) const;
  // The section as triangles for drawing: its strip when the template has strips (kTriangleStrip), a
  // quadrilateral a, b, c, d as the strip a, b, d, c (kTriangleStrip), any other polygon as a fan from its
  // first vertex (kTriangleFan). Answers the mode.
  int triangleTypeAndPointsAtSection(std::vector<gfx::Point>& points, int section) const;
  // One flag per section vertex: the vertex is a corner of the page.
  void cornerTagsAtSection(std::vector<uint8_t>& tags, int section) const;
  // One flag per section edge (vertex i to vertex i + 1, the last back to the first): both ends lie exactly
  // on the same border of the page (x both 0 or both 1, or y both 0 or both 1).
  void borderTagsAtSection(std::vector<uint8_t>& tags, int section) const;

  // The draggable vertices (Open and Attach), in vertex order, and their indexes in vertexs().
  std::vector<QMVertex> handles() const;
  std::vector<int> handleIndexes() const;

  // Drags the handle at `index` (an index into vertexs(), not into handles()) by `delta` in unit
  // coordinates: the handle moves under its kind's rule and every vertex that depends on it is recomputed
  // once, breadth first from the handle. A drag that would turn a cell inside out (its outline reversed or
  // crossing itself) is refused and leaves the template as it was. Answers whether the drag was applied:
  // false for an index outside the vertex list and for a refused drag.
  bool moveHandleAtIndexWithDelta(int index, gfx::Size delta);
  // Sets a vertex's position directly (starting positions for vertices whose lines are built later).
  void setVertexAtIndexWithPosition(int index, gfx::Point position);
  // Recomputes every Attach and Cross position in vertex order.
  void updateWithPropagation(bool propagate);
  // Nudges every vertex at random (scaled by `power`), then recomputes the positions.
  void shakeWithPower(float power);

  // Index of this very vertex object in vertexs(); -1 when it is not one of them.
  int indexOfVertex(const QMVertex& vertex) const;
  // The positions of the two ends of a line; nothing when the line or one of its vertices does not exist.
  std::optional<std::pair<gfx::Point, gfx::Point>> lineEnds(int line) const;

  const std::vector<QMVertex>& vertexs() const { return vertexs_; }
  // For building a template and for the template's own operations, which stamp their changes.
  std::vector<QMVertex>& vertexs() { return vertexs_; }
  // Changes with every change made through the operations and setters here.
  uint64_t changeStamp() const { return stamp_.value(); }
  void setVertexs(std::vector<QMVertex> vertexs) {
    vertexs_ = std::move(vertexs);
    stamp_.touch();
  }
  const std::vector<QMVertexIndexList>& lines() const { return lines_; }
  void setLines(std::vector<QMVertexIndexList> lines) {
    lines_ = std::move(lines);
    stamp_.touch();
  }
  const std::vector<QMVertexIndexList>& sections() const { return sections_; }
  void setSections(std::vector<QMVertexIndexList> sections) {
    sections_ = std::move(sections);
    stamp_.touch();
  }
  // One strip per section in section order, or none.
  const std::optional<std::vector<QMVertexIndexList>>& strips() const { return strips_; }
  void setStrips(std::optional<std::vector<QMVertexIndexList>> strips) {
    strips_ = std::move(strips);
    stamp_.touch();
  }
  // Page height divided by page width of the paper the template was made for.
  float paperRatio() const { return paperRatio_; }
  void setPaperRatio(float paperRatio) {
    paperRatio_ = paperRatio;
    stamp_.touch();
  }
  // Number of photo cells.
  int numPhoto() const { return numPhoto_; }
  void setNumPhoto(int numPhoto) {
    numPhoto_ = numPhoto;
    stamp_.touch();
  }

  // Archived under "paperRatio", "numPhoto", "templateVertexs", "templateLines", "templateSections" and,
  // only when there are strips, "templateStrips". Reading refuses a template whose lines, cells, strips or
  // vertices name vertices or lines it does not have, whose Attach or Cross vertices lack their lines, or
  // whose numbers are not finite, so that a damaged archive never reaches the drawing code.
  std::string archiveClassName() const override { return "QMTemplate"; }
  void encode(core::KeyedArchiver& archiver) const override;
  static core::ArchiveResult<std::shared_ptr<QMTemplate>> decode(const core::KeyedUnarchiver& unarchiver);

 private:
  struct EmptyTag {};
  explicit QMTemplate(EmptyTag) {}

  const QMVertex& vertexOfList(const QMVertexIndexList& list, int position) const;

  std::vector<QMVertex> vertexs_;
  std::vector<QMVertexIndexList> lines_;
  std::vector<QMVertexIndexList> sections_;
  std::optional<std::vector<QMVertexIndexList>> strips_;
  float paperRatio_ = 0;
  int numPhoto_ = 0;
  ChangeStamp stamp_;
};

}  // namespace quilt
