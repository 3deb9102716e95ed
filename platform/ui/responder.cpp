/*
 * Default responder behaviour: touch, motion and key calls pass unchanged to nextResponder() and
 * stop silently where it is null, while the text-entry hooks do nothing. The first-responder state
 * lives in the shared Application, and these methods ask it or change it after checking the
 * responder's own permission.
 */
#include "platform/ui/responder.h"

#include "platform/ui/application.h"

namespace ui {

Responder::~Responder() = default;

void Responder::touchesBegan(const TouchSet& touches, const Event& event) {
  if (auto next = nextResponder()) next->touchesBegan(touches, event);
}
void Responder::touchesMoved(const TouchSet& touches, const Event& event) {
  if (auto next = nextResponder()) next->touchesMoved(touches, event);
}
void Responder::touchesEnded(const TouchSet& touches, const Event& event) {
  if (auto next = nextResponder()) next->touchesEnded(touches, event);
}
void Responder::touchesCancelled(const TouchSet& touches, const Event& event) {
  if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}

// Dispatches through the virtual handlers, so a subclass overriding touchesBegan and the others
// gets the call.
void Responder::sendTouches(TouchPhase phase, const TouchSet& touches, const Event& event) {
  switch (phase) {
    case TouchPhase::Began:
      touchesBegan(touches, event);
      break;
    case TouchPhase::Moved:
      touchesMoved(touches, event);
      break;
    case TouchPhase::Ended:
      touchesEnded(touches, event);
      break;
    case TouchPhase::Cancelled:
      touchesCancelled(touches, event);
      break;
    // Stationary fingers reach no handler and are not forwarded.
    case TouchPhase::Stationary:
      break;
  }
}

void Responder::motionBegan(MotionType motion, const Event& event) {
  if (auto next = nextResponder()) next->motionBegan(motion, event);
}
void Responder::motionEnded(MotionType motion, const Event& event) {
  if (auto next = nextResponder()) next->motionEnded(motion, event);
}
void Responder::motionCancelled(MotionType motion, const Event& event) {
  if (auto next = nextResponder()) next->motionCancelled(motion, event);
}

bool Responder::becomeFirstResponder() {
  if (!canBecomeFirstResponder()) return false;
  // shared_from_this needs the responder to be owned by a std::shared_ptr; the answer is whatever
  // the application reports.
  return Application::shared()->makeFirstResponder(shared_from_this());
}

bool Responder::resignFirstResponder() {
  if (!canResignFirstResponder()) return false;
  // The result reflects only canResignFirstResponder, not whether this object was the first
  // responder.
  Application::shared()->clearFirstResponder(this);
  return true;
}

bool Responder::isFirstResponder() const {
  return Application::shared()->firstResponder().get() == this;
}

// Unlike keyPressed, these are not forwarded, so text reaching a responder that does not override
// them is dropped.
void Responder::insertText(const std::string&) {}
void Responder::setMarkedText(const std::string&, int) {}
void Responder::deleteBackward() {}

void Responder::keyPressed(Key key) {
  if (auto next = nextResponder()) next->keyPressed(key);
}

}  // namespace ui
