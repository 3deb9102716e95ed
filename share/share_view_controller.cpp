// The share screen's layout, its animations, the button taps and the service views.
#include "share/share_view_controller.h"

#include <algorithm>
#include <cmath>

#include "foundation/app_texts.h"
#include "foundation/app_values.h"
#include "foundation/device_checks.h"
#include "foundation/file_utilities.h"
#include "foundation/localized_text.h"
#include "foundation/random_choice.h"
#include "foundation/ui/art_caption.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/ut_direction_indicator.h"
#include "platform/core/run_loop.h"
#include "platform/ui/animations.h"
#include "platform/ui/screen.h"

namespace quilt {

namespace {

// Six tiles at a 76-point pitch span 5 × 76 + 72 = 452 points, the strip's content width.
constexpr double kDeviceButtonWidth = 72, kDeviceButtonHeight = 84, kDeviceButtonPitch = 76;
constexpr double kServiceButtonWidth = 147, kServiceButtonHeight = 35;
// Two columns of 147-point buttons at x 9 and 163; at the full pitch, rows 41 apart leave a
// 6-point gap.
constexpr double kServiceGridTop = 6, kServiceRowPitch = 41;
constexpr double kSlideSeconds = 0.3;

// The device tiles' names, lettered under their pictograms (the art leaves the room).
constexpr std::array<const char*, kDeviceTargetCount> kDeviceTitleKeys = {
    "SHARE_TILE_MAIL", "SHARE_TILE_ALBUM", "SHARE_TILE_GALLERY",
    "SHARE_TILE_WIFI", "SHARE_TILE_PRINT", "SHARE_TILE_PREVIEW"};
const ArtCaptionStyle kDeviceTitleStyle{"Verdana-Bold", 11, gfx::Color::fromRGB255(43, 43, 43),
                                        gfx::TextAlignment::Center, 8};
constexpr double kDeviceTitleBaseline = 72, kDeviceTitleInset = 3;
// The hand-over to other applications names itself beside its badge; the services' names are their marks
// and stay in the art.
const ArtCaptionStyle kOtherAppsTitleStyle{"Verdana-Bold", 12.5, gfx::Color::fromRGB255(43, 43, 43),
                                           gfx::TextAlignment::Left, 9};
constexpr double kOtherAppsTitleLeft = 37, kOtherAppsTitleBaseline = 21.5, kOtherAppsTitleRight = 6;

// How far apart the service grid's rows stand: as far as the screen's layout has them, or closer where
// its `rows` rows would not all fit in `room` points (a bar of the editor lies over the screen's bottom).
double serviceRowPitch(int rows, double room) {
  // A single row needs no pitch.
  if (rows < 2) return kServiceRowPitch;
  // For example, 8 rows in 300 points give floor((300 − 6 − 35) / 7) = 37. 400 points give 51,
  // clamped to 41. The floor of 35 keeps buttons from overlapping even when they can't all fit.
  const double fitting = std::floor((room - kServiceGridTop - kServiceButtonHeight) / (rows - 1));
  return std::clamp(fitting, kServiceButtonHeight, kServiceRowPitch);
}

double screenHeight() {
  return ui::Screen::main().bounds().height();
}

}  // namespace

std::shared_ptr<ShareViewController> ShareViewController::create() {
  return std::make_shared<ShareViewController>();
}

ShareViewController::~ShareViewController() {
  // Drops the calls performLater queued with this as their target, so none runs on a destroyed
  // controller.
  core::RunLoop::main().cancelDelayedCalls(this);
}

std::shared_ptr<ShareViewController> ShareViewController::self() {
  return std::static_pointer_cast<ShareViewController>(shared_from_this());
}

std::string ShareViewController::instagramFilePath() {
  return documentPath("ig.igo");
}

std::string ShareViewController::otherAppsFilePath() {
  return documentPath("qm.jpg");
}

// ---- Layout ----

std::shared_ptr<ui::Button> ShareViewController::makeButton(int code, const gfx::Rect& frame) {
  auto button = ui::Button::create(ui::ButtonType::Custom, frame);
  // buttonClicked subtracts the 1 again to recover the code.
  button->setTag(code + 1);
  setButtonBackgroundImageNamed(*button, kShareImageNames[code]);
  // A weak capture, so the button's action doesn't keep the controller alive.
  std::weak_ptr<ShareViewController> weak = self();
  setButtonAction(*button, this, [weak](ui::Control& sender, const ui::Event*) {
    if (auto controller = weak.lock()) controller->buttonClicked(sender.tag());
  });
  // Indexed by code; codes never laid out keep a null entry, which buttonForCode returns.
  buttons_[code] = button;
  return button;
}

void ShareViewController::initViewWithFrame(const gfx::Rect& frame) {
  const double h = screenHeight();
  // Tall phones move the strip down by 40 points and the grid and page dots by 48.
  const double t40 = isTallPhone() ? 40 : 0, t48 = isTallPhone() ? 48 : 0;
  auto root = view();
  root->setFrame(frame);
  bgView_ = std::make_shared<ui::View>(gfx::Rect(0, 0, frame.width(), frame.height()));
  bgView_->setBackgroundColor(gfx::Color::black(0.8));
  root->insertSubview(bgView_, 0);
  // Service views start one screen-height below the top, just off screen, and slide up by h.
  viewFrame_ = {0, h, kScreenWidth, h};

  // At 300 points wide, the strip shows about four of its six tiles and scrolls for the rest.
  scrollView_ = std::make_shared<ui::ScrollView>(gfx::Rect(10, 13 + t40, 300, kDeviceButtonHeight));
  scrollView_->setContentSize({452, kDeviceButtonHeight});
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  root->addSubview(scrollView_);
  using Direction = UTDirectionIndicator::Direction;
  for (const auto& [x, direction] : {std::pair{2.0, Direction::Left}, std::pair{312.0, Direction::Right}}) {
    auto arrow = std::make_shared<UTDirectionIndicator>(gfx::Rect(x, 50 + t40, 6, 11), direction);
    arrow->setAlpha(0.4);
    root->addSubview(arrow);
  }

  // Paging scroll view; the controller is its delegate so the page dots follow the offset.
  scrollView2_ = std::make_shared<ui::ScrollView>(gfx::Rect(0, 97 + t48, kScreenWidth, h - 97));
  scrollView2_->setPagingEnabled(true);
  scrollView2_->setShowsHorizontalScrollIndicator(false);
  scrollView2_->setShowsVerticalScrollIndicator(false);
  scrollView2_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self()));
  root->addSubview(scrollView2_);
  pageControl_ = std::make_shared<ui::PageControl>(gfx::Rect(0, 428 + t48, kScreenWidth, 7));
  pageControl_->setAlpha(0.3);
  pageControl_->setEnabled(false);
  pageControl_->setHidesForSinglePage(true);
  pageControl_->setNumberOfPages(1);
  root->addSubview(pageControl_);

  // Both layouts need the scroll views made above, and layoutServiceGrid reads scrollView2_'s
  // frame.
  layoutDeviceStrip();
  layoutServiceGrid();
}

