// One vertex of a layout template, in unit-square paper coordinates (0..1 across and down).
//
// Open vertices are free handles, Attach vertices are handles that slide along one line, Cross vertices sit
// where two lines meet and Dummy vertices never move. A vertex names its lines by their index in the
// template's line list; the template names a vertex by its index in the vertex list.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/enum_names.h"
#include "platform/core/keyed_archive.h"
#include "platform/graphics/geometry.h"

namespace quilt {

class QMTemplate;

class QMVertex : public core::Archivable {
 public:
  // The kind is archived by name ("Open", "Attach", "Cross", "Dummy"). A vertex read back with a kind
  // name that is none of them has no kind: it is no handle and is never moved, shaken or recomputed.
  // A vertex of the kind (or of none) at (0, 0), ratio 0, on no line, not on the page's corner, not marked.
  explicit QMVertex(std::optional<VertexType> type) : type_(type) {}

  static QMVertex vertexTypeOpenAtPosition(gfx::Point position);
  // Placed along `line` at `ratio` (0 at the line's first vertex, 1 at its second); its position is
  // valid once the template has been updated.
  static QMVertex vertexTypeAttachInLineIndexByRatio(int line, float ratio);
  static QMVertex vertexTypeCrossWithLineIndexAndLineIndex(int line, int otherLine);
  static QMVertex vertexTypeDummyAtPosition(gfx::Point position);

  // The i-th line this vertex depends on; -1 when it has no such line.
  int getLineIndex(int i) const;
  // Open and Attach vertices can be dragged.
  bool isHandle() const { return type_ == VertexType::Open || type_ == VertexType::Attach; }

  // The vertices (by index) that depend on this one through a line it is an end of and that are not yet
  // marked; each is marked as it is taken. A vertex that is not in `tmpl` has no dependents.
  std::vector<int> propagateInTemplate(QMTemplate& tmpl) const;
  // Marks this vertex, moves it by `delta` under its kind's rule (an Open vertex stays inside the unit
  // square, an Attach vertex slides along its line within its ends; Cross and Dummy vertices do not move)
  // and answers its dependents as propagateInTemplate does.
  std::vector<int> moveWithDeltaInTemplate(gfx::Size delta, QMTemplate& tmpl);
  // Recomputes an Attach or Cross position from the current positions of its lines' ends; with
  // `propagate` answers the dependents as propagateInTemplate does, else nothing.
  std::vector<int> updateInTemplateWithPropagation(QMTemplate& tmpl, bool propagate);
  // A random nudge of an Open position or an Attach ratio, scaled by `power`.
  void shakeWithPower(float power);

  std::optional<VertexType> type() const { return type_; }
  void setType(std::optional<VertexType> type) { type_ = type; }
  gfx::Point position() const { return position_; }
  void setPosition(gfx::Point position) { position_ = position; }
  float ratio() const { return ratio_; }
  void setRatio(float ratio) { ratio_ = ratio; }
  // Attach: one line; Cross: two lines; other kinds: none.
  const std::vector<int>& lineIndexs() const { return lineIndexs_; }
  void setLineIndexs(std::vector<int> lineIndexs) { lineIndexs_ = std::move(lineIndexs); }
  // Set on the four corners of the page only.
  bool onEdge() const { return onEdge_; }
  void setOnEdge(bool onEdge) { onEdge_ = onEdge; }
  // Work flag of one handle drag: the vertex has already been moved or queued in it.
  bool marked() const { return marked_; }
  void setMarked(bool marked) { marked_ = marked; }

  // Archived under "vertexType" (the kind's name; none for a kind without one), "vertexPosition",
  // "vertexRatio", "lineIndexs" (only when the vertex rests on lines) and "onEdge". `marked` is not archived.
  std::string archiveClassName() const override { return "QMVertex"; }
  void encode(core::KeyedArchiver& archiver) const override;
  static core::ArchiveResult<std::shared_ptr<QMVertex>> decode(const core::KeyedUnarchiver& unarchiver);

 private:
  std::optional<VertexType> type_ = VertexType::Open;
  gfx::Point position_;
  float ratio_ = 0;
  std::vector<int> lineIndexs_;
  bool onEdge_ = false;
  bool marked_ = false;
};

}  // namespace quilt
