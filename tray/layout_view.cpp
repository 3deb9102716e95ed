/*
 * Builds and runs the layout picker. initWithFrame builds the view hidden (alpha 0).
 * showWithAnimation fades it in, then shows a busy wheel; on the next run-loop turn,
 * makePageWithAnimation asks the delegate for pages by sequence until it answers null and slides
 * the strip in from the right. Scrolling keeps the dots in step, except while
 * pageControlIsChangingPage_ marks a scroll that the code started. An exit button fades the
 * overlay and reports the shown page once.
 */
#include "tray/layout_view.h"

#include <cmath>

#include "foundation/app_values.h"
#include "foundation/device_checks.h"
#include "foundation/ui/image_helpers.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/ui/animations.h"

namespace quilt {

namespace {

constexpr double kFadeSeconds = 0.4;
constexpr double kPageWidth = 300, kPageHeight = 340;
constexpr double kPageMargin = 10;
// The catalogue never offers this many layouts; a delegate that never answers null stops here.
constexpr int kMostPages = 1000;

}  // namespace

LayoutView::LayoutView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<LayoutView> LayoutView::initWithFrame(const gfx::Rect& frame) {
  auto view = std::make_shared<LayoutView>(frame);
  view->build();
  return view;
}

void LayoutView::build() {
  const double width = bounds().width(), height = bounds().height();
  setBackgroundColor(gfx::Color::white(0.9));
  setAlpha(0);

  // Centres the 300-by-340 page window and lifts it 20 points: on a 320-by-480 view this gives x
  // 10 and y 50.
  const int x = (static_cast<int>(width) - static_cast<int>(kPageWidth)) / 2;
  const int y = (static_cast<int>(height) - static_cast<int>(kPageHeight)) / 2 - 20;
  rectView_ = gfx::Rect(x, y, kPageWidth, kPageHeight);
  scrollView_ = std::make_shared<ui::ScrollView>(rectView_);
  scrollView_->setClipsToBounds(true);
  scrollView_->setScrollEnabled(true);
  scrollView_->setPagingEnabled(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self()));
  addSubview(scrollView_);

  actButton_ = makeIconButton(kNextLayoutTag, width - 35, "modeSlide.png");
  // The height and the next button's resting frame are kept, so the bounce animations can move the
  // buttons back to this place later.
  places_ = {height, actButton_->frame(), actButton_};
  setButtonAction(*actButton_, this, [this](ui::Control&, const ui::Event*) { actionClicked(); });
  addSubview(actButton_);

  pageControl_ = std::make_shared<UTPageControl>(gfx::Rect(0, isTallPhone() ? 420 : 375, width, 35));
  pageControl_->setAlpha(0);
  pageControl_->setHidesForSinglePage(false);
  pageControl_->setCurrentPage(0);
  const gfx::Color dot = gfx::Color::fromRGB255(166, 180, 198);
  pageControl_->setImageToNormalCurrent(
      ellipseImage(6, 6, isRetinaDisplay(), gfx::Color{dot.r, dot.g, dot.b, 128.0 / 255}),
      ellipseImage(6, 6, isRetinaDisplay(), dot));
  pageControl_->addAction(
      ui::ControlEventValueChanged, [this](ui::Control&, const ui::Event*) { changePage(); }, this);
  addSubview(pageControl_);

  exits_ = makeExitButtons(height, kOverlayTitleGrey);
  for (const auto& exit : exits_) {
    setButtonAction(*exit, this,
                    [this](ui::Control& sender, const ui::Event*) { buttonClicked(sender.tag()); });
    addSubview(exit);
  }

  indicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  const gfx::Size wheel = indicator_->bounds().size;
  indicator_->setFrame({(width - wheel.width) / 2, (height - wheel.height) / 2, wheel.width, wheel.height});
}

LayoutView::~LayoutView() {
  // Drops the makePageWithAnimation call that showWithAnimation queued with this view as its
  // owner, so it does not stay pending after the view is gone.
  core::RunLoop::main().cancelDelayedCalls(this);
}

std::shared_ptr<LayoutView> LayoutView::self() {
  return std::static_pointer_cast<LayoutView>(sharedView());
}

// ---- Opening ----

void LayoutView::showWithAnimation() {
  // The callbacks hold only a weak pointer, so a view released during the fade simply skips them.
  std::weak_ptr<LayoutView> weak = self();
  ui::beginAnimations("show");
  ui::setAnimationCurve(ui::AnimationCurve::EaseOut);
  ui::setAnimationDuration(kFadeSeconds);
  ui::setAnimationDidStop([weak](const std::string&, bool, const ui::AnimationContext&) {
    auto view = weak.lock();
    if (!view) return;
    view->addSubview(view->indicator_);
    view->indicator_->startAnimating();
    // On the next turn of the loop, so that the wheel shows while the pages are made.
    core::RunLoop::main().performAfterDelay(
        0,
        [weak] {
          if (auto later = weak.lock()) later->makePageWithAnimation();
        },
        view.get());
  });
  setAlpha(1);
  ui::commitAnimations();
}

