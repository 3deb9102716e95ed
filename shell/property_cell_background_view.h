// The dark grey background of a settings row: a rounded rectangle, or only its top or bottom corners
// rounded, so that the rows of a section join into one rounded group.
#pragma once

#include "platform/ui/view.h"

namespace quilt {

class PropertyCellBackgroundView : public ui::View {
 public:
  // 0 all corners rounded; 1 top corners, one point shorter; 2 top corners; 3 bottom corners, one point
  // shorter; 4 square, one point shorter; 5 square. A shorter row leaves the one-point line between rows.
  enum Round : int { kAll = 0, kTopShort = 1, kTop = 2, kBottomShort = 3, kSquareShort = 4, kSquare = 5 };
  static constexpr double kRadius = 8;
  static constexpr double kGroupInset = 10;

  PropertyCellBackgroundView(const gfx::Rect& frame, int round);

  int round() const { return round_; }
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

  // The shape of a row of that type and sub-type.
  static int roundForRow(int type, int subType);

 private:
  int round_;
};

}  // namespace quilt
