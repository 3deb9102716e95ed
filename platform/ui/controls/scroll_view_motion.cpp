// The scroll view's motion after the finger lifts: coasting with deceleration after a flick, settling
// back inside the edges, resting on a page, and the animated changes of offset and zoom scale. Motion
// steps with the main run loop's clock, so tests drive it with a virtual clock.
#include <algorithm>
#include <cmath>

#include "platform/ui/controls/scroll_view.h"

namespace ui {

namespace {
// Ticks run at about 60 per second; each tick measures its real dt, so a late timer does not slow
// the motion.
constexpr double kFrameInterval = 1.0 / 60;
constexpr double kPageDuration = 0.3;
// A coast stops when both axes fall below this speed, then settles back inside the edges if
// needed.
constexpr double kStopSpeed = 8;          // points per second below which coasting ends
constexpr double kFlickSpeed = 60;        // slower releases do not coast
// At one tick of about 16.7 ms this keeps about 0.51 of the speed, compared with about 0.97 at the
// normal rate.
constexpr double kOvershootBrake = 0.96;  // speed kept per millisecond beyond an edge

double easeOut(double t) {
  // A cubic ease-out whose input is clamped to [0, 1]; at t = 0.5 it has covered 0.875 of the way.
  return 1 - std::pow(1 - std::clamp(t, 0.0, 1.0), 3);
}
}  // namespace

void ScrollView::endDrag() {
  dragging_ = false;
  const gfx::Point velocity = releaseVelocity();
  const gfx::Point offset = contentOffset();
  // The speed is multiplied by the rate each millisecond, so the distance left is a geometric
  // series: v * rate / (1 - rate) / 1000. At 0.998 that is 0.499 s, so 1000 pt/s projects 499
  // points ahead.
  const double coast = decelerationRate_ / (1 - decelerationRate_) / 1000;
  const gfx::Point projected = offset + velocity * coast;
  auto d = delegate();
  if (auto rest = restingOffsetForFlick(projected, velocity)) {
    const gfx::Point target = clampOffset(*rest);
    const bool moves = !(target == offset);
    // The delegate is told whether a motion will follow, before it hears of that motion.
    if (d) d->scrollViewDidEndDragging(*this, moves);
    if (!moves) return;
    if (d) d->scrollViewWillBeginDecelerating(*this);
    const double speed = std::hypot(velocity.x, velocity.y);
    const double span = std::hypot(target.x - offset.x, target.y - offset.y);
    // A flick coasts for a time that fits its speed; a slow release just slides into place.
    const double duration = pagingEnabled_         ? kPageDuration
                            : speed >= kFlickSpeed ? std::clamp(span / speed * 2.5, 0.25, 0.8)
                                                   : kBounceBackDuration;
    animateOffsetTo(target, duration, EndReport::Decelerating);
    return;
  }
  const bool outside = !(clampOffset(offset) == offset);
  const bool flicked = std::hypot(velocity.x, velocity.y) >= kFlickSpeed;
  // Released inside the limits and slowly: there is nothing to coast, and the bars fade out.
  if (!outside && !flicked) {
    if (d) d->scrollViewDidEndDragging(*this, false);
    indicators_.hideSoon();
    return;
  }
  if (d) d->scrollViewDidEndDragging(*this, true);
  if (d) d->scrollViewWillBeginDecelerating(*this);
  // A slow release beyond an edge decelerates from rest, so the first tick is already below
  // kStopSpeed and animates back inside.
  velocity_ = flicked ? velocity : gfx::Point{};
  motion_ = Motion::Decelerating;
  endReport_ = EndReport::Decelerating;
  startTicking();
}

std::optional<gfx::Point> ScrollView::restingOffsetForFlick(gfx::Point projected, gfx::Point velocity) {
  if (!pagingEnabled_) return std::nullopt;
  const gfx::Rect b = bounds();
  const gfx::Point min = minimumContentOffset(), max = maximumContentOffset();
  // The page the flick heads for, at most one page away from where the drag began.
  auto page = [](double projectedPos, double startPos, double v, double current, double size, double lo,
                 double hi) {
    // A zero or negative page size leaves this axis where it is.
    if (size <= 0) return current;
    const double startPage = std::round(startPos / size);
    double target = std::round(current / size);
    // A slow release rounds to the nearest page, while a flick takes the next page in its
    // direction. With a size of 320 and a current offset of 950, the flick goes to page 3 when the
    // speed is positive and to page 2 when it is negative.
    if (std::fabs(v) >= kFlickSpeed) target = v > 0 ? std::ceil(current / size) : std::floor(current / size);
    (void)projectedPos;
    // The target stays within one page of where the drag began, then within the offset limits.
    target = std::clamp(target, startPage - 1, startPage + 1);
    return std::clamp(target * size, lo, hi);
  };
  const gfx::Point current = contentOffset();
  return gfx::Point{page(projected.x, dragStartOffset_.x, velocity.x, current.x, b.width(), min.x, max.x),
                    page(projected.y, dragStartOffset_.y, velocity.y, current.y, b.height(), min.y, max.y)};
}

void ScrollView::startTicking() {
  // This restarts the dt measurement even when the timer is already running, so switching motions
  // does not see a stale gap.
  lastTick_ = core::RunLoop::main().now();
  if (timer_) return;
  // The repeating timer holds only a weak reference, so it never keeps the view alive; the
  // destructor invalidates it.
  std::weak_ptr<View> weak = sharedView();
  timer_ = core::RunLoop::main().scheduleTimer(kFrameInterval, true, [weak] {
    if (auto v = weak.lock()) static_cast<ScrollView&>(*v).tick();
  });
}

void ScrollView::stopMotion() {
  if (timer_) core::RunLoop::main().invalidateTimer(timer_);
  timer_ = 0;
  motion_ = Motion::None;
  animatesZoom_ = false;
  // This stops without reporting; finishMotion reads endReport_ before calling this.
  endReport_ = EndReport::None;
}

void ScrollView::animateOffsetTo(gfx::Point target, double duration, EndReport report) {
  stopMotion();
  // With no time or no distance, the offset is set at once and the end is still reported, so the
  // delegate always hears it.
  if (duration <= 0 || target == contentOffset()) {
    applyOffset(target);
    endReport_ = report;
    finishMotion();
    return;
  }
  motion_ = Motion::Animating;
  endReport_ = report;
  animFrom_ = contentOffset();
  animTo_ = target;
  animStart_ = core::RunLoop::main().now();
  animDuration_ = duration;
  startTicking();
}

void ScrollView::animateZoomTo(double scale, gfx::Point anchorInZoomView, gfx::Point anchorInViewport,
                               EndReport report) {
  stopMotion();
  motion_ = Motion::Animating;
  endReport_ = report;
  animatesZoom_ = true;
  zoomFrom_ = zoomScale_;
  zoomTo_ = scale;
  // The zoom anchors are stored in the same fields the pinch uses, and tick reuses them for each
  // frame.
  pinchAnchor_ = anchorInZoomView;
  zoomViewportAnchor_ = anchorInViewport;
  animStart_ = core::RunLoop::main().now();
  animDuration_ = kAnimatedScrollDuration;
  startTicking();
}

void ScrollView::tick() {
  auto self = sharedView();
  const double now = core::RunLoop::main().now();
  // The clamp to 0 keeps a clock that reads earlier than the last tick from reversing a coast.
  const double dt = std::max(0.0, now - lastTick_);
  lastTick_ = now;
  if (motion_ == Motion::Animating) {
    const double t = animDuration_ > 0 ? (now - animStart_) / animDuration_ : 1;
    const double k = easeOut(t);
    if (animatesZoom_)
      applyZoom(zoomFrom_ + (zoomTo_ - zoomFrom_) * k, pinchAnchor_, zoomViewportAnchor_);
    else
      applyOffset(animFrom_ + (animTo_ - animFrom_) * k);
    // The frame at t >= 1 applies k = 1, so the target is reached exactly before the end is
    // reported.
    if (t >= 1) finishMotion();
    return;
  }
  if (motion_ == Motion::Decelerating) decelerate(dt);
}

void ScrollView::decelerate(double dt) {
  const double ms = dt * 1000;
  const gfx::Point min = minimumContentOffset(), max = maximumContentOffset();
  gfx::Point offset = contentOffset();
  // Beyond an edge the content brakes harder; without bouncing it stops at the edge.
  auto step = [&](double& pos, double& v, double lo, double hi) {
    const bool outside = pos < lo || pos > hi;
    // The decay is per millisecond and is applied before the step, so dt sets how much speed is
    // lost. At the normal rate, one 16.7 ms tick keeps 0.998^16.7 ≈ 0.967 of the speed.
    v *= std::pow(outside ? kOvershootBrake : decelerationRate_, ms);
    pos += v * dt;
    // Without bouncing, the coast stops dead at the edge on that axis.
    if (!bounces_ && (pos < lo || pos > hi)) {
      pos = std::clamp(pos, lo, hi);
      v = 0;
    }
  };
  step(offset.x, velocity_.x, min.x, max.x);
  step(offset.y, velocity_.y, min.y, max.y);
  applyOffset(offset);
  if (std::fabs(velocity_.x) < kStopSpeed && std::fabs(velocity_.y) < kStopSpeed) {
    const gfx::Point rest = clampOffset(offset);
    if (rest == offset)
      finishMotion();
    else
      animateOffsetTo(rest, kBounceBackDuration, EndReport::Decelerating);
  }
}

void ScrollView::finishMotion() {
  // This keeps the view alive in case the delegate releases it during its callback.
  auto self = sharedView();
  // This is copied because stopMotion resets endReport_ to None.
  const EndReport report = endReport_;
  stopMotion();
  indicators_.hideSoon();
  auto d = delegate();
  if (!d) return;
  switch (report) {
    case EndReport::Decelerating:
      d->scrollViewDidEndDecelerating(*this);
      break;
    case EndReport::ScrollingAnimation:
      d->scrollViewDidEndScrollingAnimation(*this);
      break;
    case EndReport::Zooming:
      // The delegate receives the current zooming view, which may be null, together with the final
      // scale.
      d->scrollViewDidEndZooming(*this, zoomingView().get(), zoomScale_);
      break;
    case EndReport::None:
      break;
  }
}

}  // namespace ui
