#include "platform/ui/controls/text_field.h"

#include <algorithm>
#include <cmath>

#include "platform/core/notification_center.h"
#include "platform/graphics/path.h"
#include "platform/ui/controls/control_art.h"
#include "platform/ui/controls/keyboard.h"

namespace ui {

TextFieldDelegate::~TextFieldDelegate() = default;
bool TextFieldDelegate::textFieldShouldBeginEditing(TextField&) {
  return true;
}
void TextFieldDelegate::textFieldDidBeginEditing(TextField&) {}
bool TextFieldDelegate::textFieldShouldEndEditing(TextField&) {
  return true;
}
void TextFieldDelegate::textFieldDidEndEditing(TextField&) {}
bool TextFieldDelegate::shouldChangeCharactersInRange(TextField&, TextRange, const std::string&) {
  return true;
}
bool TextFieldDelegate::textFieldShouldClear(TextField&) {
  return true;
}
bool TextFieldDelegate::textFieldShouldReturn(TextField&) {
  return true;
}

namespace {
constexpr double kTextInset = 8;
const char* const kSecureDot = "\u25CF";
}  // namespace

TextField::TextField(const gfx::Rect& frame) : EditableText<Control>(frame) {
  setContentMode(ContentMode::Redraw);
}

TextField::~TextField() = default;

void TextField::setPlaceholder(const std::string& placeholder) {
  placeholder_ = placeholder;
  setNeedsDisplay();
}
void TextField::setBorderStyle(TextBorderStyle style) {
  borderStyle_ = style;
  setNeedsDisplay();
}
void TextField::setSecureTextEntry(bool secure) {
  secure_ = secure;
  setNeedsDisplay();
}
void TextField::setClearButtonMode(TextFieldViewMode mode) {
  clearButtonMode_ = mode;
  setNeedsDisplay();
}

bool TextField::clearButtonShown() const {
  if (text().empty()) return false;
  switch (clearButtonMode_) {
    case TextFieldViewMode::Never:
      return false;
    case TextFieldViewMode::WhileEditing:
      return isEditing();
    case TextFieldViewMode::UnlessEditing:
      return !isEditing();
    case TextFieldViewMode::Always:
      return true;
  }
  return false;
}

gfx::Rect TextField::clearButtonRect() const {
  if (!clearButtonShown()) return gfx::Rect();
  const gfx::Rect b = bounds();
  return gfx::Rect(b.maxX() - kClearButtonSize - 6, std::round(b.midY() - kClearButtonSize / 2),
                   kClearButtonSize, kClearButtonSize);
}

gfx::Rect TextField::textRect() const {
  const gfx::Rect b = bounds();
  const double inset = borderStyle_ == TextBorderStyle::None ? 0 : kTextInset;
  double right = b.maxX() - inset;
  if (clearButtonShown()) right = clearButtonRect().minX() - 4;
  const double h = std::ceil(font()->lineHeight());
  return gfx::Rect(b.minX() + inset, std::round(b.midY() - h / 2), std::max(0.0, right - b.minX() - inset),
                   h);
}

std::string TextField::displayText() const {
  if (!secure_) return text();
  std::string dots;
  for (size_t i = 0, n = characterCount(text()); i < n; ++i) dots += kSecureDot;
  return dots;
}

bool TextField::shouldBeginEditing() {
  auto d = delegate();
  return !d || d->textFieldShouldBeginEditing(*this);
}

bool TextField::shouldEndEditing() {
  auto d = delegate();
  return !d || d->textFieldShouldEndEditing(*this);
}

bool TextField::shouldChangeText(TextRange range, const std::string& replacement) {
  auto d = delegate();
  return !d || d->shouldChangeCharactersInRange(*this, range, replacement);
}

void TextField::willShowEditing() {
  if (clearsOnBeginEditing_ && !text().empty()) clearText();
}

void TextField::didBeginEditing() {
  if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
  sendActionsForControlEvents(ControlEventEditingDidBegin);
}

void TextField::didEndEditing() {
  if (auto d = delegate()) d->textFieldDidEndEditing(*this);
  sendActionsForControlEvents(ControlEventEditingDidEnd);
}

void TextField::textDidChange() {
  setNeedsDisplay();
  auto self = sharedView();
  sendActionsForControlEvents(ControlEventEditingChanged);
  core::NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification);
}

void TextField::returnKeyPressed() {
  if (auto d = delegate(); d && !d->textFieldShouldReturn(*this)) return;
  // A field whose owner listens for the end-on-exit event is done when return is pressed.
  const bool ends = actionCount(ControlEventEditingDidEndOnExit) > 0;
  sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
  if (ends) resignFirstResponder();
}

void TextField::endTracking(const Touch* touch, const Event*) {
  if (!touch || !isTouchInside()) return;
  auto self = sharedView();
  const gfx::Point p = touch->locationInView(this);
  if (clearButtonShown() && clearButtonRect().insetBy(-6, -6).contains(p)) {
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return;
    clearText();
    return;
  }
  becomeFirstResponder();
}

void TextField::drawPlaceholderInRect(gfx::Context& context, const gfx::Rect& rect) {
  gfx::TextPaint paint{kPlaceholderGrey};
  gfx::drawText(context, placeholder_, rect, *font(), gfx::LineBreakMode::TailTruncation, textAlignment(),
                paint);
}

void TextField::setAdjustsFontSizeToFitWidth(bool on) {
  adjustsFontSize_ = on;
  setNeedsDisplay();
}

