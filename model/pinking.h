// Pinking: the decorative outer edge of a page (a stamp's perforation, a pinked fabric edge).
//
// Each style but "None" repeats an edge motif along every side and puts a corner motif in every corner.
// The motifs are path data drawn for the top-left corner and for the top edge (running left to right, the
// outside at y = 0, the inside towards larger y); the other sides use them turned by quarter turns. "None"
// and any value outside the enumeration have no motifs: their outline is the plain rectangle.
#pragma once

#include "foundation/enum_names.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/path.h"

namespace quilt {

struct PinkingStyle {
  double margin;         // page points from the outline's rectangle to the frame inside it (not scaled)
  double cornerSize;     // width and height of the corner motif's box, in design units
  double tileLength;     // length of the edge motif along the edge, in design units
  double tileThickness;  // its thickness across the edge
  bool stretched;        // one tile per side stretched to fill it, instead of whole tiles repeated
  const char* cornerShape;
  const char* edgeShape;
};

// The style's values; nullptr for "None" and for values outside the enumeration.
const PinkingStyle* pinkingStyle(FramePinking style);

// The size (rectangle) less border + margin on every side; unchanged for a style without motifs.
gfx::Size insetSizeForPinking(gfx::Size size, FramePinking style, double border);
gfx::Rect insetRectForPinking(const gfx::Rect& rect, FramePinking style, double border);

// How the motifs are laid along a rectangle at a motif scale.
struct PinkingLayout {
  double cornerSize = 0;        // the corner box's side in page points
  int horizontalTiles = 0;      // tiles along the top and along the bottom
  int verticalTiles = 0;        // tiles along each side
  double horizontalLength = 0;  // length of one top or bottom tile; 0 when there are none
  double verticalLength = 0;    // length of one side tile; 0 when there are none
};
// Repeated styles lay as many whole tiles as fit between the corner boxes and stretch them to fill the
// space exactly; a side too short for one tile gets none. Stretched styles always lay one tile per side.
// "None" and unknown styles lay nothing.
PinkingLayout pinkingLayout(double width, double height, FramePinking style, double scale);

// The closed outline of the rectangle (x, y, width, height) for the style, every motif scaled by `scale`:
// one clockwise subpath through the corner motifs and the edge tiles between them. The plain rectangle for
// "None" and for unknown styles.
gfx::Path makePinkingPath(double x, double y, double width, double height, FramePinking style, double scale);

}  // namespace quilt