void LayoutView::makePages() {
  for (const auto& view : pageViews_) view->removeFromSuperview();
  pageViews_.clear();
  auto d = delegate();
  // kMostPages caps the loop, and a missing delegate gives no pages at all.
  for (int i = 0; d && i < kMostPages; ++i) {
    auto page = d->requestPageBySequence(i);
    if (!page) break;
    // Page i starts at the margin plus i window widths and is 20 points narrower than the window:
    // with width 300, page 1 spans x 310 to 590.
    auto view = std::make_shared<LayoutPageView>(gfx::Rect(
        kPageMargin + i * rectView_.width(), 0, rectView_.width() - 2 * kPageMargin, rectView_.height()));
    view->setPage(std::move(page));
    scrollView_->addSubview(view);
    pageViews_.push_back(view);
  }
  pageControl_->setNumberOfPages(pageCount());
  pageControl_->setCurrentPage(0);
  // The content ends one margin past the last slot: three pages give 10 + 900 = 910.
  const double contentWidth = pageViews_.empty() ? 0 : kPageMargin + rectView_.width() * pageCount();
  scrollView_->setContentSize({contentWidth, rectView_.height()});
}

void LayoutView::makePageWithAnimation() {
  makePages();
  indicator_->stopAnimating();
  indicator_->removeFromSuperview();
  // The strip is set up, with no animation, so its left edge sits at the view's right edge and it
  // is invisible; the animation below then slides it into the window.
  ui::performWithoutAnimation([&] {
    scrollView_->setFrame(rectView_.offsetBy(bounds().maxX() - rectView_.minX(), 0));
    scrollView_->setAlpha(0);
    pageControl_->setAlpha(0);
  });
  std::weak_ptr<LayoutView> weak = self();
  ui::beginAnimations("makePage");
  ui::setAnimationCurve(ui::AnimationCurve::EaseOut);
  ui::setAnimationDuration(kFadeSeconds);
  // The exit and next buttons come in only after the strip has arrived.
  ui::setAnimationDidStop([weak](const std::string&, bool, const ui::AnimationContext&) {
    if (auto view = weak.lock()) view->showButtonWithAnimation(false);
  });
  scrollView_->setFrame(rectView_);
  scrollView_->setAlpha(1);
  pageControl_->setAlpha(1);
  ui::commitAnimations();
}

// ---- Paging ----

void LayoutView::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // While a scroll started by the dots or the next button runs, its in-between offsets must not
  // move the dots or play sounds.
  if (pageControlIsChangingPage_) return;
  const double width = scrollView.bounds().width();
  if (width <= 0) return;
  // Rounds to the nearest page: with width 300, an offset of 149 gives floor(-0.003) + 1 = 0, and
  // 151 gives floor(0.003) + 1 = 1.
  const int page = static_cast<int>(std::floor((scrollView.contentOffset().x - width / 2) / width)) + 1;
  if (page != pageControl_->currentPage()) playSoundEffect(SoundEffect::Page);
  pageControl_->setCurrentPage(page);
  pageControl_->updateDots();
}

// After a swipe settles, the flag is cleared and the buttons bounce again.
void LayoutView::scrollViewDidEndDecelerating(ui::ScrollView&) {
  pageControlIsChangingPage_ = false;
  showButtonWithAnimation(true);
}

void LayoutView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) {
  // A scroll made by the dots or the next-layout button has arrived: dragging updates the dots again.
  pageControlIsChangingPage_ = false;
}

void LayoutView::changeToPage(int page) {
  const gfx::Size size = scrollView_->bounds().size;
  scrollView_->scrollRectToVisible({size.width * page, 0, size.width, size.height}, true);
  playSoundEffect(SoundEffect::Page);
  pageControlIsChangingPage_ = true;
}

void LayoutView::changePage() {
  changeToPage(pageControl_->currentPage());
  pageControl_->updateDots();
}

void LayoutView::actionClicked() {
  // Without a page there is nothing to turn to.
  if (pageCount() == 0) return;
  // Wraps round: on the last of 4 pages, (3 + 1) % 4 = 0 goes back to the first.
  pageControl_->setCurrentPage((pageControl_->currentPage() + 1) % pageCount());
  pageControl_->updateDots();
  changeToPage(pageControl_->currentPage());
  showButtonWithAnimation(true);
}

void LayoutView::showButtonWithAnimation(bool moving) {
  // The first entrance (moving false) sets the buttons up before they bounce; later calls only
  // bounce them.
  if (!moving) prepareOverlayEntrance(exits_, actButton_);
  bounceExitButtons(exits_, moving, places_);
  bounceIconButton(actButton_, moving, places_);
}

// ---- Leaving ----

void LayoutView::buttonClicked(int tag) {
  // One report per picker: taps during the fade are not reported again.
  if (leaving_) return;
  leaving_ = true;
  std::weak_ptr<LayoutView> weak = self();
  // The report waits for the fade's completion callback, which hands back the pressed tag.
  fadeOutOverlay(self(), tag, [weak](int pressed) {
    if (auto view = weak.lock()) view->hideDidStop(pressed);
  });
}

std::shared_ptr<Page> LayoutView::pageShown() const {
  const int current = pageControl_->currentPage();
  // Null when there are no pages or the dots point outside the strip, as the delegate contract
  // allows.
  if (current < 0 || current >= pageCount()) return nullptr;
  return pageViews_[static_cast<size_t>(current)]->page();
}

void LayoutView::hideDidStop(int tag) {
  if (auto d = delegate()) d->layoutViewEndWithSelectionPage(*this, tag, pageShown());
}

}  // namespace quilt
