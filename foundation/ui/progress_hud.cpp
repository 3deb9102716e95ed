/*
 * Implements a progress overlay and its round pie indicator. Setters may be called from any
 * thread; they pass their changes to the main run loop through runOnMain, which holds only a weak
 * pointer, so a step for a destroyed overlay is dropped. customView, the fonts and the delegate
 * are guarded by objectsMutex_. layoutSubviews sizes a rounded panel around the indicator and up
 * to two text lines, and draw paints it. A grace timer can delay showing and a minimum show time
 * can hold back hiding; showWhileExecuting runs a task on a detached thread and hides the overlay
 * when the task ends.
 */
#include "foundation/ui/progress_hud.h"

#include <cmath>
#include <stdexcept>

#include "foundation/ui/drawing_helpers.h"
#include "platform/core/thread.h"
#include "platform/ui/animations.h"
#include "platform/ui/controls/activity_indicator_view.h"

namespace quilt {

// --- round progress view ---

std::shared_ptr<MBRoundProgressView> MBRoundProgressView::createWithDefaultSize() {
  return std::make_shared<MBRoundProgressView>(gfx::Rect(0, 0, kDefaultSize, kDefaultSize));
}

void MBRoundProgressView::setProgress(double progress) {
  // NaN and infinities become 0; other values are clamped, so 1.7 gives 1 and -0.2 gives 0.
  progress_ = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0;
  setNeedsDisplay();
}

void MBRoundProgressView::draw(gfx::Context& context, const gfx::Rect&) {
  const gfx::Rect b = bounds();
  // Inset by 2 on every side so the 2-point stroke stays inside the bounds.
  const gfx::Rect ring(b.origin.x + 2, b.origin.y + 2, b.size.width - 4, b.size.height - 4);
  gfx::Path circle;
  circle.addEllipseInRect(ring);
  context.setFillColor(gfx::Color::white(0.1));
  context.setStrokeColor(gfx::Color::white());
  context.setLineWidth(2);
  context.fillPath(circle);
  context.strokePath(circle);

  const gfx::Point center{b.size.width / 2, b.size.height / 2};
  const double radius = (b.size.width - 4) / 2;
  // The pie starts at the top (-π/2). Progress 0.25 ends at 0 radians, a quarter turn on, and
  // progress 1 closes the full circle.
  const double start = -M_PI / 2, end = progress_ * 2 * M_PI - M_PI / 2;
  gfx::Path pie;
  pie.moveTo(center);
  pie.addArc(center, radius, start, end, false);
  pie.close();
  context.setFillColor(gfx::Color::white());
  context.fillPath(pie);
}

// --- overlay ---

namespace {

gfx::FontPtr defaultLabelFont() {
  return gfx::Font::boldSystemFont(22);
}
gfx::FontPtr defaultDetailsFont() {
  return gfx::Font::boldSystemFont(16);
}

}  // namespace

std::shared_ptr<MBProgressHUD> MBProgressHUD::createWithView(const std::shared_ptr<ui::View>& view) {
  // A null view is rejected with std::invalid_argument instead of producing an overlay.
  if (!view) {
    throw std::invalid_argument(
        "MBProgressHUDViewIsNillException: The view used in the MBProgressHUD initializer is nil.");
  }
  return createWithFrame(view->bounds());
}

std::shared_ptr<MBProgressHUD> MBProgressHUD::createWithWindow(const std::shared_ptr<ui::Window>& window) {
  // A window is a view, so it goes through the view path, null check included.
  return createWithView(window);
}

std::shared_ptr<MBProgressHUD> MBProgressHUD::createWithFrame(const gfx::Rect& frame) {
  auto hud = std::make_shared<MBProgressHUD>(frame);
  // Builds the indicator for the starting mode once the overlay exists.
  hud->updateIndicators();
  return hud;
}

MBProgressHUD::MBProgressHUD(const gfx::Rect& frame)
    : ui::View(frame), labelFont_(defaultLabelFont()), detailsLabelFont_(defaultDetailsFont()) {
  setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin | ui::FlexibleTopMargin |
                      ui::FlexibleBottomMargin);
  setBackgroundColor(gfx::Color::clear());
  setContentMode(ui::ContentMode::Redraw);
  // Starts invisible; only showUsingAnimation raises the alpha to 1.
  setAlpha(0);
  label_ = std::make_shared<ui::Label>(bounds());
  detailsLabel_ = std::make_shared<ui::Label>(bounds());
}

