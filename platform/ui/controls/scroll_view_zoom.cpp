// The scroll view's zooming: two fingers scale the delegate's zooming view about their midpoint, with a
// soft resistance beyond the scale limits (springing back when the fingers lift); setZoomScale and
// zoomToRect do the same from code.
#include <algorithm>
#include <cmath>

#include "platform/ui/animations.h"
#include "platform/ui/controls/scroll_view.h"

namespace ui {

namespace {
// Straight-line distance between two points, used to measure how far apart the two pinch touches
// are.
double distance(gfx::Point a, gfx::Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

// Asks the delegate on every call for the view to scale. It returns null when there is no delegate
// or the delegate offers no view, and every zoom entry point then does nothing.
std::shared_ptr<View> ScrollView::zoomingView() {
  auto d = delegate();
  return d ? d->viewForZoomingInScrollView(*this) : nullptr;
}

// Sets the scale, resizes the content to the scaled size and scrolls so that anchorInZoomView (in
// the zooming view's unscaled coordinates) lands on anchorInViewport. For example, with anchor
// (100, 50), scale 2 and viewport point (160, 120), the offset is (40, -20) before clamping.
void ScrollView::applyZoom(double scale, gfx::Point anchorInZoomView, gfx::Point anchorInViewport) {
  auto z = zoomingView();
  // The negated test also rejects NaN, not only zero and negative scales.
  if (!z || !(scale > 0)) return;
  // The zooming view's bounds keep its unscaled size; its transform does the scaling.
  const gfx::Size unzoomed = z->bounds().size;
  zoomScale_ = scale;
  const gfx::Size size{unzoomed.width * scale, unzoomed.height * scale};
  performWithoutAnimation([&] {
    z->setTransform(gfx::AffineTransform::scaling(scale, scale));
    // Centring at half the scaled size makes the scaled view span the content area from its
    // origin.
    z->setCenter({size.width / 2, size.height / 2});
  });
  contentSize_ = size;
  const gfx::Point offset{anchorInZoomView.x * scale - anchorInViewport.x,
                          anchorInZoomView.y * scale - anchorInViewport.y};
  // Clamping can move the anchor off its viewport point near the content edges.
  applyOffset(clampOffset(offset));
  if (auto d = delegate()) d->scrollViewDidZoom(*this);
}

// Touch locations in the scroll view are content coordinates, so subtracting the bounds origin
// (the scroll offset) gives a point in the visible area. Both pinch touches must be set.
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
  // The floor of 1 keeps pinchMoved from dividing by zero when both touches start at the same
  // point.
  pinchStartDistance_ =
      std::max(1.0, distance(first->locationInView(nullptr), second->locationInView(nullptr)));
  pinchStartScale_ = zoomScale_;
  const gfx::Point mid = pinchMidpointInViewport();
  // The content point under the fingers' midpoint, in the zooming view's unscaled coordinates. It
  // stays fixed for the whole pinch, so the same spot remains under the moving midpoint.
  pinchAnchor_ = z->convertPointFromView(mid + bounds().origin, this);
  if (auto d = delegate()) d->scrollViewWillBeginZooming(*this, z.get());
  return true;
}

void ScrollView::pinchMoved() {
  if (!pinchTouches_[0] || !pinchTouches_[1]) return;
  const double d =
      distance(pinchTouches_[0]->locationInView(nullptr), pinchTouches_[1]->locationInView(nullptr));
  // The scale follows the ratio of finger spans: starting at scale 1 with the fingers 100 apart,
  // 150 apart gives 1.5.
  double scale = pinchStartScale_ * d / pinchStartDistance_;
  // Past a limit only the fourth root of the overshoot is applied. With a maximum of 2 and a raw
  // scale of 4, the result is 2 × 2^0.25 ≈ 2.38. Without bouncesZoom the scale stops at the limit.
  if (scale > maximumZoomScale_)
    scale = bouncesZoom_ ? maximumZoomScale_ * std::pow(scale / maximumZoomScale_, 0.25) : maximumZoomScale_;
  else if (scale < minimumZoomScale_)
    scale = bouncesZoom_ ? minimumZoomScale_ * std::pow(scale / minimumZoomScale_, 0.25) : minimumZoomScale_;
  applyZoom(scale, pinchAnchor_, pinchMidpointInViewport());
}

void ScrollView::endPinch() {
  if (!zooming_) return;
  // Read before the touches are reset, because pinchMidpointInViewport dereferences them.
  const gfx::Point viewport = pinchMidpointInViewport();
  zooming_ = false;
  pinchTouches_[0].reset();
  pinchTouches_[1].reset();
  // A scale left beyond the limits springs back with an animation; otherwise the motion ends at
  // once and reports a zoom end.
  const double target = std::clamp(zoomScale_, minimumZoomScale_, maximumZoomScale_);
  if (target != zoomScale_) {
    animateZoomTo(target, pinchAnchor_, viewport, EndReport::Zooming);
    return;
  }
  endReport_ = EndReport::Zooming;
  finishMotion();
}

void ScrollView::setZoomScale(double scale, bool animated) {
  // Raising the upper bound to the minimum keeps std::clamp's range valid when the maximum is set
  // below the minimum.
  scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  auto z = zoomingView();
  if (!z) return;
  const gfx::Rect b = bounds();
  const gfx::Point viewport{b.width() / 2, b.height() / 2};
  // Anchors on the content point at the viewport's centre, so that point stays put while scaling.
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
  // The largest scale at which the whole rect fits: 320×480 bounds and a 160×120 rect give min(2,
  // 4) = 2. The rect is in the zooming view's unscaled coordinates, since its centre is the
  // anchor.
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

}  // namespace ui
