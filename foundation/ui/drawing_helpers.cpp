/*
 * Builds rounded-rectangle paths, with all corners or only the chosen ones rounded, adds them to a
 * context or appends them to a path, and strokes single lines. Every rectangle shape comes from
 * cornerRoundedPath, so all share one start point and one corner order.
 */
#include "foundation/ui/drawing_helpers.h"

namespace quilt {

using gfx::Point;

namespace {

// Corner flags in path order: top left, top right, bottom right, bottom left.
gfx::Path cornerRoundedPath(const gfx::Rect& r, double radius, const bool (&rounded)[4], bool close) {
  const double minX = r.minX(), midX = r.midX(), maxX = r.maxX();
  const double minY = r.minY(), midY = r.midY(), maxY = r.maxY();
  const Point corners[4] = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
  const Point towards[4] = {{midX, minY}, {maxX, midY}, {midX, maxY}, {minX, midY}};
  gfx::Path path;
  path.moveTo({minX, midY});
  for (int i = 0; i < 4; ++i) {
    if (rounded[i])
      path.addArcToPoint(corners[i], towards[i], radius);
    else
      path.lineTo(corners[i]);
  }
  // Closing draws the final run from the bottom-left corner back to the start; an open path stops
  // after that corner.
  if (close) path.close();
  return path;
}

}  // namespace

void addRoundedRectPath(gfx::Context& context, const gfx::Rect& rect, double radius) {
  context.addPath(cornerRoundedPath(rect, radius, {true, true, true, true}, true));
}

void addRoundedRectToContext(gfx::Context& context, gfx::Rect rect, double radius) {
  addRoundedRectPath(context, rect, radius);
}

void addRoundedRectToMutablePath(gfx::Path& path, const gfx::Rect& rect, double radius) {
  path.append(cornerRoundedPath(rect, radius, {true, true, true, true}, false));
}

void addCornerRoundedRectPath(gfx::Context& context, const gfx::Rect& rect, double radius, bool topLeft,
                              bool topRight, bool bottomRight, bool bottomLeft) {
  context.addPath(cornerRoundedPath(rect, radius, {topLeft, topRight, bottomRight, bottomLeft}, true));
}

void strokeLine(gfx::Context& context, double x1, double y1, double x2, double y2) {
  gfx::Path line;
  line.moveTo({x1, y1});
  line.lineTo({x2, y2});
  // Any path already in the context is cleared first, so only this segment is stroked.
  context.beginPath();
  context.addPath(line);
  context.strokePath();
}

}  // namespace quilt
