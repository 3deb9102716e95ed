// The on-screen keyboard, as screens see it: when a text field or text view starts editing, a 216-point
// keyboard panel slides up at the bottom of the key window and the will-show and did-show notifications
// go out with its frame; when editing ends without another input taking over, it slides away with
// will-hide and did-hide. Its keys type into the first responder (KeyboardView); the desktop's keyboard
// types as well, input methods included, through the application's text input.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/value.h"
#include "platform/graphics/geometry.h"

namespace ui {

class KeyboardView;

inline const std::string kKeyboardWillShowNotification = "KeyboardWillShowNotification";
inline const std::string kKeyboardDidShowNotification = "KeyboardDidShowNotification";
inline const std::string kKeyboardWillHideNotification = "KeyboardWillHideNotification";
inline const std::string kKeyboardDidHideNotification = "KeyboardDidHideNotification";
// userInfo keys: frames as arrays of x, y, width, height (window coordinates); the slide's duration.
inline const std::string kKeyboardFrameBeginKey = "KeyboardFrameBegin";
inline const std::string kKeyboardFrameEndKey = "KeyboardFrameEnd";
inline const std::string kKeyboardAnimationDurationKey = "KeyboardAnimationDuration";

// Reads a keyboard frame from a notification's userInfo; none when absent or malformed.
std::optional<gfx::Rect> keyboardFrame(const core::Dictionary& userInfo, const std::string& key);

class Keyboard {
 public:
  static constexpr double kHeight = 216;
  static constexpr double kSlideDuration = 0.25;

  static Keyboard& shared();

  bool isVisible() const { return visible_; }
  // Where the keyboard is (or would be) on the screen.
  gfx::Rect frame() const;
  // The panel with the keys while the keyboard is up; null while it is down.
  std::shared_ptr<KeyboardView> view() const;

  // From text inputs: editing began; editing ended (the keyboard hides unless another input begins
  // editing before the main loop turns).
  void inputBegan();
  void inputEnded();
  // Drops the panel without notifications (the application is being reset).
  void reset();

 private:
  void show();
  void hide();
  bool visible_ = false;
  unsigned pendingHide_ = 0;  // generation of the hide that is waiting for the loop
  unsigned generation_ = 0;
};

}  // namespace ui
