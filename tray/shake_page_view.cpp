#include "tray/shake_page_view.h"

namespace quilt {

namespace {

constexpr double kCardShadowBlur = 8;

}  // namespace

ShakePageView::ShakePageView(const gfx::Rect& frame) : ui::View(frame) {
  setBackgroundColor(gfx::Color::clear());
}

void ShakePageView::setPage(std::shared_ptr<Page> page) {
  page_ = std::move(page);
  setNeedsDisplay();
}

void ShakePageView::draw(gfx::Context& context, const gfx::Rect&) {
  if (!page_) return;
  const gfx::Rect pageRect = page_->calcPageRectWithInset(bounds(), pageInset_);
  if (pageRect.isEmpty()) return;
  // The page's outlines are laid out for the size it was last drawn at: drawn here at this view's size.
  page_->setDirtyPath();
  if (page_->framePinking() == FramePinking::None) {
    context.save();
    context.setShadow({0, 0}, kCardShadowBlur, gfx::Color::black(1.0 / 3));
    context.setFillColor(gfx::Color::white());
    context.fillRect(pageRect);
    context.restore();
  }
  context.translate(pageRect.origin.x, pageRect.origin.y);
  page_->drawImagePageSize(context, pageRect.size);
  page_->drawFramePageSizeForExport(context, pageRect.size, false);
}

}  // namespace quilt
