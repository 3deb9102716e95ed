// A container that shows one of its views and slides sideways from one to another. While a slide runs
// one further request waits (a newer one replaces it) and runs as soon as the slide ends. Main thread
// only.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controls/scroll_view.h"

namespace quilt {

class UTSlideView : public ui::View {
 public:
  static constexpr double kSlideDuration = 0.4;

  static std::shared_ptr<UTSlideView> createWithFrameViews(const gfx::Rect& frame,
                                                           std::vector<std::shared_ptr<ui::View>> views);
  UTSlideView(const gfx::Rect& frame,
              std::vector<std::shared_ptr<ui::View>> views);  // use createWithFrameViews

  const std::vector<std::shared_ptr<ui::View>>& views() const { return views_; }
  void set_views(std::vector<std::shared_ptr<ui::View>> views) { views_ = std::move(views); }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  std::shared_ptr<ui::View> currentView() const { return currentView_.lock(); }
  bool isAnimating() const { return animating_; }

  // Shows the view, sliding from the current one when animated: forward (in from the right) when the
  // view comes later in `views` (or is not in it), else backward.
  void showViewWithAnimation(const std::shared_ptr<ui::View>& view, bool animated);
  // An index outside `views` shows nothing and is logged.
  void showViewByIndexWithAnimation(int index, bool animated);
  void setShadowSide(const gfx::ImagePtr& image, int side);

 private:
  void showViewNow(const std::shared_ptr<ui::View>& view, bool animated);
  void showAnimationDidStop(const std::shared_ptr<ui::View>& arrived);
  bool doPendingAnimation();
  int indexOf(const ui::View* view) const;

  std::vector<std::shared_ptr<ui::View>> views_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::weak_ptr<ui::View> currentView_;
  bool animating_ = false;
  std::weak_ptr<ui::View> pendingView_;
  bool hasPendingView_ = false;
  bool pendingAnimation_ = false;
};

}  // namespace quilt
