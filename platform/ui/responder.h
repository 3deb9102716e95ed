// Objects that take part in event handling: views, view controllers, windows and the application.
//
// Touches are delivered to the view they began on; motions and text to the first responder. Whatever a
// responder does not handle itself goes on to its next responder (view -> its view controller ->
// superview ... -> window -> application), which is what the default implementations here do.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/touch.h"

namespace ui {

// Keys that mean something to text entry and navigation; printable text arrives through insertText.
enum class Key { Return, Backspace, Delete, Tab, Escape, Left, Right, Up, Down, Home, End };

class Responder : public std::enable_shared_from_this<Responder> {
 public:
  virtual ~Responder();

  virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

  virtual void touchesBegan(const TouchSet& touches, const Event& event);
  virtual void touchesMoved(const TouchSet& touches, const Event& event);
  virtual void touchesEnded(const TouchSet& touches, const Event& event);
  virtual void touchesCancelled(const TouchSet& touches, const Event& event);
  // Calls the one of the four above that matches the phase; a stationary phase calls none.
  void sendTouches(TouchPhase phase, const TouchSet& touches, const Event& event);

  virtual void motionBegan(MotionType motion, const Event& event);
  virtual void motionEnded(MotionType motion, const Event& event);
  virtual void motionCancelled(MotionType motion, const Event& event);

  // First responder: the object that receives typed text, keys and motions first.
  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool canResignFirstResponder() const { return true; }
  virtual bool becomeFirstResponder();
  virtual bool resignFirstResponder();
  bool isFirstResponder() const;

  // Text entry: committed text (UTF-8), the text being composed by an input method (replaced by each
  // call; empty when composition ends) with the cursor as a byte offset in it, and deleting.
  virtual void insertText(const std::string& text);
  virtual void setMarkedText(const std::string& text, int cursor);
  virtual void deleteBackward();
  // Keys other than text; the default passes them on.
  virtual void keyPressed(Key key);
};

}  // namespace ui
