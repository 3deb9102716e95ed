/*
 * Takes a scroll view's visible rectangle from its content offset and bounds size. It uses that
 * rectangle to test whether content is fully shown, to find and apply the smallest scroll that
 * shows a rect, and to move points and rects between content coordinates and the coordinates of
 * the scroll view's frame.
 */
#include "foundation/ui/scroll_visibility.h"

#include <algorithm>

#include "platform/ui/animations.h"

namespace quilt {

namespace {
gfx::Rect visibleRect(const ui::ScrollView& scrollView) {
  const gfx::Point offset = scrollView.contentOffset();
  return gfx::Rect(offset.x, offset.y, scrollView.bounds().size.width, scrollView.bounds().size.height);
}
}  // namespace

bool isRectVisible(const ui::ScrollView& scrollView, const gfx::Rect& rect) {
  const gfx::Rect v = visibleRect(scrollView);
  // Edges are inclusive, so a rect equal to the visible rectangle counts as visible.
  return rect.minX() >= v.minX() && rect.maxX() <= v.maxX() && rect.minY() >= v.minY() &&
         rect.maxY() <= v.maxY();
}

// Example: visible (0, 100, 320, 480) and rect (0, 50, 100, 100) move the offset to (0, 50). A
// rect 600 high at y 50 also fails the bottom test, so its offset ends at 170.
gfx::Point adjustOffsetToShowRect(const gfx::Rect& r, const gfx::Rect& v) {
  gfx::Point offset = v.origin;
  if (r.minX() < offset.x) offset.x = std::max(0.0, r.minX());
  if (r.maxX() > offset.x + v.size.width) offset.x = r.maxX() - v.size.width;
  if (r.minY() < offset.y) offset.y = std::max(0.0, r.minY());
  if (r.maxY() > offset.y + v.size.height) offset.y = r.maxY() - v.size.height;
  return offset;
}

bool scrollRectToVisibleAnimatedWithCompletion(ui::ScrollView& scrollView, const gfx::Rect& rect,
                                               bool animated, ui::AnimationCompletion completion) {
  if (isRectVisible(scrollView, rect)) {
    if (completion) completion(true);
    return false;
  }
  const gfx::Point offset = adjustOffsetToShowRect(rect, visibleRect(scrollView));
  if (animated) {
    // The offset is set without the scroll view's own animation; ui::animate times the change over
    // 0.3 s and receives the completion.
    ui::animate(
        0.3, 0, ui::AnimationOptionBeginFromCurrentState, [&] { scrollView.setContentOffset(offset, false); },
        std::move(completion));
  } else {
    scrollView.setContentOffset(offset, false);
    if (completion) completion(true);
  }
  return true;
}

gfx::Point pointConvertFromContentArea(const ui::ScrollView& scrollView, gfx::Point p) {
  const gfx::Point frame = scrollView.frame().origin, offset = scrollView.contentOffset();
  // With frame origin (10, 20) and offset (0, 100), content point (5, 150) maps to (15, 70);
  // pointConvertToContentArea undoes this. The rect versions move only the origin.
  return {p.x + frame.x - offset.x, p.y + frame.y - offset.y};
}

gfx::Point pointConvertToContentArea(const ui::ScrollView& scrollView, gfx::Point p) {
  const gfx::Point frame = scrollView.frame().origin, offset = scrollView.contentOffset();
  return {p.x + offset.x - frame.x, p.y + offset.y - frame.y};
}

gfx::Rect rectConvertFromContentArea(const ui::ScrollView& scrollView, const gfx::Rect& rect) {
  return gfx::Rect(pointConvertFromContentArea(scrollView, rect.origin), rect.size);
}

gfx::Rect rectConvertToContentArea(const ui::ScrollView& scrollView, const gfx::Rect& rect) {
  return gfx::Rect(pointConvertToContentArea(scrollView, rect.origin), rect.size);
}

}  // namespace quilt
