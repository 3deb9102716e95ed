/*
 * Draws a white filled triangle that fills the view's bounds over a clear background. For Left the
 * point sits at the middle of the left edge and the base runs along the right edge; for Right the
 * shape is mirrored.
 */
#include "foundation/ui/ut_direction_indicator.h"

#include "platform/graphics/context.h"
#include "platform/graphics/path.h"

namespace quilt {

UTDirectionIndicator::UTDirectionIndicator(const gfx::Rect& frame, Direction direction)
    : ui::View(frame), direction_(direction) {
  setBackgroundColor(gfx::Color::clear());
}

void UTDirectionIndicator::draw(gfx::Context& context, const gfx::Rect&) {
  const double w = bounds().width(), h = bounds().height();
  gfx::Path triangle;
  if (direction_ == Direction::Left) {
    triangle.moveTo({w, 0});
    triangle.lineTo({0, h / 2});
    triangle.lineTo({w, h});
  } else {
    triangle.moveTo({0, 0});
    triangle.lineTo({w, h / 2});
    triangle.lineTo({0, h});
  }
  triangle.close();
  context.setFillColor(gfx::Color::white());
  context.fillPath(triangle);
}

}  // namespace quilt
