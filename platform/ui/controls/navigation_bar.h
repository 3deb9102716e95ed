// The bar across the top of a screen: the top item's title in the middle, its buttons on either side,
// and a back button to the item below when the top one has no left button. Pushing and popping items
// slides the bar's contents.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controls/bar_view.h"
#include "platform/ui/controls/navigation_item.h"

namespace ui {

class NavigationBar;
class Label;

// Every method is optional; the defaults allow everything.
class NavigationBarDelegate {
 public:
  virtual ~NavigationBarDelegate();
  virtual bool shouldPushItem(NavigationBar& bar, NavigationItem& item);
  virtual void didPushItem(NavigationBar& bar, NavigationItem& item);
  // Asked when the back button is tapped (and for popNavigationItem); false keeps the item.
  virtual bool shouldPopItem(NavigationBar& bar, NavigationItem& item);
  virtual void didPopItem(NavigationBar& bar, NavigationItem& item);
};

class NavigationBar : public BarView {
 public:
  static constexpr double kSlideDuration = 0.35;

  explicit NavigationBar(const gfx::Rect& frame = {});

  void setDelegate(std::weak_ptr<NavigationBarDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated = false);
  std::shared_ptr<NavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
  std::shared_ptr<NavigationItem> backItem() const {
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
  }
  void pushNavigationItem(const std::shared_ptr<NavigationItem>& item, bool animated);
  // Null when the delegate refuses or nothing is below the top.
  std::shared_ptr<NavigationItem> popNavigationItem(bool animated);

  // What shows now (for tests and layout by callers).
  std::shared_ptr<View> backButton() const { return backButton_; }
  std::shared_ptr<View> leftView() const { return leftView_; }
  std::shared_ptr<View> rightView() const { return rightView_; }
  std::shared_ptr<View> titleView() const { return titleView_; }

  void layoutSubviews() override;

 protected:
  void barLookChanged() override { rebuild(); }

 private:
  void rebuild();
  void backTapped();
  void slide(bool forward);

  std::weak_ptr<NavigationBarDelegate> delegate_;
  std::vector<std::shared_ptr<NavigationItem>> items_;
  std::shared_ptr<View> backButton_, leftView_, rightView_, titleView_;
};

}  // namespace ui
