/*
 * Keeps a page count and a current page that both setters clamp, so the current page stays within
 * 0 to pages - 1, or 0 when there are no pages. Draws one dot per page in a row centred in the
 * bounds. A finished tap compares its x with the current dot's centre to step one page.
 */
#include "platform/ui/controls/page_control.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/path.h"
#include "platform/ui/controls/control_art.h"

namespace ui {

PageControl::PageControl(const gfx::Rect& frame) : Control(frame) {
  setContentMode(ContentMode::Redraw);
}

void PageControl::setNumberOfPages(int pages) {
  // A negative count becomes 0.
  pages_ = std::max(0, pages);
  // When the count shrinks, the current page is pulled back into range.
  current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
  updateHidden();
  setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
  current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
  setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool on) {
  hidesForSinglePage_ = on;
  updateHidden();
}

void PageControl::updateHidden() {
  if (hidesForSinglePage_) setHidden(pages_ <= 1);
}

gfx::Size PageControl::sizeForNumberOfPages(int pages) const {
  pages = std::max(0, pages);
  // Three pages give 3*7 + 2*9 = 39 points wide by 36 high.
  return {pages * kDotSize + std::max(0, pages - 1) * kDotSpacing, 36};
}

gfx::Rect PageControl::rectForDot(int page) const {
  const gfx::Rect b = bounds();
  const double width = sizeForNumberOfPages(pages_).width;
  // Each dot is 16 points right of the one before, starting from the left edge of the centred row.
  const double x = std::round(b.midX() - width / 2) + page * (kDotSize + kDotSpacing);
  return gfx::Rect(x, std::round(b.midY() - kDotSize / 2), kDotSize, kDotSize);
}

void PageControl::endTracking(const Touch* touch, const Event* event) {
  // A touch released outside the control, or a control with no pages, changes nothing.
  if (!touch || !isTouchInside() || pages_ == 0) return;
  const double x = touch->locationInView(this).x;
  const double middle = rectForDot(current_).midX();
  // Tapping left of dot 0 clamps back to 0, which equals the current page, so no event is sent.
  const int page = std::clamp(x < middle ? current_ - 1 : current_ + 1, 0, pages_ - 1);
  if (page == current_) return;
  setCurrentPage(page);
  sendActionsForControlEvents(ControlEventValueChanged, event);
}

void PageControl::draw(gfx::Context& context, const gfx::Rect&) {
  for (int i = 0; i < pages_; ++i) {
    gfx::Path dot;
    dot.addEllipseInRect(rectForDot(i));
    context.setFillColor(i == current_ ? gfx::Color::white() : gfx::Color::white(0.35));
    context.fillPath(dot);
  }
}

}  // namespace ui