// Any pending grace or minimum-show timer is cancelled so it cannot fire after destruction.
MBProgressHUD::~MBProgressHUD() {
  auto& loop = core::RunLoop::main();
  if (graceTimer_) loop.invalidateTimer(graceTimer_);
  if (minShowTimer_) loop.invalidateTimer(minShowTimer_);
}

void MBProgressHUD::runOnMain(std::function<void(MBProgressHUD&)> step) {
  // Weak capture, so a step queued for an overlay destroyed before it runs does nothing.
  std::weak_ptr<MBProgressHUD> weak = self();
  core::RunLoop::main().post([weak, step = std::move(step)] {
    if (auto hud = weak.lock()) step(*hud);
  });
}

void MBProgressHUD::postToMain(void (MBProgressHUD::*step)()) {
  runOnMain([step](MBProgressHUD& hud) { (hud.*step)(); });
}

// --- content ---

void MBProgressHUD::setMode(int mode) {
  // Only a change rebuilds the indicator, but the spinner is always rebuilt.
  if (mode_ != Indeterminate && mode_ == mode) return;
  // mode_ changes on the calling thread; the indicator rebuild runs later on the main thread.
  mode_ = mode;
  runOnMain([](MBProgressHUD& hud) {
    hud.updateIndicators();
    hud.setNeedsLayout();
    hud.setNeedsDisplay();
  });
}

void MBProgressHUD::setProgress(double progress) {
  progress_ = progress;
  // In other modes the value is only stored; updateIndicators passes it to a new round view when
  // the mode becomes Determinate.
  if (mode_ == Determinate) postToMain(&MBProgressHUD::updateProgress);
}

void MBProgressHUD::setLabelText(std::optional<std::string> text) {
  runOnMain([text = std::move(text)](MBProgressHUD& hud) {
    // Comparing first avoids a relayout when the same text, or nullopt again, is set.
    if (hud.labelText_ == text) return;
    hud.labelText_ = text;
    hud.setNeedsLayout();
    hud.setNeedsDisplay();
  });
}

void MBProgressHUD::setDetailsLabelText(std::optional<std::string> text) {
  runOnMain([text = std::move(text)](MBProgressHUD& hud) {
    if (hud.detailsLabelText_ == text) return;
    hud.detailsLabelText_ = text;
    hud.setNeedsLayout();
    hud.setNeedsDisplay();
  });
}

std::shared_ptr<ui::View> MBProgressHUD::customView() const {
  std::lock_guard lock(objectsMutex_);
  return customView_;
}

void MBProgressHUD::setCustomView(std::shared_ptr<ui::View> view) {
  std::lock_guard lock(objectsMutex_);
  customView_ = std::move(view);
}

gfx::FontPtr MBProgressHUD::labelFont() const {
  std::lock_guard lock(objectsMutex_);
  return labelFont_;
}

void MBProgressHUD::setLabelFont(gfx::FontPtr font) {
  std::lock_guard lock(objectsMutex_);
  // Null restores the default font instead of being stored, so layout can always dereference the
  // font.
  labelFont_ = font ? std::move(font) : defaultLabelFont();
}

gfx::FontPtr MBProgressHUD::detailsLabelFont() const {
  std::lock_guard lock(objectsMutex_);
  return detailsLabelFont_;
}

void MBProgressHUD::setDetailsLabelFont(gfx::FontPtr font) {
  std::lock_guard lock(objectsMutex_);
  detailsLabelFont_ = font ? std::move(font) : defaultDetailsFont();
}

std::shared_ptr<MBProgressHUDDelegate> MBProgressHUD::delegate() const {
  std::lock_guard lock(objectsMutex_);
  return delegate_.lock();
}

