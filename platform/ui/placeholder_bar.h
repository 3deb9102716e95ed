// A plain bar in the application's look (dark gradient, light top highlight, dark outline) that stands
// where navigation bars and toolbars go until their controls exist.
#pragma once

#include "platform/ui/view.h"

namespace ui {

class PlaceholderBar : public View {
 public:
  enum class Position { Top, Bottom };
  PlaceholderBar(const gfx::Rect& frame, Position position);

  void draw(gfx::Context& context, const gfx::Rect& rect) override;

  static constexpr double kHeight = 44;

 private:
  Position position_;
};

}  // namespace ui