void TextField::setMinimumFontSize(double size) {
  minimumFontSize_ = std::max(0.0, size);
  setNeedsDisplay();
}

gfx::FontPtr TextField::displayFont() const {
  if (!adjustsFontSize_ || isEditing()) return font();
  return gfx::fontFittingWidth(displayText(), font(), textRect().width(), minimumFontSize_);
}

void TextField::draw(gfx::Context& context, const gfx::Rect&) {
  const gfx::Rect b = bounds();
  context.save();
  if (!isEnabled()) context.setAlpha(art::kDisabledAlpha);
  switch (borderStyle_) {
    case TextBorderStyle::None:
      break;
    case TextBorderStyle::Line:
      context.setStrokeColor(art::kInk);
      context.setLineWidth(1);
      context.strokeRect(b.insetBy(0.5, 0.5));
      break;
    case TextBorderStyle::Bezel:
      context.setFillColor(gfx::Color::white());
      context.fillRect(b);
      context.setFillColor(art::kOutline);
      context.fillRect(gfx::Rect(b.minX(), b.minY(), b.width(), 2));
      context.fillRect(gfx::Rect(b.minX(), b.minY(), 1, b.height()));
      context.setStrokeColor(art::kOutline);
      context.strokeRect(b.insetBy(0.5, 0.5));
      break;
    case TextBorderStyle::RoundedRect: {
      art::fillRoundedRect(context, b.insetBy(0.5, 0.5), 7, gfx::Color::white());
      // A soft inner shadow along the top reads as a field sunk into the surface.
      context.save();
      gfx::Path inside;
      inside.addRoundedRect(b.insetBy(0.5, 0.5), 7, 7);
      context.addPath(inside);
      context.clip();
      context.drawLinearGradient(gfx::Gradient{{{0, gfx::Color::black(0.12)}, {1, gfx::Color::black(0)}}},
                                 {0, b.minY()}, {0, b.minY() + 5}, false, false);
      context.restore();
      art::strokeRoundedRect(context, b.insetBy(0.5, 0.5), 7, art::kOutline);
      break;
    }
  }
  const gfx::Rect tr = textRect();
  const std::string shown = displayText();
  const std::string& marked = markedText();
  double caretX = tr.minX();
  if (shown.empty() && marked.empty()) {
    if (!placeholder_.empty()) drawPlaceholderInRect(context, tr);
    if (textAlignment() == gfx::TextAlignment::Center) caretX = tr.midX();
    if (textAlignment() == gfx::TextAlignment::Right) caretX = tr.maxX();
  } else {
    const std::string whole = shown + marked;
    const gfx::FontPtr drawn = displayFont();
    const double width = gfx::textSize(whole, *drawn).width;
    // A smaller font stands in the middle of the line the field's own font takes.
    const double y = tr.minY() + (font()->lineHeight() - drawn->lineHeight()) / 2;
    // Keep the end of long text in view while editing.
    double x = tr.minX();
    if (textAlignment() == gfx::TextAlignment::Center) x = tr.midX() - width / 2;
    if (textAlignment() == gfx::TextAlignment::Right) x = tr.maxX() - width;
    if (isEditing() && width > tr.width()) x = tr.maxX() - width;
    if (!isEditing() && width > tr.width()) x = tr.minX();
    context.save();
    context.clipToRect(tr.insetBy(0, -2));
    gfx::TextPaint paint{textColor()};
    // Text too long for the field shows its start, ending in an ellipsis, until it is edited.
    const bool shorten = !isEditing() && marked.empty() && width > tr.width();
    const gfx::Size done =
        shorten ? gfx::drawText(context, shown, {tr.minX(), y, tr.width(), drawn->lineHeight()}, *drawn,
                                gfx::LineBreakMode::TailTruncation, gfx::TextAlignment::Left, paint)
                : gfx::drawText(context, shown, {x, y}, *drawn, paint);
    caretX = x + done.width;
    if (!marked.empty()) {
      const gfx::Size composing = gfx::drawText(context, marked, {caretX, tr.minY()}, *font(), paint);
      context.setFillColor(art::kTeal);
      context.fillRect(gfx::Rect(caretX, tr.maxY() - 1, composing.width, 1.5));
      std::string upToCursor = marked.substr(0, std::clamp<size_t>(markedCursor(), 0, marked.size()));
      caretX += gfx::textSize(upToCursor, *font()).width;
    }
    context.restore();
  }
  if (isEditing()) {
    context.setFillColor(art::kTeal);
    context.fillRect(gfx::Rect(std::round(std::min(caretX, tr.maxX())), tr.minY(), 2, tr.height()));
  }
  if (clearButtonShown()) {
    const gfx::Rect cb = clearButtonRect();
    gfx::Path circle;
    circle.addEllipseInRect(cb);
    context.setFillColor(gfx::Color::fromRGB255(0xB3, 0xB3, 0xB3));
    context.fillPath(circle);
    gfx::Path cross;
    const gfx::Point c = cb.center();
    const double d = 3.5;
    cross.moveTo({c.x - d, c.y - d});
    cross.lineTo({c.x + d, c.y + d});
    cross.moveTo({c.x + d, c.y - d});
    cross.lineTo({c.x - d, c.y + d});
    context.setStrokeColor(gfx::Color::white());
    context.setLineWidth(2);
    context.setLineCap(gfx::LineCap::Round);
    context.strokePath(cross);
  }
  context.restore();
}

}  // namespace ui
