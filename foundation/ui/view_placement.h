// Moving one edge of a view's frame while keeping its size. The integer forms take whole points.
#pragma once

#include "platform/ui/view.h"

namespace quilt {

void setViewX(ui::View& view, double x);
void setViewXInt(ui::View& view, int x);
void setViewRightInt(ui::View& view, int right);  // the right edge at `right`
void setViewY(ui::View& view, double y);
void setViewYInt(ui::View& view, int y);
void setViewBottomInt(ui::View& view, int bottom);  // the bottom edge at `bottom`
void setViewOrigin(ui::View& view, double x, double y);

}  // namespace quilt
