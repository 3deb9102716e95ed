// The button a bar shows for a bar button item, drawn in the item's style on the bar's tint; also the
// navigation bar's back button, whose left end is pointed.
#pragma once

#include <memory>

#include "platform/ui/controls/bar_button_item.h"
#include "platform/ui/controls/button.h"

namespace ui {

class BarButtonView : public Button {
 public:
  static constexpr double kBorderedHeight = 30;

  BarButtonView(std::shared_ptr<BarButtonItem> item, const gfx::Color& barTint, bool back = false);

  const std::shared_ptr<BarButtonItem>& item() const { return item_; }
  // Reads the item again (after it changed).
  void update();
  // Natural width for the current title or image.
  double naturalWidth() const;
  bool isBackButton() const { return back_; }

  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  std::shared_ptr<BarButtonItem> item_;
  gfx::Color barTint_;
  bool back_;
};

// The view a bar shows for an item: its custom view, or a new BarButtonView (null for spaces).
std::shared_ptr<View> makeViewForBarItem(const std::shared_ptr<BarButtonItem>& item,
                                         const gfx::Color& barTint);

}  // namespace ui
