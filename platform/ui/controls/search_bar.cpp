/*
 * Builds a search bar from a rounded text field and an optional Cancel button, relaying their
 * events to a weakly held delegate. The constructor creates and configures the field, then gives
 * it a FieldListener that relays begin, end and return events. Adding the field as a subview and
 * wiring its editing-changed action happen in assemble(), which runs once and is called from
 * textField, setShowsCancelButton, becomeFirstResponder and layoutSubviews. Action callbacks
 * capture a weak pointer to the bar, so callbacks arriving after the bar is gone do nothing.
 * Layout pins the cancel button to the right and stretches the field over the rest.
 */
#include "platform/ui/controls/search_bar.h"

#include <cmath>

#include "platform/ui/controls/bar_button_view.h"
#include "platform/ui/controls/control_art.h"
#include "platform/ui/controls/text_field.h"

namespace ui {

// The defaults allow editing and ignore every notification, so a delegate overrides only what it
// needs.
SearchBarDelegate::~SearchBarDelegate() = default;
bool SearchBarDelegate::searchBarShouldBeginEditing(SearchBar&) {
  return true;
}
void SearchBarDelegate::searchBarTextDidBeginEditing(SearchBar&) {}
void SearchBarDelegate::searchBarTextDidEndEditing(SearchBar&) {}
void SearchBarDelegate::textDidChange(SearchBar&, const std::string&) {}
void SearchBarDelegate::searchButtonClicked(SearchBar&) {}
void SearchBarDelegate::cancelButtonClicked(SearchBar&) {}

namespace {
// kMargin is the gap at both ends and between the field and the cancel button. kFieldHeight is the
// field's fixed height, centred vertically.
constexpr double kMargin = 7;
constexpr double kFieldHeight = 31;
}  // namespace

// Passes the field's events on as the bar's. Owned by the bar, so the bar outlives it.
class SearchBar::FieldListener : public TextFieldDelegate {
 public:
  explicit FieldListener(SearchBar& bar) : bar_(bar) {}
  bool textFieldShouldBeginEditing(TextField&) override {
    auto d = bar_.delegate();
    // With no delegate, editing is allowed.
    return !d || d->searchBarShouldBeginEditing(bar_);
  }
  void textFieldDidBeginEditing(TextField&) override {
    if (auto d = bar_.delegate()) d->searchBarTextDidBeginEditing(bar_);
  }
  void textFieldDidEndEditing(TextField&) override {
    if (auto d = bar_.delegate()) d->searchBarTextDidEndEditing(bar_);
  }
  bool textFieldShouldReturn(TextField&) override {
    // The return key, labelled Search, is reported as the search button.
    if (auto d = bar_.delegate()) d->searchButtonClicked(bar_);
    return true;
  }

