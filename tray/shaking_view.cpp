#include "tray/shaking_view.h"

#include "foundation/app_values.h"
#include "platform/core/notification_center.h"
#include "platform/core/run_loop.h"
#include "platform/ui/animations.h"
#include "tray/quiltorama_window.h"

namespace quilt {

namespace {

constexpr double kFadeSeconds = 0.4;
constexpr double kTapDelay = 0.4;
constexpr double kSmallButtonSize = 39;
constexpr double kSettleStepSeconds = 0.2;

struct DealScales {
  double start, overshoot, settle, changeSeconds;
};
// Level 0: a newly dealt page grows from a dot; level 1: a variation swells from a little smaller.
DealScales scalesForLevel(int level) {
  if (level == 0) return {0.01, 1.1, 0.9, 4.0 / 11};
  return {0.85, 1.08, 0.95, 4.0 / 15};
}

gfx::AffineTransform scale(double s) {
  return gfx::AffineTransform::scaling(s, s);
}

}  // namespace

ShakingView::ShakingView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<ShakingView> ShakingView::initWithFramePhotoCount(const gfx::Rect& frame, int photoCount) {
  auto view = std::make_shared<ShakingView>(frame);
  view->build(photoCount);
  return view;
}

void ShakingView::build(int photoCount) {
  const double width = bounds().width(), height = bounds().height();
  setBackgroundColor(gfx::Color::white(0.9));
  setAlpha(0);

  actButton_ = makeIconButton(kShakeAgainTag, width - 40, "modeShake.png");
  places_ = {height, actButton_->frame(), actButton_};
  frameButton_ = makeOverlayButton(kFrameTag, {20, 0, kSmallButtonSize, kSmallButtonSize}, "btShakeFrame.png",
                                   std::string("frame"), kOverlayTitleGrey, 60);
  patternButton_ = makeOverlayButton(kPatternTag, {80, 0, kSmallButtonSize, kSmallButtonSize},
                                     "btShakePattern.png", std::string("pattern"), kOverlayTitleGrey, 60);
  if (photoCount > 1) {
    // It carries the frame button's tag: it is always reached through its own field.
    orderButton_ = makeOverlayButton(kFrameTag, {140, 0, kSmallButtonSize, kSmallButtonSize},
                                     "btShakeChange.png", std::string("photo"), kOverlayTitleGrey, 60);
  }
  exits_ = makeExitButtons(height, kOverlayTitleGrey);

  const void* target = this;
  setButtonAction(*actButton_, target, [this](ui::Control&, const ui::Event*) { actionClicked(); });
  setButtonAction(*frameButton_, target, [this](ui::Control&, const ui::Event*) { borderClicked(); });
  setButtonAction(*patternButton_, target, [this](ui::Control&, const ui::Event*) { patternClicked(); });
  if (orderButton_)
    setButtonAction(*orderButton_, target, [this](ui::Control&, const ui::Event*) { layoutClicked(); });
  for (const auto& exit : exits_)
    setButtonAction(*exit, target,
                    [this](ui::Control& sender, const ui::Event*) { buttonClicked(sender.tag()); });

  for (const ButtonPtr& button :
       {actButton_, frameButton_, patternButton_, orderButton_, exits_[0], exits_[1], exits_[2]}) {
    if (button) addSubview(button);
  }

  const int x = (static_cast<int>(width) - 300) / 2, y = (static_cast<int>(height) - 340) / 2 - 5;
  rectView_ = gfx::Rect(x, y, 300, 340);

  indicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  const gfx::Size wheel = indicator_->bounds().size;
  indicator_->setFrame(
      {(width - wheel.width) / 2, (height - wheel.height) / 2 - 25, wheel.width, wheel.height});
}

ShakingView::~ShakingView() {
  core::RunLoop::main().cancelDelayedCalls(this);
  core::RunLoop::main().cancelDelayedCalls(&tapping_);
}

std::shared_ptr<ShakingView> ShakingView::self() {
  return std::static_pointer_cast<ShakingView>(sharedView());
}

std::shared_ptr<Page> ShakingView::shownPage() const {
  if (incomingView_) return incomingView_->page();
  return pageView_ ? pageView_->page() : nullptr;
}

// ---- Showing and dealing ----

void ShakingView::showWithAnimation() {
  shaking_ = true;
  std::weak_ptr<ShakingView> weak = self();
  ui::beginAnimations("show");
  ui::setAnimationCurve(ui::AnimationCurve::EaseOut);
  ui::setAnimationDuration(kFadeSeconds);
  ui::setAnimationDidStop([weak](const std::string&, bool, const ui::AnimationContext&) {
    if (auto view = weak.lock()) view->showDidStop();
  });
  setAlpha(1);
  ui::commitAnimations();
}

void ShakingView::showDidStop() {
  auto d = delegate();
  setPageAnimationLevel(d ? d->requestPageByRandomRepeat(false) : nullptr, 0);
}

void ShakingView::reshake() {
  if (busy()) return;
  auto d = delegate();
  if (!d) return;
  setPageAnimationLevel(d->requestPageByRandomRepeat(true), 0);
}

void ShakingView::setPageAnimationLevel(std::shared_ptr<Page> page, int level) {
  shaking_ = true;
  addSubview(indicator_);
  indicator_->startAnimating();
  animationLevel_ = level;
  // On the next turn of the loop, so that the wheel shows while the page is prepared.
  std::weak_ptr<ShakingView> weak = self();
  core::RunLoop::main().performAfterDelay(
      0,
      [weak, page = std::move(page)] {
        if (auto view = weak.lock()) view->setPageWithAnimation(page);
      },
      this);
}

void ShakingView::setPageWithAnimation(const std::shared_ptr<Page>& page) {
  const DealScales scales = scalesForLevel(animationLevel_);
  auto view = std::make_shared<ShakePageView>(rectView_);
  view->setPage(page);
  std::weak_ptr<ShakingView> weak = self();
  auto didStop = [weak](const std::string& name, bool, const ui::AnimationContext& context) {
    auto screen = weak.lock();
    auto pageView = std::any_cast<std::shared_ptr<ShakePageView>>(context);
    if (screen) screen->setPageDidStop1(name, pageView);
  };
  view->setTransform(scale(scales.start));
  view->setAlpha(0);
  if (!pageView_) {
    pageView_ = view;
    insertSubview(view, 0);
    ui::beginAnimations("show", view);
    ui::setAnimationDuration(4.0 / 15);
  } else {
    incomingView_ = view;
    insertSubview(view, 1);
    ui::beginAnimations("change", view);
    ui::setAnimationDuration(scales.changeSeconds);
    pageView_->setTransform(scale(scales.start));
    pageView_->setAlpha(0);
  }
  ui::setAnimationDidStop(didStop);
  view->setTransform(scale(scales.overshoot));
  view->setAlpha(1);
  ui::commitAnimations();
  indicator_->stopAnimating();
  indicator_->removeFromSuperview();
}

void ShakingView::setPageDidStop1(const std::string& name, const std::shared_ptr<ShakePageView>& view) {
  std::weak_ptr<ShakingView> weak = self();
  ui::beginAnimations(name, view);
  ui::setAnimationDuration(kSettleStepSeconds);
  ui::setAnimationDidStop([weak](const std::string& stopped, bool, const ui::AnimationContext& context) {
    if (auto screen = weak.lock())
      screen->setPageDidStop2(stopped, std::any_cast<std::shared_ptr<ShakePageView>>(context));
  });
  view->setTransform(scale(scalesForLevel(animationLevel_).settle));
  ui::commitAnimations();
}

void ShakingView::setPageDidStop2(const std::string& name, const std::shared_ptr<ShakePageView>& view) {
  std::weak_ptr<ShakingView> weak = self();
  ui::beginAnimations(name, view);
  ui::setAnimationDuration(kSettleStepSeconds);
  ui::setAnimationDidStop([weak](const std::string& stopped, bool, const ui::AnimationContext& context) {
    if (auto screen = weak.lock())
      screen->setPageDidStop3(stopped, std::any_cast<std::shared_ptr<ShakePageView>>(context));
  });
  view->setTransform(gfx::AffineTransform::identity());
  ui::commitAnimations();
  if (animationLevel_ == 0) showButtonWithAnimation(name == "change");
}

void ShakingView::setPageDidStop3(const std::string& name, const std::shared_ptr<ShakePageView>& view) {
  shaking_ = false;
  if (name == "change") {
    if (pageView_ && pageView_ != view) pageView_->removeFromSuperview();
    pageView_ = view;
    if (incomingView_ == view) incomingView_.reset();
  }
}

// ---- Buttons ----

void ShakingView::showButtonWithAnimation(bool moving) {
  std::vector<ButtonPtr> small = {frameButton_, patternButton_};
  if (orderButton_) small.push_back(orderButton_);
  if (!moving) prepareOverlayEntrance(exits_, actButton_);
  bounceExitButtons(exits_, moving, places_);
  bounceIconButton(actButton_, moving, places_);
  for (const ButtonPtr& button : small) {
    if (moving) {
      bounceOverlayButton(
          button, "iconMove", ui::AnimationCurve::EaseOut, 0.15, 0.45,
          [&] { button->setTransform(scale(1.1)); }, places_);
    } else {
      bounceOverlayButton(
          button, "iconShow", ui::AnimationCurve::EaseOut, 0.15, 0.45,
          [&] {
            moveViewTop(*button, places_.rectIcon.minY() + 4);
            button->setAlpha(1);
          },
          places_);
    }
  }
}

void ShakingView::actionClicked() {
  core::NotificationCenter::defaultCenter().post(kShakeNotification);
}

void ShakingView::showVariation(const std::function<void(Page&)>& vary, SoundEffect sound) {
  if (busy()) return;
  const auto shown = shownPage();
  if (!shown) return;  // nothing was dealt: there is nothing to vary
  auto copy = Page::pageWithPage(*shown);
  vary(*copy);
  setPageAnimationLevel(copy, 1);
  tapping_ = false;
  playSoundEffect(sound);
}

void ShakingView::layoutClicked() {
  auto d = delegate();
  showVariation(
      [&](Page& page) {
        if (d) d->requestShufflePhoto(page);
      },
      SoundEffect::PhotoRandom);
}

void ShakingView::borderClicked() {
  showVariation([](Page& page) { page.randomWithOption(Page::kRandomPinking); }, SoundEffect::PinkingRandom);
}

void ShakingView::patternClicked() {
  showVariation([](Page& page) { page.randomWithOption(Page::kRandomPattern); }, SoundEffect::PinkingRandom);
}

void ShakingView::buttonClicked(int tag) {
  // One report per screen: taps during the fade are not reported again.
  if (leaving_) return;
  leaving_ = true;
  std::weak_ptr<ShakingView> weak = self();
  fadeOutOverlay(self(), tag, [weak](int pressed) {
    if (auto view = weak.lock()) view->hideDidStop(pressed);
  });
}

void ShakingView::hideDidStop(int tag) {
  if (auto d = delegate()) d->shakingViewEndWithSelectionPage(*this, tag, shownPage());
}

// ---- Taps on the page ----

void ShakingView::touchesBegan(const ui::TouchSet& touches, const ui::Event&) {
  if (shaking_ && tapping_) return;
  if (touches.empty()) return;
  const auto& touch = touches.front();
  if (!rectView_.contains(touch->locationInView(this))) return;
  std::weak_ptr<ShakingView> weak = self();
  auto& loop = core::RunLoop::main();
  if (touch->tapCount() == 2) {
    loop.cancelDelayedCalls(&tapping_);
    loop.performAfterDelay(
        kTapDelay,
        [weak] {
          if (auto view = weak.lock()) view->doubleTab();
        },
        this);
  } else if (touch->tapCount() == 1) {
    loop.performAfterDelay(
        kTapDelay,
        [weak] {
          if (auto view = weak.lock()) view->singleTab();
        },
        &tapping_);
  }
  tapping_ = true;
}

}  // namespace quilt
