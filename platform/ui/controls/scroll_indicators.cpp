/*
 * Keeps up to two bar views inside a scroll view and places them from a Layout snapshot the scroll
 * view passes in. update creates each bar the first time it is needed and sizes it with
 * indicatorFrame. It shows and raises the bar only while layout.moving, and keeps it as the scroll
 * view's topmost subview. hideSoon schedules one delayed fade-out on the main run loop and
 * remembers it in hideCall_; update cancels that fade when movement resumes, and the destructor
 * cancels every call registered with this object as owner.
 */
#include "platform/ui/controls/scroll_indicators.h"

#include <algorithm>

#include "platform/ui/animations.h"

namespace ui {

namespace {
constexpr double kIndicatorWidth = 7;
constexpr double kIndicatorMargin = 2;
constexpr double kIndicatorMinLength = 14;
// Seconds a bar stays fully shown after hideSoon before its fade starts.
constexpr double kHideDelay = 0.3;
// Seconds the alpha animation to 0 takes.
constexpr double kFadeDuration = 0.25;

std::shared_ptr<View> makeIndicator() {
  auto indicator = std::make_shared<View>();
  indicator->setUserInteractionEnabled(false);
  // With a width of 7 this gives a radius of 2.5, so the ends are rounded just inside the bar's
  // width.
  indicator->setCornerRadius(kIndicatorWidth / 2 - 1);
  indicator->setBorderWidth(1);
  indicator->setBorderColor(gfx::Color::white(0.4));
  return indicator;
}

// The bar's frame along one axis, in the scroll view's bounds coordinates.
gfx::Rect indicatorFrame(const ScrollIndicators::Layout& layout, bool horizontal, double viewport,
                         double content) {
  const gfx::Rect& b = layout.bounds;
  const gfx::EdgeInsets& inset = layout.contentInset;
  const gfx::EdgeInsets& bar = layout.indicatorInsets;
  // The usable length leaves a margin at both ends and one bar width, so that the two bars do not
  // overlap in the corner. With a viewport of 300 and zero bar insets: 300 - 4 - 7 = 289.
  const double track = viewport - 2 * kIndicatorMargin - kIndicatorWidth -
                       (horizontal ? bar.left + bar.right : bar.top + bar.bottom);
  // Adding the inset makes pos 0 at the minimum offset (-inset) and equal to range at the maximum
  // offset.
  const double pos = horizontal ? b.minX() + inset.left : b.minY() + inset.top;
  // The bar shows the visible share of the content. A 900-point content in a 300-point viewport
  // gives 289 * 300 / 900 ≈ 96.3, and the length never goes below 14.
  double length = std::max(kIndicatorMinLength, track * viewport / content);
  const double range = content - viewport;
  // Ranges from 0 at the start to 1 at the end. Because content includes both insets, range equals
  // the maximum offset plus the leading inset.
  double fraction = range > 0 ? pos / range : 0;
  // Shrinks while the content is pulled beyond an edge.
  if (fraction < 0) length = std::max(kIndicatorMinLength, length + fraction * range), fraction = 0;
  if (fraction > 1) length = std::max(kIndicatorMinLength, length - (fraction - 1) * range), fraction = 1;
  // The bar travels along the track minus its own length, so at fraction 1 its end meets the
  // track's end.
  const double start = fraction * (track - length);
  return horizontal
             ? gfx::Rect(b.minX() + kIndicatorMargin + bar.left + start,
                         b.maxY() - kIndicatorWidth - kIndicatorMargin - bar.bottom, length, kIndicatorWidth)
             : gfx::Rect(b.maxX() - kIndicatorWidth - kIndicatorMargin - bar.right,
                         b.minY() + kIndicatorMargin + bar.top + start, kIndicatorWidth, length);
}
}  // namespace

// hideSoon registers its delayed call with this as owner, so a fade cannot run after the
// indicators are destroyed.
ScrollIndicators::~ScrollIndicators() {
  core::RunLoop::main().cancelDelayedCalls(this);
}

bool ScrollIndicators::contains(const View* view) const {
  return view && (view == horizontal_.get() || view == vertical_.get());
}

void ScrollIndicators::update(View& scrollView, const Layout& layout) {
  // Before any bar exists, only a moving layout creates one.
  if (!layout.moving && !exist()) return;
  const gfx::Rect& b = layout.bounds;
  const gfx::Color colour =
      layout.style == IndicatorStyle::White ? gfx::Color::white(0.6) : gfx::Color::black(0.45);
  auto place = [&](std::shared_ptr<View>& indicator, bool horizontal, bool wanted) {
    const gfx::EdgeInsets& inset = layout.contentInset;
    const double viewport = horizontal ? b.width() : b.height();
    const double content = horizontal ? layout.contentSize.width + inset.left + inset.right
                                      : layout.contentSize.height + inset.top + inset.bottom;
    // The bar is hidden but kept when it is turned off, when the content fits, or when the
    // viewport has no size.
    if (!wanted || content <= viewport || viewport <= 0) {
      if (indicator) indicator->setHidden(true);
      return;
    }
    if (!indicator) indicator = makeIndicator();
    indicator->setBackgroundColor(colour);
    // A bar already faded out stays hidden until the content moves again, although its colour is
    // still refreshed.
    if (!layout.moving && indicator->isHidden()) return;
    const gfx::Rect frame = indicatorFrame(layout, horizontal, viewport, content);
    // Frame and visibility change at once, outside any surrounding animation, so the bar tracks
    // the content exactly.
    performWithoutAnimation([&] {
      indicator->setFrame(frame);
      if (layout.moving) {
        indicator->setHidden(false);
        indicator->setAlpha(1);
      }
    });
    // The bar is re-added if something removed it, and raised if content subviews were added above
    // it later.
    if (indicator->superview().get() != &scrollView)
      scrollView.addSubview(indicator);
    else if (scrollView.subviews().back() != indicator)
      scrollView.bringSubviewToFront(indicator);
  };
  place(horizontal_, true, layout.showsHorizontal);
  place(vertical_, false, layout.showsVertical);
  // Movement resumed, so the pending fade is called off; hideSoon schedules a new one.
  if (layout.moving && hideCall_) {
    core::RunLoop::main().cancelDelayedCall(hideCall_);
    hideCall_ = 0;
  }
}

void ScrollIndicators::hideSoon() {
  // Only one fade is pending at a time; a new request restarts the delay.
  if (hideCall_) core::RunLoop::main().cancelDelayedCall(hideCall_);
  // The call belongs to this object, which calls it off when it goes away.
  hideCall_ = core::RunLoop::main().performAfterDelay(
      kHideDelay,
      [this] {
        // Cleared first, since this call has already run and its id can no longer be cancelled.
        hideCall_ = 0;
        for (const auto& indicator : {horizontal_, vertical_}) {
          if (!indicator || indicator->isHidden()) continue;
          animate(
              kFadeDuration, [indicator] { indicator->setAlpha(0); },
              [indicator](bool finished) {
                // An interrupted fade leaves the bar visible at partial alpha; the next moving
                // update sets the alpha back to 1.
                if (finished) indicator->setHidden(true);
              });
        }
      },
      this);
}

}  // namespace ui
