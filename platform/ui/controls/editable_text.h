// The editing life shared by the single-line text field and the multi-line text view, whichever view they
// are built on: becoming first responder brings up the keyboard and starts editing, typed text is added at
// the end and text being composed by an input method is kept apart until committed, and resigning (or
// leaving the window) ends editing. The owner's delegate is asked and told through the hooks.
#pragma once

#include <string>

#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/text.h"
#include "platform/ui/controls/text_editing.h"
#include "platform/ui/responder.h"

namespace ui {

// Base is the view the input is built on (Control for the field, ScrollView for the text view).
template <class Base>
class EditableText : public Base {
 public:
  using Base::Base;

  const std::string& text() const { return text_; }
  // Sets the text without asking the delegate.
  void setText(const std::string& text);
  const std::string& markedText() const { return marked_; }
  bool isEditing() const { return editing_; }

  // How the text looks: the system font at the label size, black, left aligned unless set.
  const gfx::FontPtr& font() const { return font_; }
  void setFont(gfx::FontPtr font);  // a null font is ignored
  const gfx::Color& textColor() const { return textColor_; }
  void setTextColor(const gfx::Color& color);
  gfx::TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(gfx::TextAlignment alignment);
  // What the keyboard's keys are labelled for; they change nothing else.
  ReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
  KeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(KeyboardType type) { keyboardType_ = type; }

  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void insertText(const std::string& text) override;
  void setMarkedText(const std::string& text, int cursor) override;
  void deleteBackward() override;
  void keyPressed(Key key) override;
  void didMoveToWindow() override;

 protected:
  // Where the input method's cursor is in the composing text, in bytes.
  int markedCursor() const { return markedCursor_; }
  // Replaces the range (clamped to the text) when the delegate agrees; reports the change.
  bool replace(TextRange range, const std::string& replacement);
  // Drops the composing text and adds to the end of the text.
  void insertAtEnd(const std::string& text);
  // Empties the text and the composing text, and reports the change.
  void clearText();

  // The delegate's say on beginning and ending editing and on each change.
  virtual bool shouldBeginEditing() = 0;
  virtual bool shouldEndEditing() = 0;
  virtual bool shouldChangeText(TextRange range, const std::string& replacement) = 0;
  // Editing has just begun (the keyboard is not up yet), has begun (it is), or has ended.
  virtual void willShowEditing() {}
  virtual void didBeginEditing() = 0;
  virtual void didEndEditing() = 0;
  // The text changed by typing, deleting or clearing (setText does not report).
  virtual void textDidChange() = 0;
  // What is shown of the text, the composing text or the editing state is out of date.
  virtual void refreshText() = 0;
  virtual void returnKeyPressed() = 0;

 private:
  void endEditing();

  std::string text_, marked_;
  int markedCursor_ = 0;
  bool editing_ = false;
  gfx::FontPtr font_ = gfx::Font::systemFont(gfx::kLabelFontSize);
  gfx::Color textColor_ = gfx::Color::black();
  gfx::TextAlignment alignment_ = gfx::TextAlignment::Left;
  ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
  KeyboardType keyboardType_ = KeyboardType::Default;
};

}  // namespace ui