void ShareViewController::layoutDeviceStrip() {
  for (int code = 0; code < kDeviceTargetCount; ++code) {
    auto button = makeButton(code, {kDeviceButtonPitch * code, 0, kDeviceButtonWidth, kDeviceButtonHeight});
    button->addSubview(makeArtCaption(localizedText(kDeviceTitleKeys[static_cast<size_t>(code)]),
                                      kDeviceTitleStyle, kDeviceTitleInset, kDeviceTitleBaseline,
                                      kDeviceButtonWidth - 2 * kDeviceTitleInset));
    scrollView_->addSubview(button);
  }
}

void ShareViewController::layoutServiceGrid() {
  // There are no system composers here, so the last-but-one slot is the empty one.
  const auto order = shareSlotOrder(preferredLanguageGroup(), kShareBlank);
  serviceSlots_.clear();
  for (const int code : order) {
    // A service whose view is not built yet has no button; the grid closes up.
    if (shareServiceClassName(code) && !(services_ && services_->has(code))) continue;
    serviceSlots_.push_back(code);
  }
  const int slots = static_cast<int>(serviceSlots_.size());
  // The room between the grid's top and the bar over the bottom of the screen, if any.
  const double room = view()->bounds().height() - coveredBottom_ - scrollView2_->frame().origin.y;
  // Two slots per row, rounded up: 15 slots make 8 rows.
  const double pitch = serviceRowPitch((slots + 1) / 2, room);
  for (int i = 0; i < slots; ++i) {
    const int code = serviceSlots_[static_cast<size_t>(i)];
    // Even slots go to x 9 and odd ones to 163; for example, i = 3 gives x 163 and y 6 + pitch.
    const double x = 9 + 154.0 * (i % 2) + kScreenWidth * (i / 16);
    const double y = kServiceGridTop + pitch * (i / 2);
    auto button = makeButton(code, {x, y, kServiceButtonWidth, kServiceButtonHeight});
    // Only the hand-over to other applications gets a lettered title.
    if (code == kShareOtherApps)
      button->addSubview(makeArtCaption(localizedText("SHARE_OPEN_IN"), kOtherAppsTitleStyle,
                                        kOtherAppsTitleLeft, kOtherAppsTitleBaseline,
                                        kServiceButtonWidth - kOtherAppsTitleLeft - kOtherAppsTitleRight));
    scrollView2_->addSubview(button);
  }
}

