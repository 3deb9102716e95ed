#include "platform/ui/controls/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/animations.h"
#include "platform/ui/controls/control.h"

namespace ui {

ScrollViewDelegate::~ScrollViewDelegate() = default;
void ScrollViewDelegate::scrollViewDidScroll(ScrollView&) {}
void ScrollViewDelegate::scrollViewWillBeginDragging(ScrollView&) {}
void ScrollViewDelegate::scrollViewDidEndDragging(ScrollView&, bool) {}
void ScrollViewDelegate::scrollViewWillBeginDecelerating(ScrollView&) {}
void ScrollViewDelegate::scrollViewDidEndDecelerating(ScrollView&) {}
void ScrollViewDelegate::scrollViewDidEndScrollingAnimation(ScrollView&) {}
std::shared_ptr<View> ScrollViewDelegate::viewForZoomingInScrollView(ScrollView&) {
  return nullptr;
}
void ScrollViewDelegate::scrollViewWillBeginZooming(ScrollView&, View*) {}
void ScrollViewDelegate::scrollViewDidZoom(ScrollView&) {}
void ScrollViewDelegate::scrollViewDidEndZooming(ScrollView&, View*, double) {}
bool ScrollViewDelegate::scrollViewShouldScrollToTop(ScrollView&) {
  return true;
}

namespace {
constexpr double kFrameInterval = 1.0 / 60;
constexpr double kPageDuration = 0.3;
constexpr double kBounceBackDuration = 0.3;
constexpr double kAnimatedScrollDuration = 0.3;
constexpr double kStopSpeed = 8;          // points per second below which coasting ends
constexpr double kFlickSpeed = 60;        // slower releases do not coast
constexpr double kOvershootBrake = 0.96;  // speed kept per millisecond beyond an edge
constexpr double kIndicatorWidth = 7;
constexpr double kIndicatorMargin = 2;
constexpr double kIndicatorMinLength = 14;

double easeOut(double t) {
  return 1 - std::pow(1 - std::clamp(t, 0.0, 1.0), 3);
}
double distance(gfx::Point a, gfx::Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

ScrollView::ScrollView(const gfx::Rect& frame) : View(frame) {
  setClipsToBounds(true);
  setMultipleTouchEnabled(true);
}

ScrollView::~ScrollView() {
  auto& loop = core::RunLoop::main();
  if (timer_) loop.invalidateTimer(timer_);
  loop.cancelDelayedCalls(this);
}

void ScrollView::setContentSize(gfx::Size size) {
  contentSize_ = size;
  updateIndicators();
}

void ScrollView::setContentInset(const gfx::EdgeInsets& inset) {
  contentInset_ = inset;
  updateIndicators();
}

gfx::Point ScrollView::minimumContentOffset() const {
  return {-contentInset_.left, -contentInset_.top};
}

gfx::Point ScrollView::maximumContentOffset() const {
  const gfx::Point min = minimumContentOffset();
  const gfx::Rect b = bounds();
  return {std::max(min.x, contentSize_.width + contentInset_.right - b.width()),
          std::max(min.y, contentSize_.height + contentInset_.bottom - b.height())};
}

gfx::Point ScrollView::clampOffset(gfx::Point offset) const {
  const gfx::Point min = minimumContentOffset(), max = maximumContentOffset();
  return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

gfx::Point ScrollView::rubberBand(gfx::Point offset) const {
  const gfx::Point min = minimumContentOffset(), max = maximumContentOffset();
  if (!bounces_) return clampOffset(offset);
  // Past an edge the content follows the finger at half speed.
  auto band = [](double v, double lo, double hi) {
    if (v < lo) return lo - (lo - v) / 2;
    if (v > hi) return hi + (v - hi) / 2;
    return v;
  };
  return {band(offset.x, min.x, max.x), band(offset.y, min.y, max.y)};
}

bool ScrollView::canScrollHorizontally() const {
  return maximumContentOffset().x > minimumContentOffset().x || (bounces_ && alwaysBounceHorizontal_);
}

bool ScrollView::canScrollVertically() const {
  return maximumContentOffset().y > minimumContentOffset().y || (bounces_ && alwaysBounceVertical_);
}

void ScrollView::applyOffset(gfx::Point offset) {
  auto self = sharedView();
  setBounds(gfx::Rect(offset, bounds().size));
  contentOffsetDidChange();
  updateIndicators();
  if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(gfx::Point offset, bool animated) {
  if (animated) {
    animateOffsetTo(offset, kAnimatedScrollDuration, EndReport::ScrollingAnimation);
    return;
  }
  stopMotion();
  applyOffset(offset);
}

void ScrollView::scrollRectToVisible(const gfx::Rect& rect, bool animated) {
  const gfx::Rect b = bounds();
  gfx::Point offset = b.origin;
  if (rect.minX() < offset.x)
    offset.x = rect.minX();
  else if (rect.maxX() > offset.x + b.width())
    offset.x = std::min(rect.minX(), rect.maxX() - b.width());
  if (rect.minY() < offset.y)
    offset.y = rect.minY();
  else if (rect.maxY() > offset.y + b.height())
    offset.y = std::min(rect.minY(), rect.maxY() - b.height());
  offset = clampOffset(offset);
  if (offset == b.origin) return;
  setContentOffset(offset, animated);
}

// --- touches ---

std::shared_ptr<View> ScrollView::hitTest(gfx::Point point, const Event* event) {
  auto hit = View::hitTest(point, event);
  if (!hit) return nullptr;
  // Every touch inside comes to the scroll view first; the content it landed on gets it from here.
  if (hit.get() == this)
    pendingTarget_.reset();
  else
    pendingTarget_ = hit;
  return sharedView();
}

bool ScrollView::touchesShouldCancelInContentView(View& view) {
  return dynamic_cast<Control*>(&view) == nullptr;
}

bool ScrollView::touchesShouldBegin(const TouchSet&, const Event&, View&) {
  return true;
}

void ScrollView::forward(TouchPhase phase, const TouchSet& touches, const Event& event) {
  auto target = contentTarget_.lock();
  if (!target) return;
  auto self = sharedView();
  forwarding_ = true;
  target->sendTouches(phase, touches, event);
  forwarding_ = false;
}

void ScrollView::deliverHeldTouches() {
  heldDelivery_ = 0;
  if (!heldEvent_) return;
  const Event event = *heldEvent_;
  heldEvent_.reset();
  contentHasTouch_ = true;
  forward(TouchPhase::Began, heldTouches_, event);
}

void ScrollView::touchesBegan(const TouchSet& touches, const Event& event) {
  if (forwarding_ || touches.empty()) return;
  auto self = sharedView();
  if (!trackingTouch_) {
    const TouchPtr touch = touches.front();
    trackingTouch_ = touch;
    samples_.assign(1, {event.timestamp(), touch->locationInView(nullptr)});
    dragStartLocation_ = touch->locationInView(nullptr);
    // A finger that stops moving content holds it; that touch is not a tap on the content.
    const bool wasMoving = motion_ != Motion::None;
    stopMotion();
    dragStartOffset_ = contentOffset();
    auto target = pendingTarget_.lock();
    pendingTarget_.reset();
    contentTarget_.reset();
    contentHasTouch_ = false;
    // One named set: GCC 12 at -O3 warns wrongly about temporaries built from {touch} here.
    const TouchSet single{touch};
    if (target && !wasMoving && touchesShouldBegin(single, event, *target)) {
      contentTarget_ = target;
      if (delaysContentTouches_ && scrollEnabled_) {
        heldEvent_ = event;
        heldTouches_ = single;
        std::weak_ptr<View> weak = self;
        heldDelivery_ = core::RunLoop::main().performAfterDelay(
            kTouchDelay,
            [weak] {
              if (auto v = weak.lock()) static_cast<ScrollView&>(*v).deliverHeldTouches();
            },
            this);
      } else {
        contentHasTouch_ = true;
        forward(TouchPhase::Began, single, event);
      }
    }
    if (touches.size() < 2) return;
  }
  // A second finger: pinch when there is something to zoom.
  if (zooming_) return;
  TouchPtr second;
  for (const auto& t : touches)
    if (t != trackingTouch_) second = t;
  if (!second || !zoomingView()) return;
  if (heldDelivery_) core::RunLoop::main().cancelDelayedCall(heldDelivery_);
  heldDelivery_ = 0;
  heldEvent_.reset();
  if (contentHasTouch_) forward(TouchPhase::Cancelled, {trackingTouch_}, event);
  contentHasTouch_ = false;
  contentTarget_.reset();
  if (dragging_) {
    dragging_ = false;
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, false);
  }
  beginPinch(trackingTouch_, second);
}

void ScrollView::beginDrag(const Event&) {
  dragging_ = true;
  const gfx::Point p = trackingTouch_->locationInView(nullptr);
  const gfx::Point delta = p - dragStartLocation_;
  lockedHorizontal_ = lockedVertical_ = false;
  if (directionalLock_) {
    if (std::fabs(delta.x) > std::fabs(delta.y) * 1.5)
      lockedHorizontal_ = true;
    else if (std::fabs(delta.y) > std::fabs(delta.x) * 1.5)
      lockedVertical_ = true;
  }
  // The content starts moving from here, without jumping by the threshold.
  dragStartLocation_ = p;
  dragStartOffset_ = contentOffset();
  if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
}

void ScrollView::touchesMoved(const TouchSet& touches, const Event& event) {
  if (forwarding_) return;
  auto self = sharedView();
  if (zooming_) {
    pinchMoved();
    return;
  }
  if (!trackingTouch_ || std::find(touches.begin(), touches.end(), trackingTouch_) == touches.end()) return;
  const gfx::Point p = trackingTouch_->locationInView(nullptr);
  samples_.push_back({event.timestamp(), p});
  if (samples_.size() > 8) samples_.erase(samples_.begin());
  if (!dragging_) {
    const gfx::Point delta = p - dragStartLocation_;
    const bool wantsDrag =
        scrollEnabled_ && ((canScrollHorizontally() && std::fabs(delta.x) >= kDragThreshold) ||
                           (canScrollVertically() && std::fabs(delta.y) >= kDragThreshold));
    if (!wantsDrag) {
      if (contentHasTouch_) forward(TouchPhase::Moved, {trackingTouch_}, event);
      return;
    }
    if (contentHasTouch_) {
      auto target = contentTarget_.lock();
      if (target && (!canCancelContentTouches_ || !touchesShouldCancelInContentView(*target))) {
        forward(TouchPhase::Moved, {trackingTouch_}, event);
        return;
      }
      forward(TouchPhase::Cancelled, {trackingTouch_}, event);
      contentHasTouch_ = false;
    }
    if (heldDelivery_) core::RunLoop::main().cancelDelayedCall(heldDelivery_);
    heldDelivery_ = 0;
    heldEvent_.reset();
    contentTarget_.reset();
    beginDrag(event);
  }
  gfx::Point d = p - dragStartLocation_;
  if (!canScrollHorizontally() || lockedVertical_) d.x = 0;
  if (!canScrollVertically() || lockedHorizontal_) d.y = 0;
  applyOffset(rubberBand(dragStartOffset_ - d));
}

void ScrollView::touchesEnded(const TouchSet& touches, const Event& event) {
  if (forwarding_) return;
  auto self = sharedView();
  if (zooming_) {
    for (const auto& t : touches)
      if (t == pinchTouches_[0] || t == pinchTouches_[1]) {
        endPinch();
        break;
      }
    if (std::find(touches.begin(), touches.end(), trackingTouch_) != touches.end()) trackingTouch_.reset();
    return;
  }
  if (!trackingTouch_ || std::find(touches.begin(), touches.end(), trackingTouch_) == touches.end()) return;
  const TouchPtr touch = trackingTouch_;
  if (dragging_) {
    // The lift counts as the last move: a finger that rested before lifting has no speed.
    samples_.push_back({event.timestamp(), touch->locationInView(nullptr)});
    endDrag();
  } else if (heldEvent_) {
    // Lifted before the delay ran out: the content gets the whole tap now.
    core::RunLoop::main().cancelDelayedCall(heldDelivery_);
    deliverHeldTouches();
    forward(TouchPhase::Ended, {touch}, event);
  } else if (contentHasTouch_) {
    forward(TouchPhase::Ended, {touch}, event);
  } else if (!contentTarget_.lock()) {
    didTapContent(touch->locationInView(this));
  }
  trackingTouch_.reset();
  contentHasTouch_ = false;
  contentTarget_.reset();
  // Released while held outside the edges (caught during a bounce): settle back.
  if (motion_ == Motion::None && !(clampOffset(contentOffset()) == contentOffset()))
    animateOffsetTo(clampOffset(contentOffset()), kBounceBackDuration, EndReport::Decelerating);
  if (motion_ == Motion::None) hideIndicatorsSoon();
}

void ScrollView::touchesCancelled(const TouchSet& touches, const Event& event) {
  if (forwarding_) return;
  auto self = sharedView();
  if (zooming_) {
    endPinch();
    trackingTouch_.reset();
    return;
  }
  if (!trackingTouch_ || std::find(touches.begin(), touches.end(), trackingTouch_) == touches.end()) return;
  if (heldDelivery_) core::RunLoop::main().cancelDelayedCall(heldDelivery_);
  heldDelivery_ = 0;
  heldEvent_.reset();
  if (contentHasTouch_) forward(TouchPhase::Cancelled, {trackingTouch_}, event);
  trackingTouch_.reset();
  contentHasTouch_ = false;
  contentTarget_.reset();
  if (dragging_) {
    dragging_ = false;
    samples_.clear();
    endDrag();
  }
}

void ScrollView::endDrag() {
  dragging_ = false;
  // The finger's speed over its last moves, as the content's.
  gfx::Point velocity;
  if (samples_.size() >= 2) {
    const Sample& last = samples_.back();
    size_t first = 0;
    while (first + 1 < samples_.size() - 1 && last.time - samples_[first].time > 0.1) ++first;
    const double dt = last.time - samples_[first].time;
    if (dt > 0)
      velocity = {-(last.location.x - samples_[first].location.x) / dt,
                  -(last.location.y - samples_[first].location.y) / dt};
  }
  if (!canScrollHorizontally() || lockedVertical_) velocity.x = 0;
  if (!canScrollVertically() || lockedHorizontal_) velocity.y = 0;
  const gfx::Point offset = contentOffset();
  const double coast = decelerationRate_ / (1 - decelerationRate_) / 1000;
  const gfx::Point projected = offset + velocity * coast;
  auto d = delegate();
  if (auto rest = restingOffsetForFlick(projected, velocity)) {
    const gfx::Point target = clampOffset(*rest);
    const bool moves = !(target == offset);
    if (d) d->scrollViewDidEndDragging(*this, moves);
    if (!moves) return;
    if (d) d->scrollViewWillBeginDecelerating(*this);
    const double speed = std::hypot(velocity.x, velocity.y);
    const double span = distance(target, offset);
    // A flick coasts for a time that fits its speed; a slow release just slides into place.
    const double duration = pagingEnabled_         ? kPageDuration
                            : speed >= kFlickSpeed ? std::clamp(span / speed * 2.5, 0.25, 0.8)
                                                   : kBounceBackDuration;
    animateOffsetTo(target, duration, EndReport::Decelerating);
    return;
  }
  const bool outside = !(clampOffset(offset) == offset);
  const bool flicked = std::hypot(velocity.x, velocity.y) >= kFlickSpeed;
  if (!outside && !flicked) {
    if (d) d->scrollViewDidEndDragging(*this, false);
    hideIndicatorsSoon();
    return;
  }
  if (d) d->scrollViewDidEndDragging(*this, true);
  if (d) d->scrollViewWillBeginDecelerating(*this);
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
    if (size <= 0) return current;
    const double startPage = std::round(startPos / size);
    double target = std::round(current / size);
    if (std::fabs(v) >= kFlickSpeed) target = v > 0 ? std::ceil(current / size) : std::floor(current / size);
    (void)projectedPos;
    target = std::clamp(target, startPage - 1, startPage + 1);
    return std::clamp(target * size, lo, hi);
  };
  const gfx::Point current = contentOffset();
  return gfx::Point{page(projected.x, dragStartOffset_.x, velocity.x, current.x, b.width(), min.x, max.x),
                    page(projected.y, dragStartOffset_.y, velocity.y, current.y, b.height(), min.y, max.y)};
}

// --- motion ---

void ScrollView::startTicking() {
  lastTick_ = core::RunLoop::main().now();
  if (timer_) return;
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
  endReport_ = EndReport::None;
}

void ScrollView::animateOffsetTo(gfx::Point target, double duration, EndReport report) {
  stopMotion();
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
  pinchAnchor_ = anchorInZoomView;
  zoomViewportAnchor_ = anchorInViewport;
  animStart_ = core::RunLoop::main().now();
  animDuration_ = kAnimatedScrollDuration;
  startTicking();
}

void ScrollView::tick() {
  auto self = sharedView();
  const double now = core::RunLoop::main().now();
  const double dt = std::max(0.0, now - lastTick_);
  lastTick_ = now;
  if (motion_ == Motion::Animating) {
    const double t = animDuration_ > 0 ? (now - animStart_) / animDuration_ : 1;
    const double k = easeOut(t);
    if (animatesZoom_)
      applyZoom(zoomFrom_ + (zoomTo_ - zoomFrom_) * k, pinchAnchor_, zoomViewportAnchor_);
    else
      applyOffset(animFrom_ + (animTo_ - animFrom_) * k);
    if (t >= 1) finishMotion();
    return;
  }
  if (motion_ != Motion::Decelerating) return;
  const double ms = dt * 1000;
  const gfx::Point min = minimumContentOffset(), max = maximumContentOffset();
  gfx::Point offset = contentOffset();
  auto step = [&](double& pos, double& v, double lo, double hi) {
    const bool outside = pos < lo || pos > hi;
    v *= std::pow(outside ? kOvershootBrake : decelerationRate_, ms);
    pos += v * dt;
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
  auto self = sharedView();
  const EndReport report = endReport_;
  stopMotion();
  hideIndicatorsSoon();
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
      d->scrollViewDidEndZooming(*this, zoomingView().get(), zoomScale_);
      break;
    case EndReport::None:
      break;
  }
}

// --- zooming ---

std::shared_ptr<View> ScrollView::zoomingView() {
  auto d = delegate();
  return d ? d->viewForZoomingInScrollView(*this) : nullptr;
}

void ScrollView::applyZoom(double scale, gfx::Point anchorInZoomView, gfx::Point anchorInViewport) {
  auto z = zoomingView();
  if (!z || !(scale > 0)) return;
  // The zooming view's bounds keep its unscaled size; its transform does the scaling.
  const gfx::Size unzoomed = z->bounds().size;
  zoomScale_ = scale;
  const gfx::Size size{unzoomed.width * scale, unzoomed.height * scale};
  performWithoutAnimation([&] {
    z->setTransform(gfx::AffineTransform::scaling(scale, scale));
    z->setCenter({size.width / 2, size.height / 2});
  });
  contentSize_ = size;
  const gfx::Point offset{anchorInZoomView.x * scale - anchorInViewport.x,
                          anchorInZoomView.y * scale - anchorInViewport.y};
  applyOffset(clampOffset(offset));
  if (auto d = delegate()) d->scrollViewDidZoom(*this);
}

gfx::Point ScrollView::pinchMidpointInViewport() const {
  const gfx::Point a = pinchTouches_[0]->locationInView(this), b = pinchTouches_[1]->locationInView(this);
  const gfx::Point origin = bounds().origin;
  return {(a.x + b.x) / 2 - origin.x, (a.y + b.y) / 2 - origin.y};
}

bool ScrollView::beginPinch(const TouchPtr& first, const TouchPtr& second) {
  auto z = zoomingView();
  if (!z) return false;
  stopMotion();
  zooming_ = true;
  pinchTouches_[0] = first;
  pinchTouches_[1] = second;
  pinchStartDistance_ =
      std::max(1.0, distance(first->locationInView(nullptr), second->locationInView(nullptr)));
  pinchStartScale_ = zoomScale_;
  const gfx::Point mid = pinchMidpointInViewport();
  pinchAnchor_ = z->convertPointFromView(mid + bounds().origin, this);
  if (auto d = delegate()) d->scrollViewWillBeginZooming(*this, z.get());
  return true;
}

void ScrollView::pinchMoved() {
  if (!pinchTouches_[0] || !pinchTouches_[1]) return;
  const double d =
      distance(pinchTouches_[0]->locationInView(nullptr), pinchTouches_[1]->locationInView(nullptr));
  double scale = pinchStartScale_ * d / pinchStartDistance_;
  if (scale > maximumZoomScale_)
    scale = bouncesZoom_ ? maximumZoomScale_ * std::pow(scale / maximumZoomScale_, 0.25) : maximumZoomScale_;
  else if (scale < minimumZoomScale_)
    scale = bouncesZoom_ ? minimumZoomScale_ * std::pow(scale / minimumZoomScale_, 0.25) : minimumZoomScale_;
  applyZoom(scale, pinchAnchor_, pinchMidpointInViewport());
}

void ScrollView::endPinch() {
  if (!zooming_) return;
  const gfx::Point viewport = pinchMidpointInViewport();
  zooming_ = false;
  pinchTouches_[0].reset();
  pinchTouches_[1].reset();
  const double target = std::clamp(zoomScale_, minimumZoomScale_, maximumZoomScale_);
  if (target != zoomScale_) {
    animateZoomTo(target, pinchAnchor_, viewport, EndReport::Zooming);
    return;
  }
  endReport_ = EndReport::Zooming;
  finishMotion();
}

void ScrollView::setZoomScale(double scale, bool animated) {
  scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  auto z = zoomingView();
  if (!z) return;
  const gfx::Rect b = bounds();
  const gfx::Point viewport{b.width() / 2, b.height() / 2};
  const gfx::Point anchor = z->convertPointFromView(b.center(), this);
  if (animated) {
    animateZoomTo(scale, anchor, viewport, EndReport::Zooming);
  } else {
    stopMotion();
    applyZoom(scale, anchor, viewport);
  }
}

void ScrollView::zoomToRect(const gfx::Rect& rect, bool animated) {
  auto z = zoomingView();
  if (!z || rect.isEmpty()) return;
  const gfx::Rect b = bounds();
  double scale = std::min(b.width() / rect.width(), b.height() / rect.height());
  scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  const gfx::Point viewport{b.width() / 2, b.height() / 2};
  if (animated) {
    animateZoomTo(scale, rect.center(), viewport, EndReport::Zooming);
  } else {
    stopMotion();
    applyZoom(scale, rect.center(), viewport);
  }
}

// --- indicators ---

bool ScrollView::isIndicator(const View* view) const {
  return view && (view == horizontalIndicator_.get() || view == verticalIndicator_.get());
}

void ScrollView::updateIndicators() {
  const bool moving = dragging_ || motion_ != Motion::None || zooming_;
  if (!moving && !horizontalIndicator_ && !verticalIndicator_) return;
  const gfx::Rect b = bounds();
  const gfx::Color colour =
      indicatorStyle_ == IndicatorStyle::White ? gfx::Color::white(0.6) : gfx::Color::black(0.45);
  auto place = [&](std::shared_ptr<View>& indicator, bool horizontal, bool wanted) {
    const double viewport = horizontal ? b.width() : b.height();
    const double content = horizontal ? contentSize_.width + contentInset_.left + contentInset_.right
                                      : contentSize_.height + contentInset_.top + contentInset_.bottom;
    if (!wanted || content <= viewport || viewport <= 0) {
      if (indicator) indicator->setHidden(true);
      return;
    }
    if (!indicator) {
      indicator = std::make_shared<View>();
      indicator->setUserInteractionEnabled(false);
      indicator->setCornerRadius(kIndicatorWidth / 2 - 1);
      indicator->setBorderWidth(1);
      indicator->setBorderColor(gfx::Color::white(0.4));
    }
    indicator->setBackgroundColor(colour);
    if (!moving && indicator->isHidden()) return;
    const double track = viewport - 2 * kIndicatorMargin - kIndicatorWidth -
                         (horizontal ? indicatorInsets_.left + indicatorInsets_.right
                                     : indicatorInsets_.top + indicatorInsets_.bottom);
    const double pos = horizontal ? b.minX() + contentInset_.left : b.minY() + contentInset_.top;
    double length = std::max(kIndicatorMinLength, track * viewport / content);
    const double range = content - viewport;
    double fraction = range > 0 ? pos / range : 0;
    // Shrinks while the content is pulled beyond an edge.
    if (fraction < 0) length = std::max(kIndicatorMinLength, length + fraction * range), fraction = 0;
    if (fraction > 1) length = std::max(kIndicatorMinLength, length - (fraction - 1) * range), fraction = 1;
    const double start = fraction * (track - length);
    gfx::Rect frame =
        horizontal
            ? gfx::Rect(b.minX() + kIndicatorMargin + indicatorInsets_.left + start,
                        b.maxY() - kIndicatorWidth - kIndicatorMargin - indicatorInsets_.bottom, length,
                        kIndicatorWidth)
            : gfx::Rect(b.maxX() - kIndicatorWidth - kIndicatorMargin - indicatorInsets_.right,
                        b.minY() + kIndicatorMargin + indicatorInsets_.top + start, kIndicatorWidth, length);
    performWithoutAnimation([&] {
      indicator->setFrame(frame);
      if (moving) {
        indicator->setHidden(false);
        indicator->setAlpha(1);
      }
    });
    if (indicator->superview().get() != this)
      addSubview(indicator);
    else if (subviews().back() != indicator)
      bringSubviewToFront(indicator);
  };
  place(horizontalIndicator_, true, showsHorizontal_);
  place(verticalIndicator_, false, showsVertical_);
  if (moving && hideIndicators_) {
    core::RunLoop::main().cancelDelayedCall(hideIndicators_);
    hideIndicators_ = 0;
  }
}

void ScrollView::hideIndicatorsSoon() {
  if (hideIndicators_) core::RunLoop::main().cancelDelayedCall(hideIndicators_);
  std::weak_ptr<View> weak = sharedView();
  hideIndicators_ = core::RunLoop::main().performAfterDelay(
      0.3,
      [weak] {
        auto v = weak.lock();
        if (!v) return;
        auto& self = static_cast<ScrollView&>(*v);
        self.hideIndicators_ = 0;
        for (auto* indicator : {&self.horizontalIndicator_, &self.verticalIndicator_}) {
          auto ind = *indicator;
          if (!ind || ind->isHidden()) continue;
          animate(
              0.25, [ind] { ind->setAlpha(0); },
              [ind](bool finished) {
                if (finished) ind->setHidden(true);
              });
        }
      },
      this);
}

void ScrollView::flashScrollIndicators() {
  const Motion saved = motion_;
  motion_ = Motion::Animating;  // shown as if moving
  updateIndicators();
  motion_ = saved;
  hideIndicatorsSoon();
}

void ScrollView::layoutSubviews() {
  View::layoutSubviews();
  if (horizontalIndicator_ || verticalIndicator_) {
    const Motion saved = motion_;
    updateIndicators();
    motion_ = saved;
  }
}

void ScrollView::didMoveToWindow() {
  View::didMoveToWindow();
  if (!window()) {
    // Off screen: nothing moves on, and a held touch is dropped.
    stopMotion();
    if (heldDelivery_) core::RunLoop::main().cancelDelayedCall(heldDelivery_);
    heldDelivery_ = 0;
    heldEvent_.reset();
    trackingTouch_.reset();
    dragging_ = zooming_ = false;
  }
}

}  // namespace ui
