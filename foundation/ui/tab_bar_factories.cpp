/*
 * Assembles tab bars in a fixed order. The UTTabArray is made and configured first. Then the bar
 * is made and takes the group over through setTabArray. A layout is applied only after that,
 * because the layouts reach the buttons through the bar's group.
 */
#include "foundation/ui/tab_bar_factories.h"

#include <algorithm>

namespace quilt {

std::shared_ptr<UTTabBar> makeTabBar(int tag) {
  // The frame is zero and there is no group, so layouts place nothing until a group is set.
  auto bar = UTTabBar::createWithFrame({});
  bar->setTag(tag);
  return bar;
}

std::shared_ptr<UTTabBar> makeTabBarWithButtons(const TabBarDelegatePtr& delegate, int tag,
                                                const gfx::Rect& frame, std::vector<ButtonPtr> buttons,
                                                bool tabAsButton, bool toggle, bool bounce,
                                                std::optional<std::vector<Tool>> toolArray) {
  auto group = UTTabArray::createWithArray(std::move(buttons));
  group->setTabAsButton(tabAsButton);
  group->setToggle(toggle);
  // Tools are matched by position, so a shorter list leaves the later buttons without a tool.
  if (toolArray) group->setToolArray(std::move(*toolArray));
  auto bar = UTTabBar::createWithFrame(frame);
  bar->setTag(tag);
  bar->setDelegate(delegate);
  bar->scrollView()->setAlwaysBounceHorizontal(bounce);
  bar->setTabArray(std::move(group));
  return bar;
}

std::shared_ptr<UTTabBar> makeStretchTabBar(const TabBarDelegatePtr& delegate, int tag,
                                            const gfx::Rect& frame, std::vector<ButtonPtr> buttons,
                                            int displayCount, bool tabAsButton, bool toggle, bool bounce,
                                            std::optional<std::vector<Tool>> toolArray) {
  auto bar = makeTabBarWithButtons(delegate, tag, frame, std::move(buttons), tabAsButton, toggle, bounce,
                                   std::move(toolArray));
  bar->stretchableLayoutByDisplayCount(displayCount);
  return bar;
}

std::shared_ptr<UTTabBar> makeMarginTabBar(const TabBarDelegatePtr& delegate, int tag, double x, double y,
                                           double width, double height, std::vector<ButtonPtr> buttons,
                                           int margin, int gap, bool alignCenter, bool tabAsButton,
                                           bool toggle, bool bounce,
                                           std::optional<std::vector<Tool>> toolArray) {
  // The row's own width is both margins, one gap between each pair of buttons, and the button
  // widths. For example, margins of 10, a gap of 5 and two 100-wide buttons give 225.
  double needed = 2.0 * margin + gap * std::max<double>(0, double(buttons.size()) - 1);
  for (const ButtonPtr& button : buttons)
    if (button) needed += button->frame().size.width;
  // The bar is never narrower than the row, so a width that is too small grows to fit all the
  // buttons.
  auto bar = makeTabBarWithButtons(delegate, tag, gfx::Rect(x, y, std::max(width, needed), height),
                                   std::move(buttons), tabAsButton, toggle, bounce, std::move(toolArray));
  bar->layoutByMarginGapAlignCenter(margin, gap, alignCenter);
  return bar;
}

}  // namespace quilt
