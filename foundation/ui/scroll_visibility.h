// Whether a rectangle of a scroll view's content is fully visible, scrolling it into view with the least
// movement, and converting between the content and the scroll view's superview. The visible rectangle
// is (content offset, bounds size). Main thread only.
#pragma once

#include "platform/ui/animation_types.h"
#include "platform/ui/controls/scroll_view.h"

namespace quilt {

bool isRectVisible(const ui::ScrollView& scrollView, const gfx::Rect& rect);
// Answers false (and calls the completion with true at once) when the rect is already visible; else
// scrolls, animated over 0.3 s or at once, and answers true. The completion may be null.
bool scrollRectToVisibleAnimatedWithCompletion(ui::ScrollView& scrollView, const gfx::Rect& rect,
                                               bool animated, ui::AnimationCompletion completion);
// The offset that shows the rect from the visible rectangle v, each edge moved only as far as needed; a
// rect larger than v ends aligned on its right or bottom edge.
gfx::Point adjustOffsetToShowRect(const gfx::Rect& rect, const gfx::Rect& visible);

gfx::Point pointConvertFromContentArea(const ui::ScrollView& scrollView, gfx::Point point);
gfx::Point pointConvertToContentArea(const ui::ScrollView& scrollView, gfx::Point point);
gfx::Rect rectConvertFromContentArea(const ui::ScrollView& scrollView, const gfx::Rect& rect);
gfx::Rect rectConvertToContentArea(const ui::ScrollView& scrollView, const gfx::Rect& rect);

}  // namespace quilt
