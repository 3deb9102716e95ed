/*
 * Repeats a held UTButton's tap on the main run loop. Touch-down starts a one-shot kRepeatDelay
 * timer; each firing sends touch-up-inside and reschedules after kRepeatInterval while pressed_
 * holds; touch-up or cancel stops it.
 */
#include "foundation/ui/kit_buttons.h"

namespace quilt {

UTButton::~UTButton() {
  if (timer_) core::RunLoop::main().invalidateTimer(timer_);
}

void UTButton::enableRepeat(bool repeat) {
  repeat_ = repeat;
  // listening_ stops the actions from being added twice; turning repeat off only clears repeat_,
  // which makes repeatReady return early.
  if (!repeat || listening_) return;
  listening_ = true;
  // The closures hold weak pointers, so the actions and timers never keep the button alive.
  std::weak_ptr<UTButton> weak = std::static_pointer_cast<UTButton>(sharedView());
  addAction(ui::ControlEventTouchUpInside | ui::ControlEventTouchUpOutside | ui::ControlEventTouchCancel,
            [weak](ui::Control&, const ui::Event*) {
              if (auto button = weak.lock()) button->repeatCancel();
            });
  addAction(ui::ControlEventTouchDown, [weak](ui::Control&, const ui::Event*) {
    if (auto button = weak.lock()) button->repeatReady();
  });
}

void UTButton::repeatReady() {
  if (!repeat_) return;
  auto& loop = core::RunLoop::main();
  if (timer_) loop.invalidateTimer(timer_);
  std::weak_ptr<UTButton> weak = std::static_pointer_cast<UTButton>(sharedView());
  timer_ = loop.scheduleTimer(kRepeatDelay, false, [weak] {
    if (auto button = weak.lock()) button->repeating();
  });
  pressed_ = true;
}

void UTButton::repeating() {
  // The one-shot timer that called this has already fired, so its id is dropped.
  timer_ = 0;
  // Sending touch-up-inside also reaches repeatCancel; this flag makes it skip one cancel so the
  // hold continues.
  internalTouchUpInside_ = true;
  auto keep = sharedView();  // an action may take the button off the screen
  sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  internalTouchUpInside_ = false;
  if (!pressed_) return;  // an action cancelled the hold
  std::weak_ptr<UTButton> weak = std::static_pointer_cast<UTButton>(keep);
  timer_ = core::RunLoop::main().scheduleTimer(kRepeatInterval, false, [weak] {
    if (auto button = weak.lock()) button->repeating();
  });
}

void UTButton::repeatCancel() {
  if (internalTouchUpInside_) {
    internalTouchUpInside_ = false;
    return;
  }
  pressed_ = false;
  if (timer_) core::RunLoop::main().invalidateTimer(timer_);
  timer_ = 0;
}

std::shared_ptr<UTButton> repeatButtonWithTagFrame(int tag, const gfx::Rect& frame) {
  auto button = std::make_shared<UTButton>(frame);
  button->setTag(tag);
  button->enableRepeat(true);
  return button;
}

}  // namespace quilt