std::shared_ptr<ui::Button> ShareViewController::buttonForCode(int code) const {
  // Codes outside 0 to 24 get null rather than reading past the array.
  if (code < 0 || code >= kShareCodeCount) return nullptr;
  return buttons_[static_cast<size_t>(code)];
}

void ShareViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  const double width = scrollView.frame().width();
  // The page flips at the halfway point: an offset of 0 gives floor(−0.5) + 1 = 0, and 0.6 × width
  // gives floor(0.1) + 1 = 1.
  pageControl_->setCurrentPage(
      static_cast<int>(std::floor((scrollView.contentOffset().x - width / 2) / width)) + 1);
}

// ---- Showing and hiding ----

void ShareViewController::showButtonsWithDelay(bool show, double delay, ui::AnimationDidStop stop) {
  // The background fades in over 0.4 s after the delay, or out over 0.5 s after the delay plus 0.1
  // s; only hiding hands the stop to this animation.
  bgView_->setAlpha(show ? 0 : 1);
  ui::beginAnimations("background");
  ui::setAnimationCurve(ui::AnimationCurve::Linear);
  ui::setAnimationDuration(show ? 0.4 : 0.5);
  ui::setAnimationDelay(show ? delay : delay + 0.1);
  if (!show && stop) ui::setAnimationDidStop(stop);
  bgView_->setAlpha(show ? 1 : 0);
  ui::commitAnimations();

  std::array<int, kShareCodeCount> order{};
  // pickDistinctRandoms draws the buttons' order from codes 0 to 24.
  pickDistinctRandoms(0, kShareCodeCount - 1, order);
  // The first code of the order starts last; the stop goes to the first one that has a button, since a
  // code without one animates nothing and would never report.
  ui::AnimationDidStop showStop = show ? std::move(stop) : nullptr;
  for (int i = 0; i < kShareCodeCount; ++i) {
    const int code = order[static_cast<size_t>(i)];
    // Showing, i = 0 waits delay + 0.725 s and i = 24 waits delay + 0.125 s; hiding starts every
    // button at the same delay.
    const double buttonDelay = show ? delay + 0.1 + (kShareCodeCount - i) * 0.025 : delay;
    if (showStop && buttonForCode(code)) {
      showButtonIndexDelay(show, code, buttonDelay, std::move(showStop));
      showStop = nullptr;
    } else {
      showButtonIndexDelay(show, code, buttonDelay, nullptr);
    }
  }
}

void ShareViewController::showButtonIndexDelay(bool show, int code, double delay, ui::AnimationDidStop stop) {
  auto button = buttonForCode(code);
  // Codes without a button are skipped, reporting nothing.
  if (!button) return;
  // Buttons grow from, or shrink to, a tenth of their height while fading.
  const gfx::AffineTransform flat = gfx::AffineTransform::scaling(1, 0.1);
  button->setTransform(show ? flat : gfx::AffineTransform::identity());
  button->setAlpha(show ? 0 : 1);
  ui::beginAnimations("button");
  ui::setAnimationCurve(ui::AnimationCurve::EaseInOut);
  ui::setAnimationDuration(show ? 0.3 : 0.4);
  ui::setAnimationDelay(delay);
  if (stop) ui::setAnimationDidStop(std::move(stop));
  button->setTransform(show ? gfx::AffineTransform::identity() : flat);
  button->setAlpha(show ? 1 : 0);
  ui::commitAnimations();
}

void ShareViewController::show2ButtonsWithDelay(bool show, double delay, ui::AnimationDidStop stop) {
  auto root = view();
  // The whole screen fades, not the buttons one by one.
  root->setAlpha(show ? 0 : 1);
  ui::beginAnimations("fade");
  ui::setAnimationCurve(show ? ui::AnimationCurve::EaseIn : ui::AnimationCurve::EaseOut);
  ui::setAnimationDuration(0.5);
  ui::setAnimationDelay(delay);
  if (stop) ui::setAnimationDidStop(std::move(stop));
  root->setAlpha(show ? 1 : 0);
  ui::commitAnimations();
}

// ---- Taps ----