void MBProgressHUD::setDelegate(const std::shared_ptr<MBProgressHUDDelegate>& delegate) {
  std::lock_guard lock(objectsMutex_);
  delegate_ = delegate;
}

void MBProgressHUD::updateIndicators() {
  if (indicator_) indicator_->removeFromSuperview();
  auto custom = customView();
  // Custom mode without a custom view falls back to the spinner.
  if (mode_ == CustomView && custom) {
    indicator_ = custom;
  } else if (mode_ == Determinate) {
    auto round = MBRoundProgressView::createWithDefaultSize();
    round->setProgress(progress_);
    indicator_ = round;
  } else {
    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
    spinner->startAnimating();
    indicator_ = spinner;
  }
  // The previous indicator was removed above, so only the new one stays attached.
  addSubview(indicator_);
}

void MBProgressHUD::updateProgress() {
  // Only a round view takes progress; any other indicator is just redrawn.
  if (auto round = std::dynamic_pointer_cast<MBRoundProgressView>(indicator_)) round->setProgress(progress_);
  setNeedsDisplay();
}

// --- layout and drawing ---

void MBProgressHUD::layoutSubviews() {
  const gfx::Rect b = bounds();
  const gfx::Size indicatorSize = indicator_ ? indicator_->bounds().size : gfx::Size{};
  const double wi = indicatorSize.width, hi = indicatorSize.height;
  // The panel starts as the indicator plus a margin on each side; text lines widen it and make it
  // taller.
  double width = wi + 2 * kMargin, height = hi + 2 * kMargin;
  // The indicator is centred in the bounds, floored to whole points, and then shifted by the
  // offsets.
  gfx::Rect indicatorFrame(std::floor((b.size.width - wi) / 2) + xOffset_,
                           std::floor((b.size.height - hi) / 2) + yOffset_, wi, hi);

  // A line wider than the bounds less the margins is laid out narrower still, as the panel needs room.
  auto lineSize = [&](const std::string& text, const gfx::Font& font) {
    gfx::Size size = gfx::textSize(text, font);
    if (size.width > b.size.width - 2 * kMargin) size.width = b.size.width - 4 * kMargin;
    return size;
  };
  auto configure = [](ui::Label& label, const std::string& text, const gfx::FontPtr& font) {
    label.setFont(font);
    label.setAdjustsFontSizeToFitWidth(false);
    label.setTextAlignment(gfx::TextAlignment::Center);
    label.setBackgroundColor(gfx::Color::clear());
    label.setTextColor(gfx::Color::white());
    label.setText(text);
  };

  if (labelText_) {
    const gfx::FontPtr font = labelFont();
    const gfx::Size l = lineSize(*labelText_, *font);
    configure(*label_, *labelText_, font);
    if (width < l.width + 2 * kMargin) width = l.width + 2 * kMargin;
    height += l.height + kPadding;
    // The indicator moves up by half the added height so the indicator and label stay centred
    // together; a label 26 high with padding p raises it by floor(13 + p/2).
    indicatorFrame.origin.y -= std::floor(l.height / 2 + kPadding / 2);
    gfx::Rect labelFrame(std::floor((b.size.width - l.width) / 2) + xOffset_,
                         std::floor(indicatorFrame.origin.y + hi + kPadding), l.width, l.height);

    if (detailsLabelText_) {
      const gfx::FontPtr detailsFont = detailsLabelFont();
      const gfx::Size d = lineSize(*detailsLabelText_, *detailsFont);
      configure(*detailsLabel_, *detailsLabelText_, detailsFont);
      if (width < d.width) width = d.width + 2 * kMargin;
      height += d.height + kPadding;
      // The indicator and label both move up by half the detail line's share, keeping the
      // three-part stack centred.
      const double up = std::floor(d.height / 2 + kPadding / 2);
      indicatorFrame.origin.y -= up;
      labelFrame.origin.y -= up;
      detailsLabel_->setFrame(gfx::Rect(std::floor((b.size.width - d.width) / 2) + xOffset_,
                                        labelFrame.origin.y + l.height + kPadding, d.width, d.height));
      addSubview(detailsLabel_);
    } else {
      detailsLabel_->removeFromSuperview();
    }
    label_->setFrame(labelFrame);
    addSubview(label_);
  } else {
    // No message: neither line shows (a text cleared since the last layout goes too).
    label_->removeFromSuperview();
    detailsLabel_->removeFromSuperview();
  }
  if (indicator_) indicator_->setFrame(indicatorFrame);
  // Stored for draw(), which centres the rounded panel on these sizes.
  width_ = width;
  height_ = height;
  setNeedsDisplay();
}

