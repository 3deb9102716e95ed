/*
 * Builds the sliding choice panel on ModalPanel. The constructor and addButtonWithTitle keep one
 * list of titles, with the destructive button at 0 and cancel last. arrangeOver turns that list
 * into buttons stacked under an optional title and parks the panel just below the area, and the
 * entrance and exit hooks move it up by its own height and back down. Each panel callback is
 * passed on to the delegate while it still exists.
 */
#include "platform/ui/controls/action_sheet.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/text.h"
#include "platform/ui/animations.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/control_art.h"
#include "platform/ui/controls/modal_panel.h"

namespace ui {

ActionSheetDelegate::~ActionSheetDelegate() = default;
void ActionSheetDelegate::clickedButtonAtIndex(ActionSheet&, int) {}
void ActionSheetDelegate::willPresentActionSheet(ActionSheet&) {}
void ActionSheetDelegate::didPresentActionSheet(ActionSheet&) {}
void ActionSheetDelegate::willDismissWithButtonIndex(ActionSheet&, int) {}
void ActionSheetDelegate::didDismissWithButtonIndex(ActionSheet&, int) {}

namespace {
constexpr double kMargin = 20;
constexpr double kButtonHeight = 44;
constexpr double kButtonGap = 8;
constexpr double kCancelGap = 14;
gfx::FontPtr titleFont() {
  return gfx::Font::systemFont(14);
}
}  // namespace

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : ModalPanel(0.4, kSlideDuration), title_(std::move(title)), delegate_(std::move(delegate)) {
  if (destructiveButtonTitle) {
    destructiveIndex_ = 0;
    titles_.push_back(*destructiveButtonTitle);
  }
  for (auto& t : otherButtonTitles) titles_.push_back(std::move(t));
  if (cancelButtonTitle) {
    // The index is taken before the push, so cancel lands last: with a destructive button and two
    // others it is 3.
    cancelIndex_ = numberOfButtons();
    titles_.push_back(*cancelButtonTitle);
  }
}

ActionSheet::~ActionSheet() = default;

int ActionSheet::addButtonWithTitle(const std::string& title) {
  // With a cancel button, the new title takes the cancel slot and cancel moves up one, so it stays
  // last; the returned index is where the new title now sits.
  if (cancelIndex_ >= 0) {
    titles_.insert(titles_.begin() + cancelIndex_, title);
    return cancelIndex_++;
  }
  titles_.push_back(title);
  return numberOfButtons() - 1;
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
  return index >= 0 && index < numberOfButtons() ? titles_[index] : std::string();
}

int ActionSheet::firstOtherButtonIndex() const {
  // Index 0 belongs to the destructive button when there is one; the answer is -1 when that first
  // candidate is out of range or is the cancel button, as with only destructive and cancel
  // buttons.
  const int first = destructiveIndex_ == 0 ? 1 : 0;
  return first < numberOfButtons() && first != cancelIndex_ ? first : -1;
}

void ActionSheet::showInView(const std::shared_ptr<View>&) {
  presentPanel();
}

void ActionSheet::arrangeOver(const gfx::Rect& area) {
  makeButtons(titles_, [this](int i) {
    return i == cancelIndex_        ? modal_panel::ButtonRole::Cancel
           : i == destructiveIndex_ ? modal_panel::ButtonRole::Destructive
                                    : modal_panel::ButtonRole::Normal;
  });
  const double width = area.width() - 2 * kMargin;
  double y = kMargin;
  if (!title_.empty())
    y += std::ceil(gfx::textSize(title_, *titleFont(), {width, 1e6}, gfx::LineBreakMode::WordWrap).height) +
         kMargin / 2;
  for (int i = 0; i < numberOfButtons(); ++i) {
    // The cancel button sits 14 points below the button before it instead of 8, unless it is the
    // only button.
    if (i == cancelIndex_ && i > 0) y += kCancelGap - kButtonGap;
    buttons()[i]->setFrame(gfx::Rect(kMargin, y, width, kButtonHeight));
    y += kButtonHeight + kButtonGap;
  }
  // Below the bottom edge, from where it slides up.
  setFrame(gfx::Rect(0, area.maxY(), area.width(), std::ceil(y - kButtonGap + kMargin)));
}

void ActionSheet::entranceEndLook() {
  // Moves up by its full height, so its bottom meets the area's bottom edge, where arrangeOver put
  // its top.
  setFrame(frame().offsetBy(0, -frame().height()));
}
void ActionSheet::exitEndLook() {
  setFrame(frame().offsetBy(0, frame().height()));
}

void ActionSheet::panelWillPresent() {
  if (auto d = delegate()) d->willPresentActionSheet(*this);
}
void ActionSheet::panelDidPresent() {
  if (auto d = delegate()) d->didPresentActionSheet(*this);
}
void ActionSheet::panelClicked(int buttonIndex) {
  if (auto d = delegate()) d->clickedButtonAtIndex(*this, buttonIndex);
}
void ActionSheet::panelWillDismiss(int buttonIndex) {
  if (auto d = delegate()) d->willDismissWithButtonIndex(*this, buttonIndex);
}
void ActionSheet::panelDidDismiss(int buttonIndex) {
  if (auto d = delegate()) d->didDismissWithButtonIndex(*this, buttonIndex);
}

void ActionSheet::dismissWithClickedButtonIndex(int buttonIndex, bool animated) {
  dismissPanel(buttonIndex, animated);
}

void ActionSheet::draw(gfx::Context& context, const gfx::Rect&) {
  const gfx::Rect b = bounds();
  art::drawBarBackground(
      context, b, style_ == ActionSheetStyle::Default ? art::shade(art::kWood, -0.1) : art::kBarBlack, false);
  if (title_.empty()) return;
  gfx::TextPaint paint{gfx::Color::white(0.9)};
  gfx::drawText(context, title_, gfx::Rect(kMargin, kMargin, b.width() - 2 * kMargin, 1e4), *titleFont(),
                gfx::LineBreakMode::WordWrap, gfx::TextAlignment::Center, paint);
}

}  // namespace ui
