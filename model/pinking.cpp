/*
 * Turns a pinking style into the closed outline of a page: a table indexed by the style's
 * enumeration position gives each style's motif path data and its design sizes, and pinkingStyle
 * looks it up with "None" and out-of-range values giving nullptr. The inset helpers subtract
 * border plus margin from a size or rectangle. pinkingLayout scales the corner box and works out
 * how many edge tiles go on each side and how long each one is. makePinkingPath uses that layout
 * to append scaled and quarter-turned corner and tile motifs clockwise round the rectangle into
 * one path.
 */
#include "model/pinking.h"

#include <array>
#include <cmath>

#include "foundation/enum_names.h"
#include "foundation/svg_path.h"

namespace quilt {

namespace {

constexpr const char* kGrecianCorner = "M5.483,15.5v-5.033L0.5,10.468V0.5h9.966v4.983H15.5";
constexpr const char* kGrecianEdge = "M0,5.473h3.547V0.5h8.875v4.973H16";
constexpr const char* kDragonBackCorner =
    "M7.701,26.011l-0.004-0.23L0.015,19.9l7.681-5.879L0.098,8.709L0.096,0.171h8.651L14.082,7.5l5.902-7.489l5."
    "902,7.57l0.129,0.001";
constexpr const char* kDragonBackEdge = "M0,7.613l0.318,0.005L6.592,0l6.025,7.618H13";
constexpr const char* kCheeseCorner =
    "M0,20v-2.758c2,0,4-2.069,4-4.828c0-2.758-2-4.828-4-4.828V0h8l0,0c0,2.07,1.79,4.141,4.457,4.141c2.352,0,"
    "4."
    "211-2.072,4.211-4.141l0,0H20";
constexpr const char* kCheeseEdge =
    "M0,0h3.479l0,0c0,2.079,2.136,4.158,4.37,4.158c3.067,0,4.673-2.079,4.673-4.158l0,0h3.479";
constexpr const char* kWaveCorner =
    "M2.955,26.011v-1.415c-2.167-2.17-2.954-3.972-2.954-6.862c0-2.893,0.786-5.431,2.954-6.877V2.903h7.946c1."
    "445-1.446,3.019-2.892,7.163-2.892c3.271,0,5.119,1.446,6.563,2.892h1.375";
constexpr const char* kWaveEdge =
    "M0.017,2.983h1.449c1.488-1.485,3.57-2.97,7.304-2.97c2.742,0,5.344,1.484,6.832,2.97h1.415";
constexpr const char* kJigsawCorner =
    "M4.886,26.036v-2.51l0,0c-2.772,0-4.851-2.771-4.851-5.545c0-2.771,2.079-4.85,4.851-4.85l0,0V5.575h8."
    "315c0-0.693,0-0.693,0-0.693c0-2.772,2.078-4.851,4.85-4.851c2.772,0,4.852,2.079,4.852,4.851c0,0,0,0,0,0."
    "693h3.069";
constexpr const char* kJigsawEdge =
    "M0.015,5.565h3.121c0-0.693,0-0.693,0-0.693c0-2.772,2.454-4.851,5.226-4.851c2.771,0,5.001,2.079,5.001,4."
    "851c0,0,0,0,0,0.693h3.648";
constexpr const char* kBubbleCorner =
    "M4.895,20.008v-0.099c0,0-4.889-0.443-4.889-5.196c0-4.198,3.72-4.711,3.72-4.711s-3.72-0.688-3.72-5."
    "006c0-2.985,2.046-4.988,5.075-4.988c3.877,0,4.572,3.85,4.572,3.85s0.779-3.85,4.975-3.85c4.586,0,5.189,4."
    "543,5.189,4.543h0.188";
constexpr const char* kBubbleEdge =
    "M0.038,4.541h0.174c0,0,0.56-4.543,4.82-4.543h0.012c4.259,0,4.82,4.543,4.82,4.543h0.174";
constexpr const char* kCloudCorner =
    "M0,34c0,-4.95838,3.54103,-9.20809,7.79191,-10.6243c-4.25089,-2.12603,-7.79191,-6.37456,-7.79191,-11."
    "3353c0,-7.08323,4.9572,-12.0404,12.0404,-12.0404c4.95838,0,9.91677,3.54221,11.3329,7.79191c1.41854,-4."
    "25089,5.66824,-7.79191,10.6266,-7.79191l0,0";
constexpr const char* kCloudEdge =
    "M0,0l0,0c9.93343,0,11.3567,9.70192,11.3567,9.70192c0,0,1.17996,-9.70192,10.6468,-9.70192";
constexpr const char* kAztecCorner =
    "M5.113,16l0.015-2.14h-2.21v-2.943H0.522V0.516h10.344l0.001,2.377h2.999v2.213H16";
constexpr const char* kAztecEdge = "M0,5.107h2.183V2.854h3.17V0.516h5.069v2.378h3.401v2.213H16";
constexpr const char* kZipperCorner = "M4.483,15.5v-3.033L0.5,9.468V0.5h8.966l3,3.983H15.5";
constexpr const char* kZipperEdge = "M0,4.473h2.547l2-3.973h6.875l2,3.973H16";
constexpr const char* kRomanCorner =
    "M3.938,20c0,0,0.104-8.029,4.335-11.812c5.103-4.562,9.844-4.312,11.688-4.25";
constexpr const char* kRomanEdge =
    "M0,3.969c0,0,1.453-0.172,5.545,2.928c3.005,2.018,12.97,5.518,22.645-3.5c0.865,0.823,11.57,11.447,24.745,"
    "2."
    "141c2.182-1.523,3.605-1.585,3.605-1.585";
constexpr const char* kSalloonCorner = "M15,20v-5h5";
constexpr const char* kSalloonEdge =
    "M0,15h15C17.168,7.103,35.753,2.606,52.492,2.551C69.004,2.497,86.157,6.541,90,15h15";
constexpr const char* kCornerCorner =
    "M6.428,20v-1.509c0.55,0.087,1.108,0.146,1.683,0.146c5.819,0,10.538-4.723,10.538-10.541c0-0.561-0.057-1."
    "13-0.141-1.667H20";
constexpr const char* kCornerEdge = "M0,6.428h20";
constexpr const char* kPillowCorner =
    "M10,24c-5.329-1.102-9.2-5.945-9.2-11.6c0-6.473,5.126-11.598,11.6-11.598c5.934,0,10.826,3.476,11.6,9.198";
constexpr const char* kPillowEdge =
    "M0,10c6.614-2.75,19.523-5.517,31.438-5.602c0,0,0,0,0.001,0l0,0C43.357,4.482,56.388,7.25,63,10";
constexpr const char* kLongWaveCorner = "M4,30c0,0,0.502-15.586,10.5-26c0,0,3.322,5.127,15.5,7.7";
constexpr const char* kLongWaveEdge =
    "M0,11.7c12.098,4.192,30.519,7.083,52.58-0.914C69.052,4.814,84.333,1.043,94.871,4";

// Every style after "None", in order ("Cushion" and "Knight" reuse the motifs of "Bubble" and "DragonBack").
constexpr std::array<PinkingStyle, enumCount<FramePinking>() - 1> kStyles = {{
    {8, 15, 15, 15, false, kGrecianCorner, kGrecianEdge},
    {10, 26, 13, 26, false, kDragonBackCorner, kDragonBackEdge},
    {6, 20, 16, 20, false, kCheeseCorner, kCheeseEdge},
    {6, 26, 17, 26, false, kWaveCorner, kWaveEdge},
    {8, 26, 17, 26, false, kJigsawCorner, kJigsawEdge},
    {6, 20, 10, 20, false, kBubbleCorner, kBubbleEdge},
    {10, 34, 22, 34, false, kCloudCorner, kCloudEdge},
    {8, 16, 16, 16, false, kAztecCorner, kAztecEdge},
    {8, 15, 15, 15, false, kZipperCorner, kZipperEdge},
    {12, 20, 56.54, 20, true, kRomanCorner, kRomanEdge},
    {18, 20, 105, 20, true, kSalloonCorner, kSalloonEdge},
    {16, 20, 20, 20, true, kCornerCorner, kCornerEdge},
    {12, 24, 63, 24, true, kPillowCorner, kPillowEdge},
    {7, 20, 10, 20, true, kBubbleCorner, kBubbleEdge},
    {10, 26, 13, 26, true, kDragonBackCorner, kDragonBackEdge},
    {18, 30, 94.87, 30, true, kLongWaveCorner, kLongWaveEdge},
}};

// Whole tiles of `tileLength` that fit in `space`; none when not even one does.
int tilesThatFit(double space, double tileLength) {
  // Written as negated comparisons so that a NaN space or length also gives 0, along with zero and
  // negative values.
  if (!(space > 0) || !(tileLength > 0)) return 0;
  // For example, 140 points of space with 30-point tiles gives 4.67, which truncates to 4.
  const double count = std::trunc(space / tileLength);
  // The 1e6 cap keeps the int cast in range when a tiny tile length makes the quotient huge.
  return count >= 1 ? static_cast<int>(std::fmin(count, 1e6)) : 0;
}

// Quarter turns clockwise on a screen whose y grows downwards.
gfx::AffineTransform quarterTurns(int turns) {
  // Masking with 3 reduces any count to 0..3, so 4 turns is none and -1 acts as 3.
  switch (turns & 3) {
    case 1:
      return {0, 1, -1, 0, 0, 0};
    case 2:
      return {-1, 0, 0, -1, 0, 0};
    case 3:
      return {0, -1, 1, 0, 0, 0};
    default:
      return {};
  }
}

// A corner motif scaled by `scale`, turned about the centre of its scaled box, the box placed at
// `origin`. The turn follows the scaling, so it must be about the scaled box's centre: turning about the
// unscaled one would shift every turned corner by (1 - scale) times the box.
gfx::AffineTransform cornerPlacement(double scale, double box, int turns, gfx::Point origin) {
  // For example, with scale 2, a 15-unit box and two turns, the centre is (15, 15) and the turned
  // centre is (-15, -15). The translation then adds (30, 30), which moves the turned box from
  // [-30, 0] back to [0, 30] past the origin.
  const gfx::AffineTransform turn = quarterTurns(turns);
  const gfx::Point centre{box * scale / 2, box * scale / 2};
  const gfx::Point turnedCentre = turn.apply(centre);
  return gfx::AffineTransform::scaling(scale, scale)
      .concat(turn)
      .concat(gfx::AffineTransform::translation(origin.x + centre.x - turnedCentre.x,
                                                origin.y + centre.y - turnedCentre.y));
}

// An edge tile stretched along the edge to `length`, scaled across it by `scale`, turned so that it runs
// along the side, its start at `start` on the side's outer line.
gfx::AffineTransform tilePlacement(double stretch, double scale, int turns, gfx::Point start) {
  // Unlike corners, tiles are not re-centred: the turn pivots on the tile's start. With two turns
  // a tile runs leftwards from `start` and its inside faces up, which is why the bottom edge's
  // starts step leftwards.
  return gfx::AffineTransform::scaling(stretch, scale)
      .concat(quarterTurns(turns))
      .concat(gfx::AffineTransform::translation(start.x, start.y));
}

}  // namespace

// Only the table's own entries are reachable. The enumeration check stops an arbitrary cast value
// from indexing past the array.
const PinkingStyle* pinkingStyle(FramePinking style) {
  if (style == FramePinking::None || !isEnumValue(style)) return nullptr;
  // Index minus one because "None" takes position 0 in the enumeration but has no row in the
  // table.
  return &kStyles[static_cast<size_t>(enumIndex(style) - 1)];
}

// Both dimensions lose the inset twice, once for each side. For example, margin 8 and border 4
// take a 300-wide size down to 276.
gfx::Size insetSizeForPinking(gfx::Size size, FramePinking style, double border) {
  const PinkingStyle* s = pinkingStyle(style);
  if (!s) return size;
  const double inset = 2 * (border + s->margin);
  return {size.width - inset, size.height - inset};
}

// The origin moves in by one inset and the size shrinks by two, so the result stays centred in
// `rect`.
gfx::Rect insetRectForPinking(const gfx::Rect& rect, FramePinking style, double border) {
  const PinkingStyle* s = pinkingStyle(style);
  if (!s) return rect;
  const double inset = border + s->margin;
  return gfx::Rect(rect.origin.x + inset, rect.origin.y + inset, rect.size.width - 2 * inset,
                   rect.size.height - 2 * inset);
}

// Worked example: a design corner of 15, a tile of 15, scale 2 and width 200 give a 30-point
// corner box, 140 points across and 4 whole tiles, each stretched to 35 points.
PinkingLayout pinkingLayout(double width, double height, FramePinking style, double scale) {
  PinkingLayout layout;
  const PinkingStyle* s = pinkingStyle(style);
  if (!s) return layout;
  // Only the corner and tile sizes scale; the margin used by the inset helpers does not.
  layout.cornerSize = s->cornerSize * scale;
  const double tile = s->tileLength * scale;
  const double across = width - 2 * layout.cornerSize, down = height - 2 * layout.cornerSize;
  if (s->stretched) {
    // One tile per side whatever the side's length, so its length below is simply the whole space
    // between the corners.
    layout.horizontalTiles = layout.verticalTiles = 1;
  } else {
    layout.horizontalTiles = tilesThatFit(across, tile);
    layout.verticalTiles = tilesThatFit(down, tile);
  }
  // A side without tiles has no tile length (the corner boxes then follow each other directly).
  if (layout.horizontalTiles > 0) layout.horizontalLength = across / layout.horizontalTiles;
  if (layout.verticalTiles > 0) layout.verticalLength = down / layout.verticalTiles;
  return layout;
}

// Only the style's presence decides between the motif outline and the plain rectangle; the layout
// is computed only when motifs exist.
gfx::Path makePinkingPath(double x, double y, double width, double height, FramePinking style, double scale) {
  gfx::Path path;
  const PinkingStyle* s = pinkingStyle(style);
  if (!s) {
    path.addRect(gfx::Rect(x, y, width, height));
    return path;
  }
  const PinkingLayout layout = pinkingLayout(width, height, style, scale);
  const double cw = layout.cornerSize, lh = layout.horizontalLength, lv = layout.verticalLength;
  const int nh = layout.horizontalTiles, nv = layout.verticalTiles;
  // Stretch maps design length onto page length along the edge, while thickness keeps `scale`. In
  // the example above, 35 / 15 ≈ 2.33 along and 2 across.
  const double stretchH = lh / s->tileLength, stretchV = lv / s->tileLength;

  // Only the first corner is appended with false; every later append passes true. Together with
  // the final close, this makes the whole outline one subpath.
  bool first = true;
  auto corner = [&](int turns, gfx::Point origin) {
    const gfx::AffineTransform t = cornerPlacement(scale, s->cornerSize, turns, origin);
    appendSvgToPath(path, &t, s->cornerShape, !first);
    first = false;
  };
  auto tile = [&](double stretch, int turns, gfx::Point start) {
    const gfx::AffineTransform t = tilePlacement(stretch, scale, turns, start);
    appendSvgToPath(path, &t, s->edgeShape, true);
  };

  // The order below walks clockwise: top-left corner, top tiles, top-right, right tiles,
  // bottom-right, bottom tiles, bottom-left, left tiles.
  corner(0, {x, y});
  for (int i = 0; i < nh; ++i) tile(stretchH, 0, {x + cw + i * lh, y});
  // With tiles, nh * lh equals the space across, so this lands at x + width - cw. With none, the
  // box follows the top-left box directly.
  corner(1, {x + cw + nh * lh, y});
  // Right-side tiles start on the outer line x + width; one quarter turn points their inside
  // towards smaller x.
  for (int i = 0; i < nv; ++i) tile(stretchV, 1, {x + width, y + cw + i * lv});
  // The origin is the turned box's top-left, so the box ends flush with the right and with the
  // last side tile.
  corner(2, {x + width - cw, y + cw + nv * lv});
  // Bottom tiles start at the right end and step leftwards, because two turns make each tile run
  // towards smaller x.
  for (int i = 0; i < nh; ++i) tile(stretchH, 2, {x + width - cw - i * lh, y + height});
  // The bottom-left box starts where the bottom edge ended.
  corner(3, {x + width - cw - nh * lh - cw, y + height - cw});
  // Left tiles step upwards from the bottom-left box, so the last one ends at y + cw, where the
  // first corner began.
  for (int i = 0; i < nv; ++i) tile(stretchV, 3, {x, y + height - cw - i * lv});
  // Closing joins the last left tile back to the first corner's start.
  path.close();
  return path;
}

}  // namespace quilt
