// A horizontally scrolling strip that lays out a group of buttons (a UTTabArray) and reports the pressed
// button, with its tool, to a delegate. A pressed button scrolls to the middle of the strip as far as the
// content allows. The bar does not clip, so a shadow strip may lie outside it. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "foundation/ui/tab_array.h"
#include "platform/ui/controls/scroll_view.h"

namespace quilt {

class UTTabBar;

class UTTabBarDelegate {
 public:
  virtual ~UTTabBarDelegate() = default;
  // The bar, the pressed button and the button's tool (null when it has none).
  virtual void tabBarClickedButtonWithTool(const std::shared_ptr<UTTabBar>& bar, const ButtonPtr& button,
                                           const Tool& tool) = 0;
};

class UTTabBar : public ui::View {
 public:
  static std::shared_ptr<UTTabBar> createWithFrame(const gfx::Rect& frame);
  explicit UTTabBar(const gfx::Rect& frame);  // use createWithFrame

  const std::shared_ptr<UTTabArray>& tabArray() const { return tabArray_; }
  void set_tabArray(std::shared_ptr<UTTabArray> tabArray) { tabArray_ = std::move(tabArray); }
  // Keeps the group, becomes its click receiver and puts its buttons into the scroll view. Once per bar.
  void setTabArray(std::shared_ptr<UTTabArray> tabArray);
  bool isNull() const { return tabArray_ == nullptr; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  std::shared_ptr<UTTabBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UTTabBarDelegate>& delegate) { delegate_ = delegate; }
  // A second receiver of presses (hold it weakly in the function).
  void setClickTargetAction(std::function<void(const ButtonPtr&)> action) {
    clickAction_ = std::move(action);
  }

  // Every button as wide as the bar divided among them, the last taking the remainder.
  void stretchableLayout();
  // So that `displayCount` buttons fill the bar (0: all of them); the rest lie beyond the right edge.
  void stretchableLayoutByDisplayCount(int displayCount);
  // Buttons keep their widths; spaced by the gap after the margin, centred or spread evenly when the
  // row is narrower than the bar.
  void layoutByMarginGapAlignCenter(int margin, int gap, bool alignCenter);
  // An image strip below the bar (non-zero side) or above it (side 0).
  void setShadowSide(const gfx::ImagePtr& image, int side);

  void tabClicked(const ButtonPtr& button);

 private:
  void layoutWidths(const std::vector<double>& widths);

  std::shared_ptr<UTTabArray> tabArray_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::weak_ptr<UTTabBarDelegate> delegate_;
  std::function<void(const ButtonPtr&)> clickAction_;
};

// Scrolls so that the rect's middle comes to the middle of the scroll view, within the content.
void scrollToCenterPosition(ui::ScrollView& scrollView, const gfx::Rect& rect);
// An image view of the image along the top (side 0) or bottom edge of the view, outside it.
void addShadowStrip(ui::View& view, const gfx::ImagePtr& image, int side);

}  // namespace quilt
