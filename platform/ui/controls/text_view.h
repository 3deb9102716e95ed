// Several lines of text, wrapped to the width and scrolling when they outgrow the view; editable by
// default. Return inserts a line break (which the delegate may veto, for instance to end editing).
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/font.h"
#include "platform/graphics/text.h"
#include "platform/ui/controls/editable_text.h"
#include "platform/ui/controls/scroll_view.h"

namespace ui {

class TextView;

inline const std::string kTextViewTextDidChangeNotification = "TextViewTextDidChangeNotification";

// Every method is optional; the defaults allow everything. Also hears the scrolling.
class TextViewDelegate : public ScrollViewDelegate {
 public:
  virtual bool textViewShouldBeginEditing(TextView& textView);
  virtual void textViewDidBeginEditing(TextView& textView);
  virtual bool textViewShouldEndEditing(TextView& textView);
  virtual void textViewDidEndEditing(TextView& textView);
  // The range is in bytes of the current text; the replacement is UTF-8 (empty when deleting).
  virtual bool shouldChangeTextInRange(TextView& textView, TextRange range, const std::string& replacement);
  virtual void textViewDidChange(TextView& textView);
};

class TextView : public EditableText<ScrollView> {
 public:
  explicit TextView(const gfx::Rect& frame = {});
  ~TextView() override;

  void setTextViewDelegate(const std::shared_ptr<TextViewDelegate>& delegate);
  std::shared_ptr<TextViewDelegate> textViewDelegate() const { return textDelegate_.lock(); }

  bool isEditable() const { return editable_; }
  void setEditable(bool editable);

  bool canBecomeFirstResponder() const override { return editable_; }
  void layoutSubviews() override;

 protected:
  void didTapContent(gfx::Point point) override;

  bool shouldBeginEditing() override;
  bool shouldEndEditing() override;
  bool shouldChangeText(TextRange range, const std::string& replacement) override;
  void didBeginEditing() override;
  void didEndEditing() override;
  void textDidChange() override;
  void refreshText() override { updateContent(); }
  // Return starts a new line.
  void returnKeyPressed() override { insertAtEnd("\n"); }

 private:
  class TextContent;
  void updateContent();

  std::weak_ptr<TextViewDelegate> textDelegate_;
  std::shared_ptr<TextContent> content_;
  bool editable_ = true;
};

}  // namespace ui
