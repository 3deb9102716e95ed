/*
 * Builds the top bar from a table of three tab looks plus Home and Setting buttons, and sends
 * every tap to a weakly held delegate. The tabs go into a UTTabArray in stage order. The group's
 * click action calls stageClicked, which asks the delegate and then either moves to the new stage
 * or restores the old one. setStage is the one place that changes stage_: it shrinks the previous
 * tab's title, enlarges the new one's and reselects the group without firing its click action.
 */
#include "foundation/ui/stage_bar.h"

#include "foundation/ui/control_factories.h"
#include "platform/graphics/font.h"

namespace quilt {

namespace {

constexpr double kTitleSize = 16;
constexpr double kCurrentTitleSize = 18;
constexpr const char* kTitleFont = "Helvetica-Bold";

// One tab's fixed look: its tag, its frame in the bar, its stretchable background, its title, and
// its title and shadow colours.
struct StageTabLook {
  int tag;
  gfx::Rect frame;
  const char* background;
  const char* title;  // shown as written in every language, never looked up
  gfx::Color normal, highlighted, selected, shadow;
  // 0 leaves the button's title insets unset.
  int titleLeftInset;
};

gfx::Color rgb(int r, int g, int b) {
  return gfx::Color::fromRGB255(r, g, b);
}

// Added Share first and Shake last, so that where they overlap Shake lies on top. A tab not shown writes its
// title in a light tint of its colour, light enough to read at 4.5:1 on the tab.
const StageTabLook kStageTabs[] = {
    {StageBar::kShareTag,
     {170, 0, 90, 44},
     "naviShareBar.png",
     "Share",
     rgb(205, 199, 242),
     rgb(255, 255, 255),
     rgb(236, 244, 221),
     rgb(61, 61, 112),
     4},
    {StageBar::kEditTag,
     {100, 0, 90, 44},
     "naviEditBar.png",
     "Edit",
     rgb(175, 238, 238),
     rgb(255, 255, 255),
     rgb(246, 254, 231),
     rgb(1, 108, 108),
     0},
    {StageBar::kShakeTag,
     {30, 0, 90, 44},
     "naviShakeBar.png",
     "Shake",
     rgb(234, 242, 218),
     rgb(255, 255, 255),
     rgb(246, 254, 231),
     rgb(82, 133, 31),
     4},
};

}  // namespace

std::shared_ptr<StageBar> StageBar::create(const gfx::Rect& frame) {
  auto bar = std::make_shared<StageBar>(frame);
  bar->build();
  return bar;
}

StageBar::StageBar(const gfx::Rect& frame) : ui::View(frame) {}

void StageBar::build() {
  // Added first, so every later subview lies above it.
  addSubview(imageViewNamed("naviBar.png"));
  auto shadow = imageViewNamed("bgBarShadow.png");
  // Placed at y equal to the bar's height, so it lies just below the bar, 320 wide at the image's
  // own height.
  shadow->setFrame({0, bounds().height(), 320, shadow->bounds().height()});
  addSubview(shadow);

  // Every callback holds the bar weakly, so the buttons' actions do not keep the bar alive.
  std::weak_ptr<StageBar> weak = std::static_pointer_cast<StageBar>(sharedView());
  ButtonPtr byStage[3];
  for (const StageTabLook& look : kStageTabs) {
    auto button = buttonWithTagFrame(look.tag, look.frame);
    setButtonStretchBackgroundNamed(*button, look.background, 15, 0);
    setButtonTitle(*button, look.title, kTitleFont, kTitleSize);
    setButtonStateTitleColors(*button, look.normal, look.highlighted, look.selected, look.normal);
    setButtonTitleShadow(*button, look.shadow, 0, -1);
    if (look.titleLeftInset) setButtonTitleInsets(*button, 0, look.titleLeftInset, 0, 0);
    addSubview(button);
    // Tags run from 1 to 3, so tag - 1 reorders the table's Share, Edit, Shake into stage order
    // Shake, Edit, Share.
    byStage[look.tag - 1] = button;
  }
  // A tab's index in the group is its stage number: 0 Shake, 1 Edit, 2 Share.
  tabArray_ = UTTabArray::createWithButtons({byStage[0], byStage[1], byStage[2]});
  tabArray_->setClickTargetAction([weak](const ButtonPtr&) {
    if (auto bar = weak.lock()) bar->stageClicked();
  });

  auto home = buttonWithTagFrame(kHomeTag, {0, 0, 46, 44});
  setButtonStretchBackgroundNamed(*home, "naviHomeBar.png", 15, 0);
  setButtonStateImagesNamed(*home, "naviHome.png", "naviHomeOver.png", std::nullopt, std::nullopt);
  setButtonImageInsets(*home, 0, 0, 2, 8);
  home->addAction(ui::ControlEventTouchUpInside, [weak](ui::Control&, const ui::Event*) {
    if (auto bar = weak.lock()) bar->homeClicked();
  });
  addSubview(home);

  auto setting = buttonWithTagFrame(kSettingTag, {282, 5, 32, 33});
  setButtonStateImagesNamed(*setting, "naviSetting.png", "naviSettingOver.png", std::nullopt, std::nullopt);
  setting->addAction(ui::ControlEventTouchUpInside, [weak](ui::Control&, const ui::Event*) {
    if (auto bar = weak.lock()) bar->settingClicked();
  });
  addSubview(setting);

  // stage_ starts at -1, so no title is shrunk and Shake gets the large font.
  setStage(0);
}

void StageBar::setStage(int stage) {
  const auto& buttons = tabArray_->buttons();
  // Stages out of range, such as the initial -1, skip the font change but are still passed to the
  // group.
  if (stage_ >= 0 && stage_ < static_cast<int>(buttons.size()))
    buttons[stage_]->setFont(gfx::Font::named(kTitleFont, kTitleSize));
  stage_ = stage;
  if (stage_ >= 0 && stage_ < static_cast<int>(buttons.size()))
    buttons[stage_]->setFont(gfx::Font::named(kTitleFont, kCurrentTitleSize));
  // selectByIndex does not fire the click action, so this cannot lead back into stageClicked.
  tabArray_->selectByIndex(stage_);
}

void StageBar::stageClicked() {
  // The group already selected the pressed tab at touch-down, so its current index is the stage
  // asked for.
  const int stage = tabArray_->currentButtonIndex();
  auto delegate = delegate_.lock();
  if (delegate && delegate->stageBarCanChangeToStage(stage)) {
    const int from = stage_;
    // The delegate is told before the bar shows the new stage, so during the call stage() still
    // returns the old one.
    delegate->stageBarChangeFromTo(from, stage);
    setStage(stage);
  } else {
    // When the change is refused or there is no delegate, reselecting the old stage undoes the
    // group's touch-down selection.
    setStage(stage_);
  }
}

void StageBar::triggerClicked(int stage) {
  // A request for the current stage changes nothing and reports nothing.
  if (stage == stage_) return;
  if (auto delegate = delegate_.lock()) delegate->stageBarChangeFromTo(stage_, stage);
  setStage(stage);
}

void StageBar::homeClicked() {
  if (auto delegate = delegate_.lock()) delegate->stageBarHomeClicked();
}

void StageBar::settingClicked() {
  if (auto delegate = delegate_.lock()) delegate->stageBarSettingClicked();
}

}  // namespace quilt
