// A small white arrow beside a strip that scrolls sideways (the share screen's device strip), saying that
// the strip scrolls that way.
#pragma once

#include "platform/ui/view.h"

namespace quilt {

class UTDirectionIndicator : public ui::View {
 public:
  // The way the arrow points.
  enum class Direction { Left, Right };

  UTDirectionIndicator(const gfx::Rect& frame, Direction direction);
  Direction direction() const { return direction_; }
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  Direction direction_;
};

}  // namespace quilt
