// What the navigation bar and the toolbar share: a bar 44 points high across the screen (the screen's
// width unless framed otherwise) that stretches with its superview's width, and its look: the bar colour of
// its style, translucency and tint, with the outline on the side facing the content.
#pragma once

#include <optional>

#include "platform/graphics/color.h"
#include "platform/ui/view.h"

namespace ui {

enum class BarStyle { Default, Black };

class BarView : public View {
 public:
  static constexpr double kHeight = 44;

  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle style);
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool on);
  std::optional<gfx::Color> tintColor() const { return tint_; }
  void setTintColor(std::optional<gfx::Color> tint);

  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 protected:
  // Which edge of the screen the bar sits on; it keeps its distance from that edge as the superview grows.
  enum class ScreenEdge { Top, Bottom };
  BarView(const gfx::Rect& frame, ScreenEdge edge);

  // The colour the bar and its buttons are drawn from: the tint when there is one, otherwise the bar black,
  // opaque for an opaque black bar.
  gfx::Color barColor() const;
  // The style, translucency or tint changed: the buttons are made again in the new colour.
  virtual void barLookChanged() = 0;

 private:
  ScreenEdge edge_;
  BarStyle barStyle_ = BarStyle::Default;
  bool translucent_ = false;
  std::optional<gfx::Color> tint_;
};

}  // namespace ui
