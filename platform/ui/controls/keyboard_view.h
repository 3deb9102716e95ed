// The on-screen keyboard's panel: lettered keys on a dark bar that type into the first responder, as the
// desktop's keyboard does. A key acts when the finger lifts off it, so a finger may slide to the key it
// meant; while it is held the key darkens and a character key shows its character enlarged above it.
// Held a moment longer, a letter offers its accented forms in a row: the finger slides to one and lifts.
// Backspace acts at once and repeats while held. Shift gives one capital; a double tap on it holds
// capitals until it is tapped again. Space on the digits or symbols page goes back to the letters.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/run_loop.h"
#include "platform/ui/controls/keyboard_layout.h"
#include "platform/ui/view.h"

namespace ui {

class KeyboardView : public View {
 public:
  static constexpr double kRepeatDelay = 0.5;      // from the press to the first repeat of backspace
  static constexpr double kRepeatInterval = 0.1;   // between repeats
  static constexpr double kAlternatesDelay = 0.5;  // holding a letter this long offers its accents

  explicit KeyboardView(const gfx::Rect& frame);
  ~KeyboardView() override;

  // Back to the first page of a strings-folder language ("English", "fr", "ja" ...), capitals off.
  void resetForLanguage(const std::string& language);

  KeyboardPage page() const { return page_; }
  bool isShifted() const { return shifted_; }
  bool isCapsLocked() const { return capsLock_; }
  const KeyboardLayout& layout() const { return layout_; }
  // The key under the finger (an index into layout().keys); -1 when none is held.
  int pressedKey() const { return pressed_; }
  // What stands above the held key: its character, or the row of its accented forms to choose from.
  std::vector<std::string> shownCharacters() const;
  bool isChoosingAlternate() const;

  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;

 private:
  class KeyBubble;
  void relayout();
  void press(int index);
  void showAlternates();
  KeyBubble& bubble();
  void perform(const KeySpec& key, int tapCount);
  void typeCharacter(const std::string& text);
  void repeatBackspace(double after);
  void stopRepeating();

  std::string language_ = "English";
  KeyboardPage page_ = KeyboardPage::Letters;
  bool shifted_ = false, capsLock_ = false;
  KeyboardLayout layout_;
  int pressed_ = -1;
  std::shared_ptr<KeyBubble> bubble_;
  core::TaskId repeat_ = 0;
  core::TaskId hold_ = 0;  // the wait before a held letter offers its accents
};

}  // namespace ui
