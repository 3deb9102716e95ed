/*
 * Draws the self-timer dial and drives its sweep. TimerCounterView lays a full-size
 * TimerPreceedView (the disc and pointer) under a centred count label and paints a small fixed red
 * mark of its own. startProceedWithInterval turns only the TimerPreceedView, under kRotationKey,
 * and stopProceed removes every animation on it. build must run before updateCount or the sweep
 * calls touch the subviews, which initWithFrame ensures.
 */
#include "tray/camera/timer_counter_view.h"

#include <numbers>
#include <string>

#include "platform/graphics/context.h"
#include "platform/graphics/path.h"

namespace quilt {

namespace {

constexpr double kDialInset = 5;
const gfx::Color kPointerRed{1, 0, 0, 1};

}  // namespace

TimerPreceedView::TimerPreceedView(const gfx::Rect& frame) : ui::View(frame) {
  setBackgroundColor(gfx::Color::clear());
}

// The pointer is a triangle pointing down from the top edge of the bounds, centred on the dial, 12
// wide and 16 tall; as the whole view rotates, it sweeps round the disc.
void TimerPreceedView::draw(gfx::Context& context, const gfx::Rect&) {
  const gfx::Rect dial = bounds().insetBy(kDialInset, kDialInset);
  gfx::Path disc;
  disc.addEllipseInRect(dial);
  context.setFillColor({0, 0, 0, 0.25});
  context.fillPath(disc);
  const double x = dial.midX();
  gfx::Path pointer;
  pointer.moveTo({x - 6, 0});
  pointer.lineTo({x + 6, 0});
  pointer.lineTo({x, 16});
  pointer.close();
  context.setFillColor(kPointerRed);
  context.fillPath(pointer);
}

std::shared_ptr<TimerCounterView> TimerCounterView::initWithFrame(const gfx::Rect& frame) {
  auto view = std::make_shared<TimerCounterView>(frame);
  view->build();
  return view;
}

TimerCounterView::TimerCounterView(const gfx::Rect& frame) : ui::View(frame) {
  setBackgroundColor(gfx::Color::clear());
}

void TimerCounterView::build() {
  proceedView_ = std::make_shared<TimerPreceedView>(bounds());
  addSubview(proceedView_);
  label_ = std::make_shared<ui::Label>(bounds());
  label_->setCenter({bounds().midX(), bounds().midY() - 2});
  label_->setBackgroundColor(gfx::Color::clear());
  label_->setTextAlignment(gfx::TextAlignment::Center);
  // Translucent over the preview, yet the count reads at 3:1 (large text) on the dial's shade.
  label_->setTextColor({1, 1, 1, 0.75});
  label_->setFont(gfx::Font::named("Verdana", 50));
  label_->setText("5");
  addSubview(label_);
}

// This mark is drawn on the counter, not on the turning view, so it stays at the top of the dial
// while the pointer goes round.
void TimerCounterView::draw(gfx::Context& context, const gfx::Rect&) {
  const gfx::Rect dial = bounds().insetBy(kDialInset, kDialInset);
  context.setFillColor(kPointerRed);
  context.fillRect({dial.midX() - 2, dial.minY() + 2, 4, 4});
}

void TimerCounterView::updateCount(int count) {
  label_->setText(std::to_string(count));
}

void TimerCounterView::startProceedWithInterval(double interval) {
  ui::RotationAnimation turn;
  turn.fromAngle = 0;
  // One full turn in radians, played once over the interval, so the pointer is back at the top as
  // each interval ends.
  turn.toAngle = 2 * std::numbers::pi_v<float>;
  turn.duration = interval;
  turn.repeatCount = 1;
  proceedView_->addRotationAnimation(kRotationKey, turn);
}

void TimerCounterView::stopProceed() {
  proceedView_->removeAllAnimations();
}

}  // namespace quilt
