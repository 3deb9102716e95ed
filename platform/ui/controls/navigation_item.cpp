/*
 * Each setter stores the new value and then runs the handler installed by a bar showing the item,
 * if any. The store must come first, because the handler rebuilds by reading the item back.
 */
#include "platform/ui/controls/navigation_item.h"

namespace ui {

void NavigationItem::setTitle(const std::string& title) {
  title_ = title;
  changed();
}
void NavigationItem::setTitleView(std::shared_ptr<View> view) {
  titleView_ = std::move(view);
  changed();
}
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool) {
  left_ = std::move(item);
  changed();
}
void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool) {
  right_ = std::move(item);
  changed();
}
void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
  back_ = std::move(item);
  changed();
}
void NavigationItem::setHidesBackButton(bool hides, bool) {
  hidesBackButton_ = hides;
  changed();
}

}  // namespace ui
