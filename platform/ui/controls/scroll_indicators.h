// The two bars of a scroll view that show which part of the content is visible: placed by the visible
// share and position while the content moves, shrinking while it is pulled past an edge, and faded out a
// moment after it stops.
#pragma once

#include <memory>

#include "platform/core/run_loop.h"
#include "platform/graphics/geometry.h"
#include "platform/ui/view.h"

namespace ui {

enum class IndicatorStyle { Default, Black, White };

class ScrollIndicators {
 public:
  // What the bars' places depend on; bounds and insets are the scroll view's.
  struct Layout {
    gfx::Rect bounds;
    gfx::Size contentSize;
    gfx::EdgeInsets contentInset, indicatorInsets;
    bool showsHorizontal = true, showsVertical = true;
    IndicatorStyle style = IndicatorStyle::Default;
    bool moving = false;  // the content is being dragged, coasting, animating or zoomed
  };

  ScrollIndicators() = default;
  ~ScrollIndicators();
  ScrollIndicators(const ScrollIndicators&) = delete;
  ScrollIndicators& operator=(const ScrollIndicators&) = delete;

  // Places the bars in `scrollView` (added on top of its subviews the first time they are needed) and,
  // while the content moves, shows them and calls off a pending fade. Nothing happens before the content
  // first moves.
  void update(View& scrollView, const Layout& layout);
  // Fades the shown bars out after a short pause.
  void hideSoon();
  bool exist() const { return horizontal_ || vertical_; }
  bool contains(const View* view) const;

 private:
  std::shared_ptr<View> horizontal_, vertical_;
  core::TaskId hideCall_ = 0;
};

}  // namespace ui
