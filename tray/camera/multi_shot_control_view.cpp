#include "tray/camera/multi_shot_control_view.h"

#include "foundation/localized_text.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/image_helpers.h"
#include "platform/ui/animations.h"

namespace quilt {

const std::array<TimerSetting, 6> kTimerSettings = {{
    {"iconmanual.png", "", "manual", 0},
    {"iconsec.png", "2.0", "2.0 sec", 2.0},
    {"iconsec.png", "4.0", "4.0 sec", 4.0},
    {"iconsec.png", "6.0", "6.0 sec", 6.0},
    {"iconsec.png", "8.0", "8.0 sec", 8.0},
    {"iconsec.png", "10", "10 sec", 10.0},
}};

namespace {

constexpr double kCounterSize = 80;
constexpr gfx::Point kCounterShownCenter{160, -45};

}  // namespace

std::shared_ptr<MultiShotControlView> MultiShotControlView::initWithFrame(const gfx::Rect& frame) {
  auto view = std::make_shared<MultiShotControlView>(frame);
  view->build();
  return view;
}

MultiShotControlView::MultiShotControlView(const gfx::Rect& frame) : ui::View(frame) {
  setClipsToBounds(false);
}

MultiShotControlView::~MultiShotControlView() {
  if (timer_) core::RunLoop::main().invalidateTimer(timer_);
}

void MultiShotControlView::build() {
  addSubview(std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 320, 54}, loadImage("iconblackbar.png")));

  counterView_ = TimerCounterView::initWithFrame({0, 0, kCounterSize, kCounterSize});
  counterView_->setCenter({160, kCounterSize / 2});
  counterView_->setAlpha(0);
  addSubview(counterView_);

  auto action = [this](void (MultiShotControlView::*method)()) {
    return [this, method](ui::Control&, const ui::Event*) { (this->*method)(); };
  };

  timerButton_ = buttonWithTagFrame(kTimerButtonTag, {10, 8, 29, 35});
  setButtonBackgroundImageNamed(*timerButton_, kTimerSettings[0].backgroundImage);
  setButtonTitleInsets(*timerButton_, 8, 1, 0, 0);
  timerButton_->setFont(gfx::Font::named("Helvetica", 10));
  setButtonAction(*timerButton_, this, action(&MultiShotControlView::timerClicked));
  addSubview(timerButton_);

  takeButton_ = buttonWithTagFrame(kTakeButtonTag, {115, 8, 90, 37});
  takeButton_->setImage(loadImage("iconcamerabutton.png"));
  takeButton_->setImage(loadImage("iconcameradisable.png"), ui::ControlStateSelected);
  setButtonAction(*takeButton_, this, action(&MultiShotControlView::takeClicked));
  addSubview(takeButton_);

  totalButton_ = buttonWithTagFrame(kTotalButtonTag, {217, 14, 34, 26});
  setButtonBackgroundImageNamed(*totalButton_, "counter.png");
  setButtonTitle(*totalButton_, "0", "Helvetica-Bold", 14);
  setButtonAction(*totalButton_, this, action(&MultiShotControlView::totalClicked));
  addSubview(totalButton_);

  doneButton_ = buttonWithTagFrame(kDoneButtonTag, {259, 11, 53, 31});
  doneButton_->setImage(loadImage("iconactionok.png"));
  setButtonAction(*doneButton_, this, action(&MultiShotControlView::doneClicked));
  addSubview(doneButton_);

  timerLabel_ = std::make_shared<ui::Label>(gfx::Rect{44, 17, 60, 20});
  timerLabel_->setTag(kTimerLabelTag);
  timerLabel_->setBackgroundColor(gfx::Color::clear());
  timerLabel_->setTextAlignment(gfx::TextAlignment::Left);
  // A grey light enough to read at 4.5:1 on the bar.
  timerLabel_->setTextColor({0.58, 0.58, 0.58, 1});
  timerLabel_->setFont(gfx::Font::named("Helvetica", 13));
  timerLabel_->setText(localizedText(kTimerSettings[0].labelKey));
  addSubview(timerLabel_);
}

void MultiShotControlView::setTimerType(int type) {
  timerType_ = ((type % 6) + 6) % 6;
  const TimerSetting& setting = kTimerSettings[static_cast<size_t>(timerType_)];
  setButtonBackgroundImageNamed(*timerButton_, setting.backgroundImage);
  timerButton_->setTitle(setting.buttonTitle);
  timerLabel_->setText(localizedText(setting.labelKey));
  timerInterval_ = setting.interval;
}

void MultiShotControlView::timerClicked() {
  setTimerType(timerType_ + 1);
  showCounter(timerType_ != 0);
}

void MultiShotControlView::showCounter(bool show) {
  ui::animate(0.1, 0, ui::AnimationOptionCurveEaseIn | ui::AnimationOptionBeginFromCurrentState, [&] {
    counterView_->setCenter(show ? kCounterShownCenter : gfx::Point{160, kCounterSize / 2});
    counterView_->setAlpha(show ? 1 : 0);
  });
}

void MultiShotControlView::setRunButtonsEnabled(bool enabled) {
  timerButton_->setEnabled(enabled);
  totalButton_->setEnabled(enabled);
  doneButton_->setEnabled(enabled);
}

void MultiShotControlView::takeClicked() {
  auto d = delegate();
  if (!d || !d->multiShotControlAskTakePossible()) return;
  if (timerType_ == 0) {
    d->multiShotControlViewTakeClicked();
    return;
  }
  if (takeButton_->isSelected()) {
    stopTimer();
    counterView_->stopProceed();
    return;
  }
  setRunButtonsEnabled(false);
  takeButton_->setSelected(true);
  taking_ = true;
  takeRemaining_ = kPicturesPerRun;
  counterView_->updateCount(takeRemaining_);
  std::weak_ptr<MultiShotControlView> weak = std::static_pointer_cast<MultiShotControlView>(sharedView());
  timer_ = core::RunLoop::main().scheduleTimer(timerInterval_, true, [weak] {
    if (auto view = weak.lock()) view->timerExpired();
  });
  counterView_->startProceedWithInterval(timerInterval_);
}

void MultiShotControlView::timerExpired() {
  if (auto d = delegate()) d->multiShotControlViewTakeClicked();
  if (takeRemaining_ >= 2) counterView_->startProceedWithInterval(timerInterval_);
}

bool MultiShotControlView::proceed() {
  if (!taking_) return false;
  --takeRemaining_;
  counterView_->updateCount(takeRemaining_);
  if (takeRemaining_ > 0) return true;
  stopTimer();
  return false;
}

void MultiShotControlView::stopTimer() {
  if (timer_) core::RunLoop::main().invalidateTimer(timer_);
  timer_ = 0;
  setRunButtonsEnabled(true);
  takeButton_->setSelected(false);
  taking_ = false;
  takeRemaining_ = kPicturesPerRun;
  counterView_->updateCount(takeRemaining_);
}

void MultiShotControlView::updateCount(int count) {
  totalButton_->setTitle(std::to_string(count));
}

void MultiShotControlView::doneClicked() {
  if (auto d = delegate()) d->multiShotControlViewDoneClicked();
}

void MultiShotControlView::totalClicked() {
  if (auto d = delegate()) d->multiShotControlViewTotalClicked();
}

}  // namespace quilt
