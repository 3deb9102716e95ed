/*
 * Runs alerts one at a time on ModalPanel. show either presents an alert or puts it at the end of
 * a process-wide line, and panelDidDismiss hands the turn to the next alert waiting. build
 * measures title and message, sizes the box around them and its buttons, and gives it a shadow.
 * layoutSubviews places the buttons below the text, and draw paints the box and text. Panel
 * callbacks go on to the delegate while it exists.
 */
#include "platform/ui/controls/alert_view.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/graphics/path.h"
#include "platform/graphics/text.h"
#include "platform/ui/animations.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/control_art.h"
#include "platform/ui/controls/modal_panel.h"

namespace ui {

AlertViewDelegate::~AlertViewDelegate() = default;
void AlertViewDelegate::clickedButtonAtIndex(AlertView&, int) {}
void AlertViewDelegate::willPresentAlertView(AlertView&) {}
void AlertViewDelegate::didPresentAlertView(AlertView&) {}
void AlertViewDelegate::willDismissWithButtonIndex(AlertView&, int) {}
void AlertViewDelegate::didDismissWithButtonIndex(AlertView&, int) {}

namespace {
constexpr double kMargin = 12;
constexpr double kButtonHeight = 43;
constexpr double kButtonGap = 8;

gfx::FontPtr titleFont() {
  return gfx::Font::boldSystemFont(18);
}
gfx::FontPtr messageFont() {
  return gfx::Font::systemFont(16);
}

// The alert on screen and the ones waiting, oldest first.
struct AlertQueue {
  // Keeps a reference to the alert that holds the turn; null while none does.
  std::shared_ptr<AlertView> showing;
  std::deque<std::shared_ptr<AlertView>> waiting;
};
AlertQueue& queue() {
  // One line for the whole process, made on first use.
  static AlertQueue q;
  return q;
}
}  // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : ModalPanel(0.45, kAnimationDuration),
      title_(std::move(title)),
      message_(std::move(message)),
      delegate_(std::move(delegate)) {
  if (cancelButtonTitle) {
    // A cancel button, when given, has index 0; the other titles follow in order.
    cancelIndex_ = 0;
    buttonTitles_.push_back(*cancelButtonTitle);
  }
  for (auto& t : otherButtonTitles) buttonTitles_.push_back(std::move(t));
}

AlertView::~AlertView() = default;

void AlertView::setTitle(const std::string& title) {
  title_ = title;
  setNeedsDisplay();
  // A change while on screen rebuilds the box, so its height follows the new text.
  if (isVisible()) build();
}

void AlertView::setMessage(const std::string& message) {
  message_ = message;
  setNeedsDisplay();
  if (isVisible()) build();
}

int AlertView::addButtonWithTitle(const std::string& title) {
  buttonTitles_.push_back(title);
  // Appended after every existing button, so a cancel index of 0 is unaffected.
  if (isVisible()) build();
  return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
  return index >= 0 && index < numberOfButtons() ? buttonTitles_[index] : std::string();
}

int AlertView::firstOtherButtonIndex() const {
  const int first = cancelIndex_ == 0 ? 1 : 0;
  // The answer is -1 when the only button is cancel or there are no buttons.
  return first < numberOfButtons() ? first : -1;
}

bool AlertView::isWaiting() const {
  const auto& w = queue().waiting;
  return std::any_of(w.begin(), w.end(), [this](const auto& a) { return a.get() == this; });
}

void AlertView::show() {
  // An alert already showing or already in line is not queued twice.
  if (isVisible() || isWaiting()) return;
  // The queue holds a shared pointer, so the alert stays alive while it waits or shows.
  auto self = std::static_pointer_cast<AlertView>(sharedView());
  AlertQueue& q = queue();
  // An alert whose screen went away (the application was reset) no longer holds the turn.
  if (q.showing && !q.showing->isOnScreen()) {
    q.showing->abandonPanel();
    q.showing.reset();
    // Alerts waiting behind it are dropped too, without being shown.
    q.waiting.clear();
  }
  if (q.showing) {
    q.waiting.push_back(self);
    return;
  }
  q.showing = self;
  present();
}

double AlertView::textHeight() const {
  const double width = kWidth - 2 * kMargin;
  double h = 0;
  if (!title_.empty())
    h += std::ceil(gfx::textSize(title_, *titleFont(), {width, 1e6}, gfx::LineBreakMode::WordWrap).height);
  if (!message_.empty()) {
    // The 6-point gap between title and message is added only when both are present.
    if (h > 0) h += 6;
    h +=
        std::ceil(gfx::textSize(message_, *messageFont(), {width, 1e6}, gfx::LineBreakMode::WordWrap).height);
  }
  return h;
}

void AlertView::build() {
  makeButtons(buttonTitles_, [this](int i) {
    return i == cancelIndex_ ? modal_panel::ButtonRole::Cancel : modal_panel::ButtonRole::Emphasised;
  });
  // Two buttons sit side by side (cancel on the left); more stack up with cancel at the bottom.
  const bool sideBySide = numberOfButtons() == 2;
  const int rows = sideBySide ? 1 : numberOfButtons();
  // For example, 20 points of text and three stacked buttons give 24 + 20 + 12 + 3 × 43 + 2 × 8 =
  // 201 points.
  const double height = kMargin * 2 + textHeight() + (rows > 0 ? kMargin : 0) + rows * kButtonHeight +
                        std::max(0, rows - 1) * kButtonGap;
  // Keeping the centre lets a rebuild while on screen grow or shrink the box in place.
  const gfx::Point c = center();
  setBounds(gfx::Rect(0, 0, kWidth, std::ceil(height)));
  setCenter(c);
  // A soft shadow falling straight down from the box's shape.
  gfx::Path shape;
  // Matches the rounded rect that draw fills, so the shadow follows the box's outline.
  shape.addRoundedRect(bounds().insetBy(1, 1), 12, 12);
  setShadowPath(shape);
  setShadowColor(gfx::Color::black());
  setShadowOpacity(0.5);
  setShadowRadius(6);
  setShadowOffset({0, 4});
  setNeedsLayout();
  setNeedsDisplay();
}

void AlertView::layoutSubviews() {
  View::layoutSubviews();
  // Must agree with the height build gives: buttons start one margin below the text.
  const double top = kMargin * 2 + textHeight() + kMargin;
  const double inner = kWidth - 2 * kMargin;
  if (numberOfButtons() == 2) {
    const double w = (inner - kButtonGap) / 2;
    for (int i = 0; i < 2; ++i)
      buttons()[i]->setFrame(gfx::Rect(kMargin + i * (w + kButtonGap), top, w, kButtonHeight));
    return;
  }
  int row = 0;
  for (int i = 0; i < static_cast<int>(buttons().size()); ++i) {
    // Cancel is skipped here and placed after the other rows, so it sits at the bottom while
    // keeping index 0.
    if (i == cancelIndex_) continue;
    buttons()[i]->setFrame(
        gfx::Rect(kMargin, top + row++ * (kButtonHeight + kButtonGap), inner, kButtonHeight));
  }
  if (cancelIndex_ >= 0 && cancelIndex_ < static_cast<int>(buttons().size()))
    buttons()[cancelIndex_]->setFrame(
        gfx::Rect(kMargin, top + row * (kButtonHeight + kButtonGap), inner, kButtonHeight));
}

void AlertView::draw(gfx::Context& context, const gfx::Rect&) {
  const gfx::Rect b = bounds().insetBy(1, 1);
  art::drawGlossyRoundedRect(context, b, 12, art::kBarBlack.withAlpha(1));
  art::strokeRoundedRect(context, b.insetBy(1, 1), 11, gfx::Color::white(0.5), 1.5);
  // Text is placed as textHeight measures it: the title 24 points from the top, then the 6-point
  // gap, so measured and drawn text line up.
  const double width = kWidth - 2 * kMargin;
  double y = kMargin * 2;
  if (!title_.empty()) {
    gfx::TextPaint paint{gfx::Color::white()};
    y += std::ceil(gfx::drawText(context, title_, gfx::Rect(kMargin, y, width, 1e4), *titleFont(),
                                 gfx::LineBreakMode::WordWrap, gfx::TextAlignment::Center, paint)
                       .height) +
         6;
  }
  if (!message_.empty()) {
    gfx::TextPaint paint{gfx::Color::white(0.9)};
    gfx::drawText(context, message_, gfx::Rect(kMargin, y, width, 1e4), *messageFont(),
                  gfx::LineBreakMode::WordWrap, gfx::TextAlignment::Center, paint);
  }
}

void AlertView::present() {
  // When the panel cannot be presented, the alert gives up the turn.
  if (!presentPanel()) queue().showing.reset();
}

void AlertView::arrangeOver(const gfx::Rect& area) {
  build();
  setCenter(area.center());
  // Centring can leave half points; the frame is snapped to whole ones.
  setFrame(frame().integral());
}

// The box grows out of a slightly larger size into place.
void AlertView::entranceStartLook() {
  setTransform(gfx::AffineTransform::scaling(1.15, 1.15));
}
void AlertView::entranceEndLook() {
  setTransform(gfx::AffineTransform::identity());
}

void AlertView::panelWillPresent() {
  if (auto d = delegate()) d->willPresentAlertView(*this);
}
void AlertView::panelDidPresent() {
  if (auto d = delegate()) d->didPresentAlertView(*this);
}
void AlertView::panelClicked(int buttonIndex) {
  if (auto d = delegate()) d->clickedButtonAtIndex(*this, buttonIndex);
}
void AlertView::panelWillDismiss(int buttonIndex) {
  if (auto d = delegate()) d->willDismissWithButtonIndex(*this, buttonIndex);
}

void AlertView::panelDidDismiss(int buttonIndex) {
  // Taken before the delegate call, so this alert stays alive after the queue's reference to it is
  // dropped below.
  auto self = std::static_pointer_cast<AlertView>(sharedView());
  if (auto d = delegate()) d->didDismissWithButtonIndex(*this, buttonIndex);
  AlertQueue& q = queue();
  // Only the alert that held the turn releases it.
  if (q.showing == self) q.showing.reset();
  // The next alert in line takes its turn.
  while (!q.showing && !q.waiting.empty()) {
    q.showing = q.waiting.front();
    q.waiting.pop_front();
    // It loops because present() clears the turn when a panel cannot be presented, and then the
    // next alert in line is tried.
    q.showing->present();
  }
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, bool animated) {
  if (isWaiting()) {
    // Never shown: it just leaves the line.
    auto& w = queue().waiting;
    // No delegate method is called for an alert that only leaves the line.
    w.erase(std::remove_if(w.begin(), w.end(), [this](const auto& a) { return a.get() == this; }), w.end());
    return;
  }
  dismissPanel(buttonIndex, animated);
}

}  // namespace ui
