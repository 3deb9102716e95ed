// The small white arrow beside the share screen's device strip, saying that the strip scrolls that way.
#pragma once

#include "platform/ui/view.h"

namespace quilt {

class UTDirectionIndicator : public ui::View {
 public:
  static constexpr int kLeft = 0;  // any other direction points right

  UTDirectionIndicator(const gfx::Rect& frame, int direction);
  int direction() const { return direction_; }
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  int direction_;
};

}  // namespace quilt
