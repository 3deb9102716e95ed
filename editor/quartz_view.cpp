#include "editor/quartz_view.h"

namespace quilt {

QuartzView::QuartzView(const gfx::Rect& frame) : ui::View(frame) {
  setBackgroundColor(gfx::Color::clear());
}

std::shared_ptr<QuartzView> QuartzView::initWithFrame(const gfx::Rect& frame) {
  return std::make_shared<QuartzView>(frame);
}

void QuartzView::draw(gfx::Context& context, const gfx::Rect&) {
  if (auto delegate = delegate_.lock()) delegate->quartzViewRequestDrawWithContext(*this, context);
}

}  // namespace quilt
