/*
 * Builds the pieces that the service lists share: a fixed-size dark bar with a single navigation
 * item, a plain clear table wired to the given source and delegate, and a helper that makes a
 * label's frame tall enough for one line of its text.
 */
#include "share/pickers/list_parts.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/text.h"
#include "platform/ui/controls/navigation_item.h"

namespace quilt {

namespace {

const gfx::Color kBarTint{1.0 / 3, 1.0 / 3, 1.0 / 3, 1};
constexpr double kWidth = 320;
constexpr double kBarHeight = 44;

}  // namespace

std::shared_ptr<ui::NavigationBar> makeListBar(const std::string& title,
                                               std::shared_ptr<ui::BarButtonItem> left,
                                               std::shared_ptr<ui::BarButtonItem> right, bool opaque) {
  auto bar = std::make_shared<ui::NavigationBar>(gfx::Rect{0, 0, kWidth, kBarHeight});
  bar->setBarStyle(ui::BarStyle::Black);
  bar->setTranslucent(!opaque);
  bar->setTintColor(kBarTint);
  auto item = std::make_shared<ui::NavigationItem>(title);
  if (left) item->setLeftBarButtonItem(std::move(left));
  if (right) item->setRightBarButtonItem(std::move(right));
  // The bar gets exactly one item, with the title and whichever buttons were given.
  bar->setItems({item});
  return bar;
}

std::shared_ptr<ui::TableView> makeListTable(const gfx::Rect& frame, double rowHeight,
                                             const std::shared_ptr<ui::TableViewDataSource>& dataSource,
                                             const std::shared_ptr<ui::TableViewDelegate>& delegate) {
  auto table = std::make_shared<ui::TableView>(frame, ui::TableViewStyle::Plain);
  table->setBackgroundColor(gfx::Color::clear());
  table->setSeparatorColor(gfx::Color::clear());
  table->setRowHeight(rowHeight);
  table->setDataSource(dataSource);
  table->setTableDelegate(delegate);
  return table;
}

gfx::Rect frameHoldingLine(const gfx::Rect& frame, const ui::Label& label) {
  // The line is the taller of the font's line height and the text's measured height, rounded up.
  // For example, a line of 17.2 becomes 18, so a frame 15 high becomes 18 high, starting at midY −
  // 9 with the same middle.
  const double line =
      std::ceil(std::max(label.font()->lineHeight(), gfx::textSize(label.text(), *label.font()).height));
  // A frame that is already tall enough comes back unchanged; x and width never change.
  if (frame.size.height >= line) return frame;
  return gfx::Rect(frame.origin.x, frame.midY() - line / 2, frame.size.width, line);
}

}  // namespace quilt
