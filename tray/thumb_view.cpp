#include "tray/thumb_view.h"

#include "foundation/app_values.h"

namespace quilt {

ThumbView::ThumbView(const gfx::Rect& frame) : ui::View(frame) {}

void ThumbView::setImage(gfx::ImagePtr image) {
  image_ = std::move(image);
  setBackgroundColor(gfx::Color::clear());
  setNeedsDisplay();
}

void ThumbView::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  setNeedsDisplay();
}

void ThumbView::setTargeted(bool targeted) {
  if (targeted_ == targeted) return;
  targeted_ = targeted;
  setNeedsDisplay();
}

void ThumbView::draw(gfx::Context& context, const gfx::Rect&) {
  // The thumbnail has the cell's pixel size: drawn without smoothing it stays sharp.
  context.setInterpolationQuality(gfx::InterpolationQuality::None);
  context.setShouldAntialias(false);
  context.setLineWidth(1);
  const gfx::Color shade = gfx::Color::black(0.5);
  context.setFillColor(shade);
  context.setStrokeColor(shade);
  const gfx::Rect all = bounds();
  if (image_) context.drawImage(image_, all);
  if (selected_ || targeted_) context.fillRect(all);
  const gfx::Rect frame = isRetinaDisplay() ? gfx::Rect(0, 0, all.width(), all.height())
                                            : gfx::Rect(0, 1, all.width() - 1, all.height() - 1);
  context.strokeRect(frame);
}

}  // namespace quilt