void MBProgressHUD::draw(gfx::Context& context, const gfx::Rect&) {
  // After clearBackground() no panel is painted, though the indicator and labels still show.
  if (useClearBackground_) return;
  const gfx::Rect b = bounds();
  const double w = width_, h = height_;
  const gfx::Rect panel((b.size.width - w) / 2 + xOffset_, (b.size.height - h) / 2 + yOffset_, w, h);
  const double r = kCornerRadius;
  gfx::Path path;
  // Traces a rounded rectangle: one quarter-circle arc of radius kCornerRadius at each corner,
  // with the straight edges joining consecutive arcs.
  path.moveTo({panel.minX() + r, panel.minY()});
  path.addArc({panel.maxX() - r, panel.minY() + r}, r, 3 * M_PI / 2, 0, false);
  path.addArc({panel.maxX() - r, panel.maxY() - r}, r, 0, M_PI / 2, false);
  path.addArc({panel.minX() + r, panel.maxY() - r}, r, M_PI / 2, M_PI, false);
  path.addArc({panel.minX() + r, panel.minY() + r}, r, M_PI, 3 * M_PI / 2, false);
  path.close();
  // opacity_ sets the alpha of the black fill.
  context.setFillColor(gfx::Color::black(opacity_));
  context.fillPath(path);
}

void MBProgressHUD::clearBackground() {
  useClearBackground_ = true;
  setNeedsDisplay();
}

// --- showing and hiding ---

void MBProgressHUD::show(bool animated) {
  // Stored so the deferred paths (grace timer, minimum show time, end of task) reuse the same
  // choice.
  useAnimation_ = animated;
  // On the main thread it runs at once; from another thread it is posted, and dropped if the
  // overlay is gone by then.
  if (core::RunLoop::main().isMainThread()) {
    showOnMain(animated);
  } else {
    runOnMain([animated](MBProgressHUD& hud) { hud.showOnMain(animated); });
  }
}

void MBProgressHUD::hide(bool animated) {
  useAnimation_ = animated;
  if (core::RunLoop::main().isMainThread()) {
    // hide() fades after the kLinger delay, whereas hideWithNoDelay passes 0.
    hideOnMain(animated, kLinger);
  } else {
    runOnMain([animated](MBProgressHUD& hud) { hud.hideOnMain(animated, kLinger); });
  }
}

void MBProgressHUD::hideWithNoDelay(bool animated) {
  useAnimation_ = animated;
  if (core::RunLoop::main().isMainThread()) {
    hideOnMain(animated, 0);
  } else {
    runOnMain([animated](MBProgressHUD& hud) { hud.hideOnMain(animated, 0); });
  }
}

void MBProgressHUD::showOnMain(bool animated) {
  // Counted at every show, so a fade begun earlier sees a different count and does not complete
  // the hide.
  ++showCount_;
  auto& loop = core::RunLoop::main();
  if (graceTime_ > 0) {
    // A repeated show restarts the grace period instead of stacking timers.
    if (graceTimer_) loop.invalidateTimer(graceTimer_);
    std::weak_ptr<MBProgressHUD> weak = self();
    graceTimer_ = loop.scheduleTimer(graceTime_, false, [weak] {
      if (auto hud = weak.lock()) hud->handleGraceTimer();
    });
    return;
  }
  showUsingAnimation(animated);
}

