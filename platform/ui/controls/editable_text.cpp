#include "platform/ui/controls/editable_text.h"

#include <algorithm>

#include "platform/ui/controls/control.h"
#include "platform/ui/controls/keyboard.h"
#include "platform/ui/controls/scroll_view.h"

namespace ui {

template <class Base>
void EditableText<Base>::setText(const std::string& text) {
  text_ = text;
  refreshText();
}

template <class Base>
void EditableText<Base>::setFont(gfx::FontPtr font) {
  if (!font) return;
  font_ = std::move(font);
  refreshText();
}

template <class Base>
void EditableText<Base>::setTextColor(const gfx::Color& color) {
  textColor_ = color;
  refreshText();
}

template <class Base>
void EditableText<Base>::setTextAlignment(gfx::TextAlignment alignment) {
  alignment_ = alignment;
  refreshText();
}

template <class Base>
bool EditableText<Base>::becomeFirstResponder() {
  if (this->isFirstResponder()) return true;
  if (!this->canBecomeFirstResponder()) return false;
  auto self = this->sharedView();
  if (!shouldBeginEditing()) return false;
  if (!Base::becomeFirstResponder()) return false;
  editing_ = true;
  willShowEditing();
  refreshText();
  Keyboard::shared().inputBegan();
  didBeginEditing();
  return true;
}

template <class Base>
bool EditableText<Base>::resignFirstResponder() {
  if (!editing_) return Base::resignFirstResponder();
  auto self = this->sharedView();
  // An input leaving the window stops editing whatever the delegate says.
  if (this->window() && !shouldEndEditing()) return false;
  Base::resignFirstResponder();
  endEditing();
  return true;
}

template <class Base>
void EditableText<Base>::endEditing() {
  auto self = this->sharedView();
  editing_ = false;
  marked_.clear();
  refreshText();
  Keyboard::shared().inputEnded();
  didEndEditing();
}

template <class Base>
void EditableText<Base>::didMoveToWindow() {
  Base::didMoveToWindow();
  // Off the screen an input stops editing, whether or not its delegate would let it.
  if (!this->window() && editing_) {
    Base::resignFirstResponder();
    endEditing();
  }
}

template <class Base>
bool EditableText<Base>::replace(TextRange range, const std::string& replacement) {
  if (range.location > text_.size()) return false;
  range.length = std::min(range.length, text_.size() - range.location);
  if (!shouldChangeText(range, replacement)) return false;
  text_.replace(range.location, range.length, replacement);
  textDidChange();
  return true;
}

template <class Base>
void EditableText<Base>::insertAtEnd(const std::string& text) {
  marked_.clear();
  replace({text_.size(), 0}, text);
}

template <class Base>
void EditableText<Base>::clearText() {
  text_.clear();
  marked_.clear();
  textDidChange();
}

template <class Base>
void EditableText<Base>::insertText(const std::string& text) {
  if (!editing_) return;
  if (text == "\n" || text == "\r") {
    marked_.clear();
    returnKeyPressed();
    return;
  }
  insertAtEnd(text);
}

template <class Base>
void EditableText<Base>::setMarkedText(const std::string& text, int cursor) {
  if (!editing_) return;
  marked_ = text;
  markedCursor_ = cursor;
  refreshText();
}

template <class Base>
void EditableText<Base>::deleteBackward() {
  if (!editing_ || text_.empty()) return;
  const size_t n = lastCharacterLength(text_);
  replace({text_.size() - n, n}, "");
}

template <class Base>
void EditableText<Base>::keyPressed(Key key) {
  if (!editing_) {
    Base::keyPressed(key);
    return;
  }
  switch (key) {
    case Key::Return: {
      auto self = this->sharedView();
      returnKeyPressed();
      return;
    }
    case Key::Backspace:
      deleteBackward();
      return;
    default:
      Base::keyPressed(key);
  }
}

// The two inputs there are.
template class EditableText<Control>;
template class EditableText<ScrollView>;

}  // namespace ui
