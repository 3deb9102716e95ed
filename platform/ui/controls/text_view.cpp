#include "platform/ui/controls/text_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/notification_center.h"
#include "platform/graphics/text_caret.h"
#include "platform/ui/controls/control_art.h"
#include "platform/ui/controls/keyboard.h"

namespace ui {

bool TextViewDelegate::textViewShouldBeginEditing(TextView&) {
  return true;
}
void TextViewDelegate::textViewDidBeginEditing(TextView&) {}
bool TextViewDelegate::textViewShouldEndEditing(TextView&) {
  return true;
}
void TextViewDelegate::textViewDidEndEditing(TextView&) {}
bool TextViewDelegate::shouldChangeTextInRange(TextView&, TextRange, const std::string&) {
  return true;
}
void TextViewDelegate::textViewDidChange(TextView&) {}

namespace {
constexpr double kInset = 8;
}

// Draws the wrapped text, composing text underlined, and the caret at the end while editing.
class TextView::TextContent : public View {
 public:
  explicit TextContent(TextView& owner) : owner_(owner) {
    setContentMode(ContentMode::Redraw);
    setUserInteractionEnabled(false);
  }
  gfx::Size textSizeFor(double width) const {
    const std::string whole = owner_.text() + owner_.markedText();
    gfx::Size s = gfx::textSize(whole.empty() ? " " : whole + (whole.back() == '\n' ? " " : ""),
                                *owner_.font(), {width, 1e6}, gfx::LineBreakMode::WordWrap);
    return {std::ceil(s.width), std::ceil(s.height)};
  }
  void draw(gfx::Context& context, const gfx::Rect&) override {
    const gfx::Rect area = bounds().insetBy(kInset, kInset);
    const std::string whole = owner_.text() + owner_.markedText();
    gfx::TextPaint paint{owner_.textColor()};
    gfx::drawText(context, whole, area, *owner_.font(), gfx::LineBreakMode::WordWrap, owner_.textAlignment(),
                  paint);
    if (!owner_.isEditing()) return;
    // The caret after the last character, where the same wrapping and alignment put it; a line whose
    // trailing spaces reach past the edge keeps its caret inside the area.
    const gfx::Rect caret = gfx::caretRectAtEnd(whole, area, *owner_.font(), gfx::LineBreakMode::WordWrap,
                                                owner_.textAlignment());
    const double x = std::min(caret.minX(), area.maxX());
    const double y = caret.minY(), lineHeight = caret.height();
    context.setFillColor(art::kTeal);
    context.fillRect(gfx::Rect(std::round(x), y, 2, lineHeight));
  }

 private:
  TextView& owner_;
};

TextView::TextView(const gfx::Rect& frame) : EditableText<ScrollView>(frame) {
  setBackgroundColor(gfx::Color::white());
  setAlwaysBounceVertical(true);
  setDelaysContentTouches(false);
}

TextView::~TextView() = default;

void TextView::setTextViewDelegate(const std::shared_ptr<TextViewDelegate>& delegate) {
  textDelegate_ = delegate;
  setDelegate(delegate);
}

void TextView::setEditable(bool editable) {
  editable_ = editable;
  if (!editable && isEditing()) resignFirstResponder();
}

void TextView::updateContent() {
  if (!content_) {
    content_ = std::make_shared<TextContent>(*this);
    insertSubview(content_, 0);
  }
  const double width = bounds().width();
  const double h = content_->textSizeFor(std::max(0.0, width - 2 * kInset)).height + 2 * kInset;
  content_->setFrame(gfx::Rect(0, 0, width, std::max(h, bounds().height())));
  content_->setNeedsDisplay();
  setContentSize({width, h});
}

void TextView::layoutSubviews() {
  ScrollView::layoutSubviews();
  updateContent();
}

void TextView::didTapContent(gfx::Point) {
  if (editable_) becomeFirstResponder();
}

bool TextView::shouldBeginEditing() {
  auto d = textViewDelegate();
  return !d || d->textViewShouldBeginEditing(*this);
}

bool TextView::shouldEndEditing() {
  auto d = textViewDelegate();
  return !d || d->textViewShouldEndEditing(*this);
}

bool TextView::shouldChangeText(TextRange range, const std::string& replacement) {
  auto d = textViewDelegate();
  return !d || d->shouldChangeTextInRange(*this, range, replacement);
}

void TextView::didBeginEditing() {
  if (auto d = textViewDelegate()) d->textViewDidBeginEditing(*this);
}

void TextView::didEndEditing() {
  if (auto d = textViewDelegate()) d->textViewDidEndEditing(*this);
}

void TextView::textDidChange() {
  auto self = sharedView();
  updateContent();
  // Keep the end, where typing happens, in view.
  const double bottom = contentSize().height - bounds().height();
  if (bottom > contentOffset().y) setContentOffset({0, bottom});
  if (auto d = textViewDelegate()) d->textViewDidChange(*this);
  core::NotificationCenter::defaultCenter().post(kTextViewTextDidChangeNotification);
}

}  // namespace ui
