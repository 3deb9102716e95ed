// A bar of items across the bottom of a screen: buttons laid out from the left, with flexible spaces
// sharing what is left over and fixed spaces taking their width.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controls/bar_button_item.h"
#include "platform/ui/controls/bar_view.h"

namespace ui {

class Toolbar : public BarView {
 public:
  explicit Toolbar(const gfx::Rect& frame = {});

  const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);

  // The view showing an item (null for spaces and items not on the bar).
  std::shared_ptr<View> viewForItem(const BarButtonItem& item) const;

  void layoutSubviews() override;

 protected:
  void barLookChanged() override { rebuild(); }

 private:
  void rebuild();

  std::vector<std::shared_ptr<BarButtonItem>> items_;
  std::vector<std::shared_ptr<View>> views_;  // parallel to items_, null for spaces
};

}  // namespace ui
