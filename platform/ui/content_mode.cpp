/*
 * Gives the rect that content of a given size takes in bounds under a content mode. The stretching
 * modes fill the bounds, the aspect modes leave the fit to gfx::placeWithAspect, and the rest keep
 * the content's size and pin it to an edge or corner.
 */
#include "platform/ui/content_mode.h"

namespace ui {

gfx::Rect placeContent(ContentMode mode, gfx::Size content, const gfx::Rect& bounds) {
  const double bw = bounds.size.width, bh = bounds.size.height;
  const double cw = content.width, ch = content.height;
  const double x0 = bounds.origin.x, y0 = bounds.origin.y;
  switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
      return bounds;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
      // Content with no width or height has no aspect ratio, so it simply fills the bounds.
      if (cw <= 0 || ch <= 0) return bounds;
      return gfx::placeWithAspect(content, bounds,
                                  mode == ContentMode::ScaleAspectFit ? gfx::Aspect::Fit : gfx::Aspect::Fill)
          .rect;
    }
    default:
      break;
  }
  // The remaining modes keep the content's size and only choose where it sits.
  double x = x0 + (bw - cw) / 2, y = y0 + (bh - ch) / 2;
  switch (mode) {
    case ContentMode::Top:
      y = y0;
      break;
    case ContentMode::Bottom:
      y = y0 + bh - ch;
      break;
    case ContentMode::Left:
      x = x0;
      break;
    case ContentMode::Right:
      x = x0 + bw - cw;
      break;
    case ContentMode::TopLeft:
      x = x0;
      y = y0;
      break;
    case ContentMode::TopRight:
      x = x0 + bw - cw;
      y = y0;
      break;
    case ContentMode::BottomLeft:
      x = x0;
      y = y0 + bh - ch;
      break;
    case ContentMode::BottomRight:
      x = x0 + bw - cw;
      y = y0 + bh - ch;
      break;
    default:
      break;
  }
  return gfx::Rect(x, y, cw, ch);
}

}  // namespace ui
