// A single line of editable text: placeholder, border styles, secure entry, clear button, and a delegate
// that may refuse to begin or end editing, veto each change and decide what the return key does.
//
// Tapping the field makes it first responder and brings up the keyboard; typed text is inserted at the
// end, and text being composed by an input method shows underlined until it is committed.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/font.h"
#include "platform/graphics/text.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/editable_text.h"

namespace ui {

class TextField;

// The placeholder's grey: lighter than typed text, yet still 4.5:1 on a white field.
inline const gfx::Color kPlaceholderGrey = gfx::Color::fromRGB255(0x70, 0x70, 0x70);

inline const std::string kTextFieldTextDidChangeNotification = "TextFieldTextDidChangeNotification";

// Every method is optional; the defaults allow everything.
class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate();
  virtual bool textFieldShouldBeginEditing(TextField& textField);
  virtual void textFieldDidBeginEditing(TextField& textField);
  virtual bool textFieldShouldEndEditing(TextField& textField);
  virtual void textFieldDidEndEditing(TextField& textField);
  // The range is in bytes of the current text; the replacement is UTF-8 (empty when deleting).
  virtual bool shouldChangeCharactersInRange(TextField& textField, TextRange range,
                                             const std::string& replacement);
  virtual bool textFieldShouldClear(TextField& textField);
  virtual bool textFieldShouldReturn(TextField& textField);
};

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

class TextField : public EditableText<Control> {
 public:
  static constexpr double kClearButtonSize = 19;

  explicit TextField(const gfx::Rect& frame = {});
  ~TextField() override;

  void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }

  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& placeholder);
  TextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(TextBorderStyle style);
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool secure);
  TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(TextFieldViewMode mode);
  bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
  void setClearsOnBeginEditing(bool on) { clearsOnBeginEditing_ = on; }
  TextAutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
  void setAutocapitalizationType(TextAutocapitalizationType type) { autocapitalization_ = type; }
  TextAutocorrectionType autocorrectionType() const { return autocorrection_; }
  void setAutocorrectionType(TextAutocorrectionType type) { autocorrection_ = type; }
  // While not editing, a text wider than the field is drawn smaller, down to the minimum size.
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool on);
  double minimumFontSize() const { return minimumFontSize_; }
  void setMinimumFontSize(double size);
  // The font the text is drawn with now.
  gfx::FontPtr displayFont() const;

  // Where the clear button is (bounds coordinates); empty when it is not shown.
  gfx::Rect clearButtonRect() const;
  gfx::Rect textRect() const;

  bool canBecomeFirstResponder() const override { return isEnabled(); }

  void endTracking(const Touch* touch, const Event* event) override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

  // Draws the placeholder (shown while the field is empty) in the text rect; subclasses may draw it
  // their own way. The default draws it in light grey with the field's font and alignment.
  virtual void drawPlaceholderInRect(gfx::Context& context, const gfx::Rect& rect);

 protected:
  bool shouldBeginEditing() override;
  bool shouldEndEditing() override;
  bool shouldChangeText(TextRange range, const std::string& replacement) override;
  void willShowEditing() override;
  void didBeginEditing() override;
  void didEndEditing() override;
  void textDidChange() override;
  void refreshText() override { setNeedsDisplay(); }
  void returnKeyPressed() override;

 private:
  bool clearButtonShown() const;
  std::string displayText() const;

  std::weak_ptr<TextFieldDelegate> delegate_;
  std::string placeholder_;
  TextBorderStyle borderStyle_ = TextBorderStyle::None;
  bool secure_ = false, clearsOnBeginEditing_ = false, adjustsFontSize_ = false;
  double minimumFontSize_ = 0;
  TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
  TextAutocapitalizationType autocapitalization_ = TextAutocapitalizationType::None;
  TextAutocorrectionType autocorrection_ = TextAutocorrectionType::Default;
};

}  // namespace ui
