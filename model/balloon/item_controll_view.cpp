/*
 * Paints the selection handles around an item's body, from the bodyRect_ and tailOffset_ the item
 * view last stored; it never hit-tests or moves anything itself.
 */
#include "model/balloon/item_controll_view.h"

#include "foundation/app_values.h"

namespace quilt {

namespace {

// A red knob with a black rim whose top left corner is at `corner`.
void drawKnob(gfx::Context& context, gfx::Point corner) {
  gfx::Path knob;
  knob.addEllipseInRect({corner.x, corner.y, ItemControllView::kKnobSize, ItemControllView::kKnobSize});
  context.setFillColor(gfx::Color{1, 0, 0, 1});
  context.setStrokeColor(gfx::Color::black());
  context.beginPath();
  context.addPath(knob);
  context.drawPath(gfx::DrawMode::FillStroke);
}

void drawHandle(gfx::Context& context, int index, gfx::Point origin) {
  const gfx::ImagePtr image = handleImageAtIndex(index);
  if (!image) return;
  context.drawImage(image, gfx::Rect(origin, image->size()));
}

}  // namespace

ItemControllView::ItemControllView(const gfx::Rect& frame, bool canRotate, bool hasTail)
    : ui::View(frame), canRotate_(canRotate), hasTail_(hasTail) {
  setBackgroundColor(gfx::Color::clear());
  setUserInteractionEnabled(false);
}

void ItemControllView::draw(gfx::Context& context, const gfx::Rect&) {
  // bodyRect_ is relative to the covered area, which sits kMargin in from the view's edge, so the
  // offset puts it in view coordinates.
  const gfx::Rect b = bodyRect_.offsetBy(kMargin, kMargin);
  // Saved and restored so the line width, blend mode and alpha set here do not carry into later
  // drawing on the context.
  context.save();
  context.setLineWidth(3);
  context.setBlendMode(gfx::BlendMode::Normal);
  context.setAlpha(1);
  drawHandle(context, 0, {b.minX() - 17, b.minY() - 17});
  if (canRotate_)
    drawHandle(context, 1, {b.maxX() - 14, b.minY() - 20});
  else
    drawKnob(context, {b.maxX(), b.minY() - 13});
  // Knob top-left corners sit on a body corner or 13 (kKnobSize) to its left or above, so each
  // knob lies just outside the body; the tail knob is shifted 6 to centre it on the tail end.
  drawKnob(context, {b.maxX(), b.maxY()});
  drawKnob(context, {b.minX() - 13, b.maxY()});
  if (hasTail_) drawKnob(context, {b.midX() + tailOffset_.x - 6, b.midY() + tailOffset_.y - 6});
  context.restore();
}

}  // namespace quilt
