/*
 * Every setter keeps the frame's size and replaces only the origin, through setViewOrigin. The
 * right and bottom forms subtract the width or height: right 300 with width 100 puts x at 200.
 */
#include "foundation/ui/view_placement.h"

namespace quilt {

void setViewOrigin(ui::View& view, double x, double y) {
  gfx::Rect frame = view.frame();
  frame.origin = {x, y};
  view.setFrame(frame);
}

void setViewX(ui::View& view, double x) {
  setViewOrigin(view, x, view.frame().origin.y);
}
void setViewXInt(ui::View& view, int x) {
  setViewX(view, x);
}
void setViewRightInt(ui::View& view, int right) {
  setViewX(view, right - view.frame().size.width);
}
void setViewY(ui::View& view, double y) {
  setViewOrigin(view, view.frame().origin.x, y);
}
void setViewYInt(ui::View& view, int y) {
  setViewY(view, y);
}
void setViewBottomInt(ui::View& view, int bottom) {
  setViewY(view, bottom - view.frame().size.height);
}

}  // namespace quilt