void MBProgressHUD::handleGraceTimer() {
  graceTimer_ = 0;
  // The grace expiry shows the overlay only while a task from showWhileExecuting is still running;
  // otherwise it does nothing.
  if (!taskInProgress_) return;
  setNeedsDisplay();
  showUsingAnimation(useAnimation_);
}

void MBProgressHUD::showUsingAnimation(bool animated) {
  // The start time lets hideOnMain enforce the minimum show time.
  showStarted_ = core::RunLoop::main().now();
  if (animated) {
    ui::beginAnimations();
    ui::setAnimationDuration(kFadeDuration);
    setAlpha(1.0);
    ui::commitAnimations();
  } else {
    setAlpha(1.0);
  }
}

void MBProgressHUD::hideOnMain(bool animated, double delay) {
  auto& loop = core::RunLoop::main();
  // With no recorded start the minimum does not apply and the hide goes ahead.
  if (minShowTime_ > 0 && showStarted_) {
    const double shown = loop.now() - *showStarted_;
    if (shown < minShowTime_) {
      if (minShowTimer_) loop.invalidateTimer(minShowTimer_);
      std::weak_ptr<MBProgressHUD> weak = self();
      // Waits out the remainder: a minimum of 1.0 s with 0.3 s already shown schedules 0.7 s.
      minShowTimer_ = loop.scheduleTimer(minShowTime_ - shown, false, [weak] {
        if (auto hud = weak.lock()) hud->handleMinShowTimer();
      });
      return;
    }
  }
  hideUsingAnimation(animated, delay);
}

void MBProgressHUD::handleMinShowTimer() {
  minShowTimer_ = 0;
  // The deferred hide always uses the kLinger delay, even when it came from hideWithNoDelay.
  hideUsingAnimation(useAnimation_, kLinger);
}

void MBProgressHUD::hideUsingAnimation(bool animated, double delay) {
  if (!animated) {
    setAlpha(0);
    done();
    return;
  }
  // The count at the start of the fade identifies this showing to animationFinished.
  const unsigned showCount = showCount_;
  std::weak_ptr<MBProgressHUD> weak = self();
  ui::beginAnimations();
  ui::setAnimationDelay(delay);
  ui::setAnimationDuration(kFadeDuration);
  ui::setAnimationDidStop([weak, showCount](const std::string&, bool, const ui::AnimationContext&) {
    if (auto hud = weak.lock()) hud->animationFinished(showCount);
  });
  // Fades to 0.02 rather than 0; done() sets 0 once the fade completes.
  setAlpha(0.02);
  ui::commitAnimations();
}

void MBProgressHUD::animationFinished(unsigned showCount) {
  // Shown again while it faded: the new showing stands.
  if (showCount != showCount_) return;
  done();
}

void MBProgressHUD::done() {
  setAlpha(0);
  if (auto listener = delegate()) listener->hudWasHidden();
  // The delegate hears of the hide before removal, and removal happens only when
  // removeFromSuperViewOnHide_ is set.
  if (removeFromSuperViewOnHide_) removeFromSuperview();
}

void MBProgressHUD::showWhileExecuting(std::function<void()> task, bool animated) {
  // Set before show() so a grace timer that expires during the task will display the overlay.
  taskInProgress_ = true;
  std::shared_ptr<MBProgressHUD> hud = self();
  // The worker thread holds a strong pointer, keeping the overlay alive for as long as the task
  // runs.
  core::detachThread("progress task", [hud, task = std::move(task)]() mutable {
    task();
    // What the task holds goes back to the main thread, which releases it there.
    // The worker keeps no reference afterwards, so the overlay is never destroyed off the main thread.
    core::RunLoop::main().post(
        [hud = std::move(hud), finished = std::move(task)]() mutable { hud->cleanUp(std::move(finished)); });
  });
  show(animated);
}

void MBProgressHUD::cleanUp(std::function<void()> finishedTask) {
  taskInProgress_ = false;
  finishedTask = nullptr;  // the target and object are released here, on the main thread
  // hidePrompt_ chooses an immediate fade over the lingering one.
  if (hidePrompt_)
    hideWithNoDelay(useAnimation_);
  else
    hide(useAnimation_);
}

}  // namespace quilt
