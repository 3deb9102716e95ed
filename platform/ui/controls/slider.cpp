/*
 * Keeps a value clamped to a minimum..maximum range, shows it as a thumb on a horizontal track,
 * and turns drags of the thumb back into values. thumbRect maps the value to the thumb's left edge
 * by its fraction of the range across the width the thumb can travel, and valueAt reverses that
 * mapping for tracking. Per-state thumb and track images live in maps keyed by control state and
 * fall back to the normal-state entry. Drawing splits the track at the thumb's centre, so the
 * minimum-track look fills the left part and the maximum-track look fills the right.
 */
#include "platform/ui/controls/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/path.h"
#include "platform/ui/controls/control_art.h"

namespace ui {

namespace {
// Thumb width and height used when the current state has no thumb image, and track height used
// when it has no minimum track image.
constexpr double kThumbSize = 23;
constexpr double kTrackHeight = 9;
}  // namespace

Slider::Slider(const gfx::Rect& frame) : Control(frame) {
  setContentMode(ContentMode::Redraw);
}

void Slider::setValue(double value, bool) {
  // The upper clamp bound is max(minimum_, maximum_) so that clamp never gets a low bound above
  // its high bound. With range 0..1, setValue(1.5) stores 1, and a value equal to the stored one
  // returns early without a redraw.
  const double v = std::clamp(value, minimum_, std::max(minimum_, maximum_));
  if (v == value_) return;
  value_ = v;
  setNeedsDisplay();
}

// A minimum above the maximum drags the maximum up with it before the value is clamped again. For
// example, with range 0..1 and value 0.5, setMinimumValue(2) gives range 2..2 and value 2. The
// extra redraw covers a range change that leaves the value as it was but still moves the thumb.
void Slider::setMinimumValue(double value) {
  minimum_ = value;
  if (maximum_ < minimum_) maximum_ = minimum_;
  setValue(value_);
  setNeedsDisplay();
}

// A maximum below the minimum pulls the minimum down to it first, which keeps minimum_ <=
// maximum_.
void Slider::setMaximumValue(double value) {
  maximum_ = value;
  if (minimum_ > maximum_) minimum_ = maximum_;
  setValue(value_);
  setNeedsDisplay();
}

template <typename Map>
const typename Map::mapped_type* Slider::forState(const Map& map, unsigned state) {
  auto it = map.find(state);
  if (it == map.end()) it = map.find(ControlStateNormal);
  return it == map.end() ? nullptr : &it->second;
}

void Slider::setThumbImage(gfx::ImagePtr image, unsigned state) {
  thumbs_[state] = std::move(image);
  setNeedsDisplay();
}
void Slider::setMinimumTrackImage(gfx::ImagePtr image, unsigned state, gfx::EdgeInsets caps) {
  minTracks_[state] = {std::move(image), caps};
  setNeedsDisplay();
}
void Slider::setMaximumTrackImage(gfx::ImagePtr image, unsigned state, gfx::EdgeInsets caps) {
  maxTracks_[state] = {std::move(image), caps};
  setNeedsDisplay();
}
gfx::ImagePtr Slider::thumbImageForState(unsigned state) const {
  auto found = forState(thumbs_, state);
  return found ? *found : nullptr;
}

gfx::Size Slider::thumbSize() const {
  if (auto image = thumbImageForState(state())) return image->size();
  return {kThumbSize, kThumbSize};
}

gfx::Rect Slider::trackRect() const {
  const gfx::Rect b = bounds();
  double h = kTrackHeight;
  // The track is as tall as the current state's minimum track image, or kTrackHeight without one,
  // spans the full width, and is centred vertically on whole points.
  if (auto t = forState(minTracks_, state()); t && t->image) h = t->image->size().height;
  return gfx::Rect(b.minX(), std::round(b.midY() - h / 2), b.width(), h);
}

gfx::Rect Slider::thumbRect() const {
  const gfx::Rect b = bounds();
  const gfx::Size s = thumbSize();
  const double range = maximum_ - minimum_;
  // An empty range puts the thumb at the left. For example, with bounds x 0 and width 223, a
  // 23-wide thumb and value 0.5 in 0..1, x = 0 + 0.5 * 200 = 100.
  const double fraction = range > 0 ? (value_ - minimum_) / range : 0;
  const double x = b.minX() + fraction * std::max(0.0, b.width() - s.width);
  return gfx::Rect(std::round(x), std::round(b.midY() - s.height / 2), s.width, s.height);
}

double Slider::valueAt(double thumbLeft) const {
  // Travel is at least 1 so the division holds when the bounds are narrower than the thumb. The
  // fraction is clamped to 0..1, so with travel 200 a thumb left edge of 150 gives 0.75 of the
  // range and -30 gives the minimum.
  const double travel = std::max(1.0, bounds().width() - thumbSize().width);
  const double fraction = std::clamp((thumbLeft - bounds().minX()) / travel, 0.0, 1.0);
  return minimum_ + fraction * (maximum_ - minimum_);
}

bool Slider::beginTracking(const Touch& touch, const Event&) {
  const gfx::Point p = touch.locationInView(this);
  const gfx::Rect thumb = thumbRect();
  // Only the thumb (with a little room around it) starts a drag.
  if (!thumb.insetBy(-10, -10).contains(p)) return false;
  // grabOffset_ keeps the thumb from jumping under the finger. A touch at x 110 on a thumb whose
  // left edge is at 100 stores 10, so a later touch at 160 asks valueAt for 150.
  grabOffset_ = p.x - thumb.minX();
  valueAtGrab_ = value_;
  return true;
}

bool Slider::continueTracking(const Touch& touch, const Event& event) {
  const double before = value_;
  setValue(valueAt(touch.locationInView(this).x - grabOffset_));
  // Sends only while continuous and only when the clamped value actually moved, so drags past
  // either end stay silent.
  if (continuous_ && value_ != before) sendActionsForControlEvents(ControlEventValueChanged, &event);
  return true;
}

void Slider::endTracking(const Touch* touch, const Event* event) {
  // A null touch leaves the value where tracking last put it. A non-continuous slider reports
  // once, and only if the value differs from the one it had when the drag began.
  if (touch) setValue(valueAt(touch->locationInView(this).x - grabOffset_));
  if (!continuous_ && value_ != valueAtGrab_) sendActionsForControlEvents(ControlEventValueChanged, event);
}

void Slider::draw(gfx::Context& context, const gfx::Rect&) {
  context.save();
  if (!isEnabled()) context.setAlpha(art::kDisabledAlpha);
  const gfx::Rect track = trackRect();
  const gfx::Rect thumb = thumbRect();
  // Both halves draw the whole track, each clipped on one side of the thumb's centre, so the
  // stretched image or rounded shape stays continuous across the split.
  const double split = thumb.midX();
  auto minTrack = forState(minTracks_, state());
  auto maxTrack = forState(maxTracks_, state());
  // Images are used only when both the minimum and maximum tracks resolve to an image; otherwise
  // both halves use the drawn rounded track.
  if (minTrack && minTrack->image && maxTrack && maxTrack->image) {
    context.save();
    context.clipToRect(gfx::Rect(track.minX(), track.minY(), split - track.minX(), track.height()));
    art::drawStretchableImage(context, minTrack->image, minTrack->caps, track);
    context.restore();
    context.save();
    context.clipToRect(gfx::Rect(split, track.minY(), track.maxX() - split, track.height()));
    art::drawStretchableImage(context, maxTrack->image, maxTrack->caps, track);
    context.restore();
  } else {
    const double r = track.height() / 2;
    context.save();
    // The clip reaches one point past the track's top and bottom so that only the horizontal split
    // cuts the drawing.
    context.clipToRect(gfx::Rect(track.minX(), track.minY() - 1, split - track.minX(), track.height() + 2));
    art::drawGlossyRoundedRect(context, track, r, art::kTeal, true);
    context.restore();
    context.save();
    context.clipToRect(gfx::Rect(split, track.minY() - 1, track.maxX() - split, track.height() + 2));
    art::drawGlossyRoundedRect(context, track, r, gfx::Color::white(), true);
    context.restore();
  }
  if (auto image = thumbImageForState(state())) {
    context.drawImage(image, thumb);
  } else {
    // Without a thumb image the knob is a shadowed ellipse with a glossy rounded rect on top,
    // inset half a point and lit when highlighted.
    gfx::Path knob;
    knob.addEllipseInRect(thumb.insetBy(0.5, 0.5));
    context.save();
    context.setShadow({0, 1}, 2, gfx::Color::black(0.35));
    context.setFillColor(art::kPaper);
    context.fillPath(knob);
    context.restore();
    art::drawGlossyRoundedRect(context, thumb.insetBy(0.5, 0.5), thumb.width() / 2, art::kPaper,
                               isHighlighted());
  }
  context.restore();
}

}  // namespace ui
