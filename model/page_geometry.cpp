// Where a page's frame, cells and outline lie for a page size, and the path caches built from them.
#include <cstdint>
#include <vector>

#include "foundation/enum_names.h"
#include "foundation/geometry_utilities.h"
#include "foundation/polygon_paths.h"
#include "model/page.h"
#include "model/pinking.h"
#include "platform/core/log.h"

namespace quilt {

namespace {

// The pinking outline is laid on the page rectangle inset by this much, and the margins count from it.
constexpr double kPinkingBorder = 3;
// Radius of rounded cell corners and length cut off chamfered ones.
constexpr double kCornerSize = 6;

// A cell's polygon mapped onto the cell area, before and after the inner frame is taken off. Local to
// each call, so that pages on different threads never share working storage.
struct CellPolygon {
  std::vector<gfx::Point> whole;
  std::vector<gfx::Point> inset;
};

bool validCell(const QMTemplate* tmpl, int section) {
  return tmpl && section >= 0 && static_cast<size_t>(section) < tmpl->sections().size();
}

}  // namespace

gfx::Rect Page::calcFrameRect(const gfx::Rect& pageRect) const {
  return insetRectForPinking(pageRect, framePinking_, kPinkingBorder);
}

gfx::Size Page::calcFrameSize(gfx::Size pageSize) const {
  return insetSizeForPinking(pageSize, framePinking_, kPinkingBorder);
}

gfx::Rect Page::calcImageRect(const gfx::Rect& pageRect) const {
  gfx::Rect rect = calcFrameRect(pageRect);
  rect.origin.x += outFrameThickness_;
  rect.origin.y += outFrameThickness_;
  rect.size.width -= 2 * outFrameThickness_;
  rect.size.height -= 2 * outFrameThickness_ + bottomFrameThickness_;
  return rect;
}

gfx::Size Page::calcImageSize(gfx::Size pageSize) const {
  const gfx::Size frame = calcFrameSize(pageSize);
  return {frame.width - 2 * outFrameThickness_,
          frame.height - 2 * outFrameThickness_ - bottomFrameThickness_};
}

gfx::Rect Page::getInstantTextRect(gfx::Size pageSize) const {
  if (!tmpl_ || tmpl_->vertexs().size() < 6) return {};
  const gfx::Rect area = calcImageRect(gfx::Rect({0, 0}, pageSize));
  gfx::Point corners[2] = {tmpl_->vertexs()[5].position(), tmpl_->vertexs()[2].position()};
  mapUnitPointsToRect(corners, area);
  const gfx::Point top = corners[0], bottom = corners[1];
  return {top.x, top.y + 8, bottom.x - top.x, bottom.y - (top.y + 8)};
}

namespace {

CellPolygon cellPolygon(const QMTemplate& tmpl, int section, const gfx::Rect& area, double innerThickness) {
  CellPolygon cell;
  tmpl.countAndPointsAtSection(cell.whole, section);
  std::vector<uint8_t> borders;
  tmpl.borderTagsAtSection(borders, section);
  // Edges on the page border keep no gap of their own: the outer frame separates them from the edge.
  std::vector<double> distances(cell.whole.size(), innerThickness);
  for (size_t i = 0; i < distances.size() && i < borders.size(); ++i)
    if (borders[i]) distances[i] = 0;
  mapUnitPointsToRect(cell.whole, area);
  cell.inset = cell.whole;
  insetPolygon(cell.inset, distances);
  return cell;
}

gfx::Path outlineOf(const QMTemplate& tmpl, int section, const std::vector<gfx::Point>& inset,
                    FrameCorner corner) {
  gfx::Path path;
  std::vector<uint8_t> tags;
  if (corner == FrameCorner::Round || corner == FrameCorner::Cutted) tmpl.cornerTagsAtSection(tags, section);
  switch (corner) {
    case FrameCorner::Round:
      addCornerRoundedPolygonToPath(path, inset, tags, kCornerSize);
      break;
    case FrameCorner::RoundCell:
      addRoundedPolygonToPath(path, inset, kCornerSize);
      break;
    case FrameCorner::Cutted:
      addCornerChamferedPolygonToPath(path, inset, tags, kCornerSize);
      break;
    case FrameCorner::CuttedCell:
      addChamferedPolygonToPath(path, inset, kCornerSize);
      break;
    default:
      addPolygonToPath(path, inset);
      break;
  }
  return path;
}

}  // namespace

gfx::Path Page::makePathOfSectionPageSize(int section, gfx::Size pageSize) const {
  if (!validCell(tmpl_.get(), section)) return {};
  const gfx::Rect area = calcImageRect(gfx::Rect({0, 0}, pageSize));
  const CellPolygon cell = cellPolygon(*tmpl_, section, area, inFrameThickness_);
  return outlineOf(*tmpl_, section, cell.inset, frameCorner_);
}

gfx::Path Page::makeClipPathOfSectionPageSize(int section, gfx::Size pageSize) {
  if (!validCell(tmpl_.get(), section)) return {};
  const gfx::Rect area = calcImageRect(gfx::Rect({0, 0}, pageSize));
  const CellPolygon cell = cellPolygon(*tmpl_, section, area, inFrameThickness_);
  gfx::Path path;
  addPolygonToPath(path, cell.whole);
  if (static_cast<size_t>(section) < sections_.size())
    sections_[static_cast<size_t>(section)]->setClipRect(boundingRectOfPoints(cell.inset));
  return path;
}

gfx::Path Page::makeFramePathForPageSize(gfx::Size pageSize) {
  gfx::Path holes;
  if (!tmpl_) return holes;
  const gfx::Rect area = calcImageRect(gfx::Rect({0, 0}, pageSize));
  const bool pip = photoType_ == PhotoType::PIP;
  const int cells = static_cast<int>(std::min(tmpl_->sections().size(), sections_.size()));
  for (int i = 0; i < cells; ++i) {
    Section& section = *sections_[static_cast<size_t>(i)];
    const CellPolygon cell = cellPolygon(*tmpl_, i, area, inFrameThickness_);
    gfx::Path outline = outlineOf(*tmpl_, i, cell.inset, frameCorner_);
    gfx::Path clip;
    addPolygonToPath(clip, cell.whole);
    section.setClipRect(boundingRectOfPoints(cell.inset));
    const bool hole = section.hideType() != HideType::HiddenFromFrame && !(pip && i != 0);
    if (hole) holes.append(outline);
    section.setPathRef(std::move(outline));
    section.setClipRef(std::move(clip));
  }
  return holes;
}

gfx::Path Page::makePinkingPathByScalePageSize(double scale, gfx::Size pageSize) const {
  if (framePinking_ == FramePinking::None) {
    gfx::Path path;
    path.addRect(gfx::Rect({0, 0}, pageSize));
    return path;
  }
  return makePinkingPath(kPinkingBorder, kPinkingBorder, pageSize.width - 2 * kPinkingBorder,
                         pageSize.height - 2 * kPinkingBorder, framePinking_, scale);
}

void Page::updateFramePathForPageSize(gfx::Size pageSize) {
  if (frameRef_) return;
  frameRef_ = makeFramePathForPageSize(pageSize);
  core::log("Frame Updated");
}

void Page::updatePinkingPathByScalePageSize(double scale, gfx::Size pageSize) {
  if (pinkingRef_) return;
  pinkingRef_ = makePinkingPathByScalePageSize(scale, pageSize);
  core::log("Pinking Updated");
}

}  // namespace quilt