 private:
  SearchBar& bar_;
};

// A zero or negative width becomes 320 and a zero or negative height becomes kHeight, so a
// default-constructed bar is 320 by 44.
SearchBar::SearchBar(const gfx::Rect& frame)
    : View(gfx::Rect(frame.origin, {frame.width() > 0 ? frame.width() : 320,
                                    frame.height() > 0 ? frame.height() : kHeight})) {
  setContentMode(ContentMode::Redraw);
  setAutoresizingMask(FlexibleWidth);
  field_ = std::make_shared<TextField>();
  field_->setBorderStyle(TextBorderStyle::RoundedRect);
  field_->setClearButtonMode(TextFieldViewMode::WhileEditing);
  field_->setReturnKeyType(ReturnKeyType::Search);
  field_->setFont(gfx::Font::systemFont(15));
  // The bar holds the listener in listener_, keeping the field's delegate alive for the bar's
  // lifetime.
  listener_ = std::make_shared<FieldListener>(*this);
  field_->setDelegate(listener_);
}

SearchBar::~SearchBar() = default;

void SearchBar::assemble() {
  // Guards against adding the field twice and registering a second editing-changed action, which
  // would report each change twice.
  if (assembled_) return;
  assembled_ = true;
  addSubview(field_);
  // The action captures a weak pointer taken from the bar itself, so the cast below restores the
  // bar's own type.
  std::weak_ptr<View> weak = sharedView();
  field_->addAction(ControlEventEditingChanged, [weak](Control& c, const Event*) {
    auto v = weak.lock();
    if (!v) return;
    auto& bar = static_cast<SearchBar&>(*v);
    if (auto d = bar.delegate()) d->textDidChange(bar, static_cast<TextField&>(c).text());
  });
}

std::shared_ptr<TextField> SearchBar::textField() {
  assemble();
  return field_;
}

std::shared_ptr<View> SearchBar::cancelButton() const {
  return cancel_;
}

// Text and placeholder go straight to the field and work before assembly.
std::string SearchBar::text() const {
  return field_->text();
}
void SearchBar::setText(const std::string& text) {
  field_->setText(text);
}
std::string SearchBar::placeholder() const {
  return field_->placeholder();
}
void SearchBar::setPlaceholder(const std::string& placeholder) {
  field_->setPlaceholder(placeholder);
}

gfx::Color SearchBar::base() const {
  if (tint_) return *tint_;
  // A set tint overrides the style. Otherwise the Black style uses the bar black at full opacity,
  // and other styles use the wood colour darkened by 0.1.
  return barStyle_ == BarStyle::Black ? art::kBarBlack.withAlpha(1) : art::shade(art::kWood, -0.1);
}

void SearchBar::setBarStyle(BarStyle style) {
  barStyle_ = style;
  setNeedsDisplay();
}

void SearchBar::setTintColor(std::optional<gfx::Color> tint) {
  tint_ = tint;
  setNeedsDisplay();
}

void SearchBar::setShowsCancelButton(bool shows, bool animated) {
  assemble();
  // Unchanged visibility does nothing. A change always discards the old button and, when shown,
  // builds a new one.
  if (showsCancel_ == shows) return;
  showsCancel_ = shows;
  if (cancel_) cancel_->removeFromSuperview();
  cancel_.reset();
  if (shows) {
    std::weak_ptr<View> weak = sharedView();
    auto item = BarButtonItem::withSystemItem(BarButtonSystemItem::Cancel, [weak](BarButtonItem&) {
      auto v = weak.lock();
      if (!v) return;
      auto& bar = static_cast<SearchBar&>(*v);
      if (auto d = bar.delegate()) d->cancelButtonClicked(bar);
    });
    // The button is coloured with the bar's current base().
    cancel_ = std::make_shared<BarButtonView>(item, base());
    addSubview(cancel_);
  }
  setNeedsLayout();
  // The fade runs only while the bar is in a window.
  if (animated && window()) addTransition({TransitionKind::Fade, Edge::Right, 0.25});
}

bool SearchBar::becomeFirstResponder() {
  // Goes through textField() so the field is assembled into the hierarchy before it takes focus.
  return textField()->becomeFirstResponder();
}

bool SearchBar::resignFirstResponder() {
  // Uses field_ directly: an unassembled field has nothing to resign.
  return field_->resignFirstResponder();
}

void SearchBar::layoutSubviews() {
  assemble();
  View::layoutSubviews();
  const gfx::Rect b = bounds();
  // Lays out from the right. At width 320 with a 60-wide cancel button, the button sits at x 253,
  // right drops to 246, and the field spans x 7 with width 239.
  double right = b.maxX() - kMargin;
  if (cancel_) {
    const gfx::Size s = cancel_->bounds().size;
    cancel_->setFrame(gfx::Rect(right - s.width, std::round(b.midY() - s.height / 2), s.width, s.height));
    right -= s.width + kMargin;
  }
  field_->setFrame(
      gfx::Rect(kMargin, std::round(b.midY() - kFieldHeight / 2), right - kMargin, kFieldHeight));
}

void SearchBar::draw(gfx::Context& context, const gfx::Rect&) {
  art::drawBarBackground(context, bounds(), base(), true);
}

}  // namespace ui
