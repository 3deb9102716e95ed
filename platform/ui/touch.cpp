/*
 * Converts a touch's stored window-coordinate locations into a view's coordinates, and picks out
 * an event's touches by view or window.
 */
#include "platform/ui/touch.h"

#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace ui {

gfx::Point Touch::convert(gfx::Point windowPoint, const View* view) const {
  return view ? view->convertPointFromView(windowPoint, nullptr) : windowPoint;
}

gfx::Point Touch::locationInView(const View* view) const {
  return convert(location_, view);
}

gfx::Point Touch::previousLocationInView(const View* view) const {
  return convert(previousLocation_, view);
}

TouchSet Event::touchesForView(const View* view) const {
  TouchSet result;
  for (const auto& t : touches_) {
    // Compares against the weak reference's current target, so a cancelled touch, whose view was
    // reset, matches only a null view.
    if (t->view().get() == view) result.push_back(t);
  }
  return result;
}

TouchSet Event::touchesForWindow(const Window* window) const {
  TouchSet result;
  for (const auto& t : touches_) {
    if (t->window().get() == window) result.push_back(t);
  }
  return result;
}

}  // namespace ui
