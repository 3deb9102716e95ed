// A bar of items across the bottom of a screen: buttons laid out from the left, with flexible spaces
// sharing what is left over and fixed spaces taking their width.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/ui/controls/bar_button_item.h"
#include "platform/ui/view.h"

namespace ui {

enum class BarStyle { Default, Black };

// The colour a navigation bar or toolbar is drawn from: the tint when there is one, otherwise the bar
// black, opaque for an opaque black bar.
gfx::Color barBaseColor(BarStyle style, bool translucent, const std::optional<gfx::Color>& tint);

class Toolbar : public View {
 public:
  static constexpr double kHeight = 44;

  explicit Toolbar(const gfx::Rect& frame = {});

  const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle style);
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool on);
  std::optional<gfx::Color> tintColor() const { return tint_; }
  void setTintColor(std::optional<gfx::Color> tint);

  // The view showing an item (null for spaces and items not on the bar).
  std::shared_ptr<View> viewForItem(const BarButtonItem& item) const;

  void layoutSubviews() override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  gfx::Color base() const;
  void rebuild();

  std::vector<std::shared_ptr<BarButtonItem>> items_;
  std::vector<std::shared_ptr<View>> views_;  // parallel to items_, null for spaces
  BarStyle barStyle_ = BarStyle::Default;
  bool translucent_ = false;
  std::optional<gfx::Color> tint_;
};

}  // namespace ui