void ShareViewController::buttonClicked(int tag) {
  // Set while a service view is up, so taps are ignored until it has slid out.
  if (preventClick_) return;
  // Tags 1 to 6 are the device codes 0 to 5; larger tags are services and hand-overs.
  if (tag > kDeviceTargetCount)
    shareDoSocial(tag - 1);
  else
    shareDoDevice(tag - 1);
}

// ---- Service views ----

void ShareViewController::shareDoSocial(int code) {
  if (code == kShareOtherApps) return shareOtherApps();
  if (code == kShareInstagram) return shareInstagram();
  // The platform has no system composers: every service goes to its own view.
  if (code < kShareTwitter || code > kShareRenRen || !services_) return;
  auto parent = parentView();
  auto d = delegate();
  if (!parent || !d) return;
  // Every service view opens the same store file, each keeping its own table.
  auto shareView = services_->make(code, viewFrame_, documentPath("upload.sqlite"));
  if (!shareView) return;
  shareView->setDelegate(std::static_pointer_cast<ShareViewDelegate>(self()));
  // The image is requested per code, so the delegate can prepare a different one for each service.
  shareView->setPhoto(d->requestShareImage(code));
  shareView->setBoundary(kBoundary);
  parent->addSubview(shareView);
  // Cleared in disappearShareViewDidStop, once the view is gone.
  preventClick_ = true;
  std::weak_ptr<ShareViewController> weak = self();
  std::weak_ptr<ShareView> weakView = shareView;
  // Both captures are weak: if the controller or the view is gone when the slide ends, no keyboard
  // opens.
  showViewStopSelector(true, shareView,
                       [weak, weakView](const std::string&, bool, const ui::AnimationContext&) {
                         auto controller = weak.lock();
                         auto view = weakView.lock();
                         if (controller && view) controller->appearShareViewDidStop(view);
                       });
}

void ShareViewController::showViewStopSelector(bool show, const std::shared_ptr<ui::View>& view,
                                               ui::AnimationDidStop stop) {
  ui::beginAnimations("shareView", view);
  ui::setAnimationDuration(kSlideSeconds);
  ui::setAnimationCurve(ui::AnimationCurve::EaseIn);
  if (stop) ui::setAnimationDidStop(std::move(stop));
  // Showing puts the view at viewFrame_.minY() − height = h − h = 0, on screen; hiding returns it
  // to h, below the screen.
  view->setFrame({viewFrame_.minX(), show ? viewFrame_.minY() - viewFrame_.height() : viewFrame_.minY(),
                  viewFrame_.width(), viewFrame_.height()});
  ui::commitAnimations();
}

void ShareViewController::appearShareViewDidStop(const std::shared_ptr<ShareView>& view) {
  // The keyboard opens only after the slide ends, and only for views that ask for it.
  if (view->needInitialKeyboardOpen()) view->showKeyboard(true);
}

void ShareViewController::disappearShareViewDidStop(const std::shared_ptr<ShareView>& view) {
  // The view is removed before taps are allowed again, so a new service view never stacks on one
  // still leaving.
  view->removeFromSuperview();
  preventClick_ = false;
}

void ShareViewController::shareViewFinished(const std::shared_ptr<ShareView>& view, bool ok) {
  if (ok) playSoundEffect(SoundEffect::Mail);
  view->showKeyboard(false);
  std::weak_ptr<ShareViewController> weak = self();
  // The view keeps itself alive through the animation's context until it has slid out.
  showViewStopSelector(false, view, [weak, view](const std::string&, bool, const ui::AnimationContext&) {
    if (auto controller = weak.lock()) controller->disappearShareViewDidStop(view);
  });
}

// ---- Shared helpers ----

std::shared_ptr<ui::View> ShareViewController::parentView() const {
  auto parent = parentController();
  // Null when there is no parent controller; shareDoSocial then opens nothing.
  return parent ? parent->view() : nullptr;
}

void ShareViewController::setLocked(bool locked) {
  // Locks the whole parent view, not only this screen.
  if (auto parent = parentView()) parent->setUserInteractionEnabled(!locked);
}

void ShareViewController::performLater(std::function<void()> action) {
  std::weak_ptr<ShareViewController> weak = self();
  // The action runs after kDelayedActionSeconds, and only if the controller still exists; passing
  // this lets the destructor cancel it.
  core::RunLoop::main().performAfterDelay(
      kDelayedActionSeconds,
      [weak, action = std::move(action)] {
        if (weak.lock()) action();
      },
      this);
}

void ShareViewController::showGuideMessage(const std::string& key) {
  // Without a presenter, nothing is shown.
  if (guidePresenter_) guidePresenter_(view(), localizedText(key));
}

}  // namespace quilt
