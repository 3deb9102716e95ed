/*
 * Keeps an on/off state together with a knob position from 0 to 1 that is drawn, dragged and
 * animated separately from that state. setOn records the state at once and slideTo moves the knob,
 * either directly or through a repeating 60 Hz run-loop timer that eases it over 0.2 seconds.
 * Tracking moves the knob only after the finger travels more than 4 points, and lifting the finger
 * resolves the new state and animates the knob to it. timer_ holds the running timer id, 0 when
 * there is none, and is cancelled before a new slide and on destruction.
 */
#include "platform/ui/controls/switch_control.h"

#include <algorithm>
#include <cmath>

#include "platform/core/run_loop.h"
#include "platform/graphics/path.h"
#include "platform/ui/controls/control_art.h"

namespace ui {

namespace {
// The slide length in seconds and the horizontal movement in points beyond which a touch counts as
// a drag rather than a tap.
constexpr double kSlideDuration = 0.2;
constexpr double kTapMovement = 4;
}  // namespace

Switch::Switch(const gfx::Rect& frame)
    : Control(gfx::Rect(frame.origin, {kWidth, kHeight})), onTint_(art::kTeal) {
  setContentMode(ContentMode::Redraw);
}

Switch::~Switch() {
  // Cancels a running slide so the timer does not keep firing after the switch is gone.
  if (timer_) core::RunLoop::main().invalidateTimer(timer_);
}

void Switch::setOnTintColor(const gfx::Color& color) {
  onTint_ = color;
  setNeedsDisplay();
}

void Switch::setOn(bool on, bool animated) {
  // on_ changes at once, so isOn reports the new state while the knob is still sliding.
  on_ = on;
  slideTo(on ? 1 : 0, animated);
}

void Switch::slideTo(double target, bool animated) {
  auto& loop = core::RunLoop::main();
  if (timer_) loop.invalidateTimer(timer_);
  timer_ = 0;
  // Without a window nothing is on screen to animate, so the knob jumps straight to the target.
  if (!animated || !window()) {
    position_ = target;
    setNeedsDisplay();
    return;
  }
  const double from = position_, start = loop.now();
  std::weak_ptr<View> weak = sharedView();
  // The callback holds a weak pointer so a pending slide does not keep the view alive; once the
  // view is gone, ticks do nothing. Progress follows an ease-out curve: at t = 0.5 the knob has
  // covered 1 - 0.25 = 0.75 of the way. The timer stops itself when t reaches 1.
  timer_ = loop.scheduleTimer(1.0 / 60, true, [weak, from, target, start] {
    auto view = weak.lock();
    if (!view) return;
    auto& self = static_cast<Switch&>(*view);
    auto& loop = core::RunLoop::main();
    const double t = std::clamp((loop.now() - start) / kSlideDuration, 0.0, 1.0);
    self.position_ = from + (target - from) * (1 - std::pow(1 - t, 2));
    self.setNeedsDisplay();
    if (t >= 1) {
      loop.invalidateTimer(self.timer_);
      self.timer_ = 0;
    }
  });
}

bool Switch::beginTracking(const Touch& touch, const Event&) {
  startX_ = touch.locationInView(this).x;
  // Tracking starts anywhere on the switch and remembers the touch x and knob position that drag
  // deltas are measured from.
  startPosition_ = position_;
  moved_ = false;
  return true;
}

bool Switch::continueTracking(const Touch& touch, const Event&) {
  const double dx = touch.locationInView(this).x - startX_;
  if (std::fabs(dx) > kTapMovement) moved_ = true;
  if (moved_) {
    const double travel = kWidth - kHeight;
    // The knob travels kWidth - kHeight = 52 points, so a 26-point drag right from position 0
    // gives 0.5. Once moved_ is set it stays set, even if the finger returns.
    position_ = std::clamp(startPosition_ + dx / travel, 0.0, 1.0);
    setNeedsDisplay();
  }
  return true;
}

void Switch::endTracking(const Touch*, const Event* event) {
  const bool was = on_;
  // A tap flips the switch; a drag leaves it on the side the knob is nearer to.
  const bool now = moved_ ? position_ >= 0.5 : (isTouchInside() ? !on_ : on_);
  setOn(now, true);
  // The knob always animates to its resting side, but the action is sent only when the state
  // actually changed.
  if (now != was) sendActionsForControlEvents(ControlEventValueChanged, event);
}

void Switch::cancelTracking(const Event* event) {
  Control::cancelTracking(event);
  // Slides the knob back to the side of the current state without sending an action.
  setOn(on_, true);
}

void Switch::draw(gfx::Context& context, const gfx::Rect&) {
  const gfx::Rect b = gfx::Rect(0, 0, kWidth, kHeight).insetBy(0.5, 0.5);
  context.save();
  if (!isEnabled()) context.setAlpha(art::kDisabledAlpha);
  const double r = b.height() / 2;
  const double knobTravel = kWidth - kHeight;
  // The knob's left edge runs from 0 to 52; at position 1 it is at 52.
  const double knobX = position_ * knobTravel;
  // The track: the on colour left of the knob, pale right of it, in one rounded shape.
  gfx::Path track;
  track.addRoundedRect(b, r, r);
  context.save();
  context.addPath(track);
  context.clip();
  context.setFillColor(gfx::Color::fromRGB255(0xEE, 0xEB, 0xE4));
  context.fillRect(b);
  context.drawLinearGradient(gfx::Gradient{{{0, art::shade(onTint_, -0.15)}, {1, art::shade(onTint_, 0.1)}}},
                             {0, b.minY()}, {0, b.maxY()}, false, false);
  context.restore();
  context.save();
  // Repaints the pale fill over the track from the knob's centre (knobX + r, r = 13) rightward, so
  // the gradient shows only to the left of the knob.
  context.clipToRect(gfx::Rect(knobX + r, 0, kWidth, kHeight));
  context.setFillColor(gfx::Color::fromRGB255(0xEE, 0xEB, 0xE4));
  context.fillPath(track);
  context.restore();
  // ON and OFF marks on the uncovered side: a bar for on, a ring for off.
  context.save();
  // The bar fades in as the knob moves right and the ring fades out. Both are placed relative to
  // knobX so they travel with the knob; at position 1 the bar sits at x 25, and at position 0 the
  // ring starts at x 43.
  context.setAlpha(std::clamp(position_, 0.0, 1.0));
  context.setFillColor(gfx::Color::white());
  context.fillRect(gfx::Rect(knobX - knobTravel + 25, b.midY() - 5, 2.5, 10));
  context.restore();
  context.save();
  context.setAlpha(std::clamp(1 - position_, 0.0, 1.0));
  gfx::Path ring;
  ring.addEllipseInRect(gfx::Rect(knobX + kHeight + 16, b.midY() - 5, 10, 10));
  context.setStrokeColor(art::kInk.withAlpha(0.45));
  context.setLineWidth(2);
  context.strokePath(ring);
  context.restore();
  art::strokeRoundedRect(context, b, r, art::kOutline);
  // The knob is inset one point inside the 27-point height, making a 25-point circle.
  const gfx::Rect knob(knobX + 1, 1, kHeight - 2, kHeight - 2);
  context.save();
  context.setShadow({0, 1}, 2, gfx::Color::black(0.3));
  gfx::Path knobPath;
  knobPath.addEllipseInRect(knob);
  context.setFillColor(art::kPaper);
  context.fillPath(knobPath);
  context.restore();
  art::drawGlossyRoundedRect(context, knob, knob.height() / 2, art::kPaper, isHighlighted());
  context.restore();
}

}  // namespace ui
