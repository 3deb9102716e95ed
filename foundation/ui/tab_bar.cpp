/*
 * Lays out a UTTabArray's buttons in a clipping scroll view inside a bar that does not clip, and
 * handles their presses. setTabArray makes the bar the group's click receiver and moves the
 * buttons into the scroll view. The layout methods set the button frames and the content width
 * that scrollToCenterPosition later scrolls within. A press scrolls its button toward the middle
 * and then tells the delegate and the second action, in that order.
 */
#include "foundation/ui/tab_bar.h"

#include <algorithm>
#include <cmath>

#include "foundation/ui/view_placement.h"
#include "platform/ui/controls/image_view.h"

namespace quilt {

std::shared_ptr<UTTabBar> UTTabBar::createWithFrame(const gfx::Rect& frame) {
  auto bar = std::make_shared<UTTabBar>(frame);
  bar->addSubview(bar->scrollView_);
  return bar;
}

UTTabBar::UTTabBar(const gfx::Rect& frame) : ui::View(frame) {
  setClipsToBounds(false);
  // The scroll view fills the bar from its origin.
  scrollView_ = std::make_shared<ui::ScrollView>(gfx::Rect(gfx::Point{}, frame.size));
  scrollView_->setBackgroundColor(gfx::Color::clear());
  scrollView_->setBounces(true);
  scrollView_->setAlwaysBounceHorizontal(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setClipsToBounds(true);
}

void UTTabBar::setTabArray(std::shared_ptr<UTTabArray> tabArray) {
  tabArray_ = std::move(tabArray);
  if (!tabArray_) return;
  std::weak_ptr<UTTabBar> weak = std::static_pointer_cast<UTTabBar>(sharedView());
  tabArray_->setClickTargetAction([weak](const ButtonPtr& button) {
    if (auto bar = weak.lock()) bar->tabClicked(button);
  });
  for (const ButtonPtr& button : tabArray_->buttons()) scrollView_->addSubview(button);
}

void UTTabBar::tabClicked(const ButtonPtr& button) {
  scrollToCenterPosition(*scrollView_, button->frame());
  auto self = std::static_pointer_cast<UTTabBar>(sharedView());
  if (auto listener = delegate())
    listener->tabBarClickedButtonWithTool(self, button, tabArray_->toolOfButton(button.get()));
  if (auto action = clickAction_) action(button);
}

void UTTabBar::layoutWidths(const std::vector<double>& widths) {
  // With no group the loop places nothing and the content width becomes 0.
  const auto& buttons = tabArray_ ? tabArray_->buttons() : std::vector<ButtonPtr>{};
  const double height = frame().size.height;
  double x = 0;
  // Stops at the shorter of the two lists.
  for (size_t i = 0; i < buttons.size() && i < widths.size(); ++i) {
    buttons[i]->setFrame(gfx::Rect(x, 0, widths[i], height));
    x += widths[i];
  }
  scrollView_->setContentSize({x, 0});
}

void UTTabBar::stretchableLayout() {
  stretchableLayoutByDisplayCount(0);
}

void UTTabBar::stretchableLayoutByDisplayCount(int displayCount) {
  const int n = tabArray_ ? static_cast<int>(tabArray_->buttons().size()) : 0;
  const double w = bounds().size.width;
  std::vector<double> widths;
  if (n == 0) {
    layoutWidths(widths);
    return;
  }
  if (displayCount <= 0 || displayCount >= n) {
    // n share the bar; the last takes what the truncated widths leave.
    const double each = std::trunc(w / n);
    widths.assign(n - 1, each);
    widths.push_back(std::trunc(w - each * (n - 1)));
  } else {
    // Example: 5 buttons with displayCount 3 on 320 are 106 each, so the content is 530 wide and
    // two buttons lie past the edge.
    widths.assign(n, std::trunc(w / displayCount));
  }
  layoutWidths(widths);
}

void UTTabBar::layoutByMarginGapAlignCenter(int margin, int gap, bool alignCenter) {
  const auto& buttons = tabArray_ ? tabArray_->buttons() : std::vector<ButtonPtr>{};
  const int n = static_cast<int>(buttons.size());
  int sum = 0;
  // The running sum is truncated to int at each step, so fractional widths are dropped as they are
  // added.
  for (const ButtonPtr& button : buttons) sum = static_cast<int>(sum + button->frame().size.width);
  const double barWidth = frame().size.width;
  double m = margin, g = gap;
  double total = 2.0 * margin + gap * std::max(0, n - 1) + sum;
  if (total < barWidth) {
    if (alignCenter) {
      // Example: bar 320, margin 10, gap 5 and two 100-wide buttons give a total of 225, so m =
      // trunc((20 + 320 - 225) / 2) = 57 and the buttons sit at 57 and 162.
      m = std::trunc((2.0 * margin + barWidth - total) / 2);
    } else {
      // In the same example, margins and gaps all become trunc((320 - 200) / 3) = 40.
      m = g = std::trunc((barWidth - sum) / (n + 1));
    }
    // The content then matches the bar, so there is nothing to scroll.
    total = std::trunc(barWidth);
  }
  double x = m;
  for (int i = 0; i < n; ++i) {
    setViewX(*buttons[i], x);
    x += g + buttons[i]->frame().size.width;
  }
  scrollView_->setContentSize({total, 0});
}

void UTTabBar::setShadowSide(const gfx::ImagePtr& image, int side) {
  addShadowStrip(*this, image, side);
}

void addShadowStrip(ui::View& view, const gfx::ImagePtr& image, int side) {
  if (!image) return;
  const double h = image->size().height, w = view.frame().size.width;
  const double y = side != 0 ? view.frame().size.height : -h;
  view.addSubview(std::make_shared<ui::ImageView>(gfx::Rect(0, y, w, h), image));
}

void scrollToCenterPosition(ui::ScrollView& scrollView, const gfx::Rect& rect) {
  // range is how far the content can scroll; below 1 there is nothing to move.
  const double range = std::trunc(scrollView.contentSize().width - scrollView.bounds().size.width);
  if (range < 1) return;
  // Half the width in whole points: a rect 101 wide gives 50.
  const double halfWidth = static_cast<double>(static_cast<long long>(std::trunc(rect.size.width)) / 2);
  double offset = rect.origin.x + halfWidth - scrollView.frame().size.width / 2;
  // Example: content 500 in a 320 view gives a range of 180; a button at x 400 and 100 wide asks
  // for 290 and is clamped to 180.
  offset = std::clamp(offset, 0.0, range);
  scrollView.setContentOffset({offset, 0}, true);
}

}  // namespace quilt
