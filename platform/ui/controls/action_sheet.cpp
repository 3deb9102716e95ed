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
    : title_(std::move(title)), delegate_(std::move(delegate)) {
  setContentMode(ContentMode::Redraw);
  if (destructiveButtonTitle) {
    destructiveIndex_ = 0;
    titles_.push_back(*destructiveButtonTitle);
  }
  for (auto& t : otherButtonTitles) titles_.push_back(std::move(t));
  if (cancelButtonTitle) {
    cancelIndex_ = numberOfButtons();
    titles_.push_back(*cancelButtonTitle);
  }
}

ActionSheet::~ActionSheet() = default;

int ActionSheet::addButtonWithTitle(const std::string& title) {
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
  const int first = destructiveIndex_ == 0 ? 1 : 0;
  return first < numberOfButtons() && first != cancelIndex_ ? first : -1;
}

std::shared_ptr<Button> ActionSheet::buttonAtIndex(int index) const {
  return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index] : nullptr;
}

void ActionSheet::showInView(const std::shared_ptr<View>&) {
  if (visible_) return;
  auto self = sharedView();
  dimming_ = modal_panel::addDimmingView(0.4);
  if (!dimming_) return;
  for (auto& b : buttons_) b->removeFromSuperview();
  buttons_.clear();
  const gfx::Rect area = dimming_->bounds();
  const double width = area.width() - 2 * kMargin;
  double y = kMargin;
  if (!title_.empty())
    y += std::ceil(gfx::textSize(title_, *titleFont(), {width, 1e6}, gfx::LineBreakMode::WordWrap).height) +
         kMargin / 2;
  std::weak_ptr<View> weak = self;
  for (int i = 0; i < numberOfButtons(); ++i) {
    const auto role = i == cancelIndex_        ? modal_panel::ButtonRole::Cancel
                      : i == destructiveIndex_ ? modal_panel::ButtonRole::Destructive
                                               : modal_panel::ButtonRole::Normal;
    auto button = modal_panel::makeButton(titles_[i], role);
    if (i == cancelIndex_ && i > 0) y += kCancelGap - kButtonGap;
    button->setFrame(gfx::Rect(kMargin, y, width, kButtonHeight));
    y += kButtonHeight + kButtonGap;
    button->addAction(ControlEventTouchUpInside, [weak, i](Control&, const Event*) {
      if (auto v = weak.lock()) static_cast<ActionSheet&>(*v).buttonPressed(i);
    });
    buttons_.push_back(button);
    addSubview(button);
  }
  const double height = std::ceil(y - kButtonGap + kMargin);
  setFrame(gfx::Rect(0, area.maxY(), area.width(), height));
  dimming_->addSubview(self);
  visible_ = true;
  if (auto d = delegate()) d->willPresentActionSheet(*this);
  auto dim = dimming_;
  performWithoutAnimation([&] { dim->setAlpha(0); });
  animate(
      kSlideDuration, 0, AnimationOptionCurveEaseOut,
      [&] {
        dim->setAlpha(1);
        setFrame(gfx::Rect(0, area.maxY() - height, area.width(), height));
      },
      [weak](bool) {
        auto v = weak.lock();
        if (!v) return;
        auto& sheet = static_cast<ActionSheet&>(*v);
        if (sheet.visible_ && !sheet.dismissing_)
          if (auto d = sheet.delegate()) d->didPresentActionSheet(sheet);
      });
}

void ActionSheet::buttonPressed(int index) {
  if (!visible_ || dismissing_) return;
  auto self = sharedView();
  if (auto d = delegate()) d->clickedButtonAtIndex(*this, index);
  dismissWithClickedButtonIndex(index, true);
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool animated) {
  if (!visible_ || dismissing_) return;
  dismissing_ = true;
  auto self = std::static_pointer_cast<ActionSheet>(sharedView());
  if (auto d = delegate()) d->willDismissWithButtonIndex(*this, index);
  auto finish = [self, index] {
    auto dim = self->dimming_;
    self->removeFromSuperview();
    if (dim) dim->removeFromSuperview();
    self->dimming_.reset();
    self->visible_ = false;
    self->dismissing_ = false;
    if (auto d = self->delegate()) d->didDismissWithButtonIndex(*self, index);
  };
  if (!animated || !dimming_) {
    finish();
    return;
  }
  auto dim = dimming_;
  const gfx::Rect f = frame();
  animate(
      kSlideDuration, 0, AnimationOptionCurveEaseIn,
      [&] {
        dim->setAlpha(0);
        setFrame(f.offsetBy(0, f.height()));
      },
      [finish](bool) { finish(); });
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
