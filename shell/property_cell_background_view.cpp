/*
 * Draws a settings row's background as a dark grey rectangle, set in from the table's sides, with
 * all, top or no corners rounded according to the row's type and sub-type. Consecutive rows then
 * read as one rounded group. The view itself is clear, and its content redraws whenever its size
 * changes.
 */
#include "shell/property_cell_background_view.h"

#include "foundation/ui/drawing_helpers.h"

namespace quilt {

namespace {

const gfx::Color kRowGrey = gfx::Color::fromRGB255(66, 66, 66);

}  // namespace

PropertyCellBackgroundView::PropertyCellBackgroundView(const gfx::Rect& frame, int round)
    : ui::View(frame), round_(round) {
  setBackgroundColor(gfx::Color::clear());
  setContentMode(ui::ContentMode::Redraw);
}

// For example, type 0 gives rounded top corners for sub-type 0, square one point shorter for
// sub-type 1, and rounded bottom one point shorter for any other sub-type.
int PropertyCellBackgroundView::roundForRow(int type, int subType) {
  switch (type) {
    case 0:
      return subType == 0 ? kTop : subType == 1 ? kSquareShort : kBottomShort;
    case 1:
      return subType == 0 ? kTopShort : subType == 1 ? kSquare : kBottomShort;
    case 2:
    case 3:
      return kAll;
    case 4:
      return subType == 0 ? kTopShort : (subType == 1 || subType == 2) ? kSquareShort : kBottomShort;
    case 5:
    case 6:
      return subType == 0 ? kTop : subType == 1 ? kSquare : kBottomShort;
    default:
      return kAll;
  }
}

void PropertyCellBackgroundView::draw(gfx::Context& context, const gfx::Rect&) {
  // The group of rows stands 10 points in from each side of the table.
  gfx::Rect box = bounds().insetBy(kGroupInset, 0);
  const bool shorter = round_ == kTopShort || round_ == kBottomShort || round_ == kSquareShort;
  // Short rows lose their bottom point, leaving a gap line before the next row.
  if (shorter) box.size.height -= 1;
  const bool top = round_ == kAll || round_ == kTopShort || round_ == kTop;
  // kBottom is never produced here: every rounded-bottom row is also one point short.
  const bool bottom = round_ == kAll || round_ == kBottomShort;
  context.setFillColor(kRowGrey);
  context.beginPath();
  addCornerRoundedRectPath(context, box, kRadius, top, top, bottom, bottom);
  context.fillPath();
}

}  // namespace quilt
