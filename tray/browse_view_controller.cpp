#include "tray/browse_view_controller.h"

#include <cmath>

#include "foundation/app_values.h"
#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "foundation/ui/app_windows.h"
#include "foundation/ui/control_factories.h"
#include "model/template/template_catalogue.h"
#include "platform/core/run_loop.h"
#include "platform/ui/animations.h"
#include "tray/sources/picking_limits.h"
#include "tray/tray_images.h"

namespace quilt {

namespace {

constexpr double kIntroDelay = 0.1;

}  // namespace

BrowseViewController::BrowseViewController() : pasteboard_(media::Pasteboard::general()) {}

BrowseViewController::~BrowseViewController() {
  core::RunLoop::main().cancelDelayedCalls(this);
}

std::shared_ptr<BrowseViewController> BrowseViewController::self() {
  return std::static_pointer_cast<BrowseViewController>(shared_from_this());
}

void BrowseViewController::initBrowseViewWithFrame(const gfx::Rect& frame) {
  scrollView_ = std::make_shared<ui::ScrollView>(frame);
  scrollView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self()));
  scrollView_->setBackgroundColor(gfx::Color::clear());
  scrollView_->setAlwaysBounceVertical(true);
  view()->addSubview(scrollView_);

  browseView_ = BrowseView::initWithFrame({0, 0, frame.width(), frame.height()}, trayContents_);
  browseView_->setDelegate(std::static_pointer_cast<BrowseViewDelegate>(self()));
  scrollView_->addSubview(browseView_);

  indicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  const gfx::Size wheel = indicator_->bounds().size, area = view()->bounds().size;
  indicator_->setFrame(
      {(area.width - wheel.width) * 0.5, (area.height - wheel.height) * 0.5, wheel.width, wheel.height});
  lastRandomIndex_ = -1;
  allowShaking_ = true;
}

PhotoType BrowseViewController::photoType() const {
  auto d = delegate();
  return d ? d->requestPhotoType() : PhotoType::Multi;
}

int BrowseViewController::photoCount() const {
  return browseView_ ? trayContents_->getPhotoCount() : 0;
}

std::shared_ptr<ui::View> BrowseViewController::overlayHost() const {
  auto parent = parentController();
  return parent ? parent->view() : nullptr;
}

void BrowseViewController::alert(int tag, const std::string& messageKey) {
  showAlert(tag, "", localizedText(messageKey), std::static_pointer_cast<ui::AlertViewDelegate>(self()),
            std::nullopt);
}

// ---- Shake and leaving the stage ----

bool BrowseViewController::checkPhotosForPages() {
  auto d = delegate();
  if (d && d->isPhotoType(PhotoType::PIP) && photoCount() < 2) {
    alert(kNeedMorePIPAlertTag, "NEED_MORE_PIP");
    return false;
  }
  if (photoCount() == 0) {
    alert(kNoPhotoAlertTag, "NO_PHOTO");
    return false;
  }
  if (templateCount() > 0) return true;
  alert(kNoLayoutAlertTag, "NO_LAYOUT");
  return false;
}

void BrowseViewController::doShake() {
  if (!allowShaking_ || bgView_ || layoutView_ || !browseView_) return;
  if (!checkPhotosForPages()) return;
  playSoundEffect(SoundEffect::Shake);
  if (shakingView_) {
    shakingView_->reshake();
    return;
  }
  auto host = overlayHost();
  if (!host) return;
  shakingView_ = ShakingView::initWithFramePhotoCount(host->bounds(), photoCount());
  shakingView_->setDelegate(std::static_pointer_cast<ShakingViewDelegate>(self()));
  host->addSubview(shakingView_);
  shakingView_->showWithAnimation();
}

void BrowseViewController::doLayout(bool share) {
  if (!browseView_ || !checkPhotosForPages()) return;
  auto d = delegate();
  const bool direct =
      !(d && d->isPhotoType(PhotoType::VozoraRadad)) &&
      (photoCount() == 1 || (d && (d->isPhotoType(PhotoType::Single) || d->isPhotoType(PhotoType::Instant) ||
                                   d->isPhotoType(PhotoType::Grid))));
  if (direct) {
    auto page = requestPageBySequence(0);
    if (!page || !d) return;
    if (share)
      d->browseViewControllerGotoShareWithPage(page);
    else
      d->browseViewControllerGotoEditWithPage(page);
    return;
  }
  showConfirmAlert(kGotoEditAlertTag, "", localizedText("GOTO_EDIT"),
                   std::static_pointer_cast<ui::AlertViewDelegate>(self()), std::nullopt, std::nullopt);
}

void BrowseViewController::openLayoutPicker() {
  auto host = overlayHost();
  if (!host || layoutView_) return;
  layoutView_ = LayoutView::initWithFrame(host->bounds());
  layoutView_->setDelegate(std::static_pointer_cast<LayoutViewDelegate>(self()));
  host->addSubview(layoutView_);
  layoutView_->showWithAnimation();
}

void BrowseViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (alert.tag() == kGotoEditAlertTag && buttonIndex == 1) openLayoutPicker();
  if (isPickerLimitAlertTag(alert.tag())) alertingForPicker_ = false;
}

namespace {

// Hands the chosen page to the editor; a cancel (or no page at all) hands nothing.
void reportSelection(const std::shared_ptr<BrowseViewControllerDelegate>& d, int selection,
                     const std::shared_ptr<Page>& page) {
  if (!d || !page) return;
  if (selection == kSelectionShare)
    d->browseViewControllerGotoShareWithPage(page);
  else if (selection == kSelectionEdit)
    d->browseViewControllerGotoEditWithPage(page);
}

}  // namespace

void BrowseViewController::shakingViewEndWithSelectionPage(ShakingView& view, int selection,
                                                           std::shared_ptr<Page> page) {
  view.removeFromSuperview();
  if (shakingView_.get() == &view) shakingView_.reset();
  reportSelection(delegate(), selection, page);
}

void BrowseViewController::layoutViewEndWithSelectionPage(LayoutView& view, int selection,
                                                          std::shared_ptr<Page> page) {
  view.removeFromSuperview();
  if (layoutView_.get() == &view) layoutView_.reset();
  reportSelection(delegate(), selection, page);
}

// ---- The tray's reports ----

void BrowseViewController::contentSizeChangedScrollToBottom(gfx::Size size, bool scrollToBottom) {
  if (!scrollView_) return;
  const double current = scrollView_->contentSize().height;
  const double visible = scrollView_->bounds().height();
  const double offset = scrollView_->contentOffset().y;
  const int bottom = static_cast<int>(size.height - visible);
  if (size.height < current) {
    if (bottom < 1 || !(bottom < offset)) {
      scrollView_->setContentSize(size);
      return;
    }
    // Scrolled past the new end: scroll up first; the content shrinks once the scroll has arrived.
    offsetScroll_ = true;
    targetYOffset_ = bottom;
    targetSize_ = size;
    scrollView_->setScrollEnabled(false);
    scrollView_->setContentOffset({0, static_cast<double>(bottom)}, true);
    return;
  }
  scrollView_->setContentSize(size);
  if (scrollToBottom && size.height > current && bottom >= 1)
    scrollView_->setContentOffset({0, static_cast<double>(bottom)}, true);
}

void BrowseViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  if (!offsetScroll_ || std::fabs(scrollView.contentOffset().y - targetYOffset_) > 0.5) return;
  offsetScroll_ = false;
  scrollView.setScrollEnabled(true);
  scrollView.setContentSize(targetSize_);
}

void BrowseViewController::contentDeleted() {
  if (auto d = delegate()) d->browseViewControllerDidPhotoCountChanged(photoCount());
}

void BrowseViewController::pickingThreadFinished() {
  if (browseView_ && trayContents_->hasPhoto()) {
    showShakeTipWithDelay(0.5);
    if (auto d = delegate()) d->browseViewControllerDidPhotoCountChanged(photoCount());
  }
  if (indicator_) {
    indicator_->stopAnimating();
    indicator_->removeFromSuperview();
  }
  setAppInteraction(true);
  allowShaking_ = true;
}

void BrowseViewController::showShakeTipWithDelay(double delay) {
  auto tip = imageViewNamed(kGuideShakeImage);
  const gfx::Size size = tip->bounds().size, area = view()->bounds().size;
  tip->setFrame({std::floor((area.width - size.width) / 2), std::floor((area.height - size.height) / 2),
                 size.width, size.height});
  tip->setAlpha(0);
  view()->addSubview(tip);
  ui::animate(
      0.2, delay, ui::AnimationOptionCurveEaseOut, [tip] { tip->setAlpha(1); },
      [tip](bool) {
        ui::animate(
            0.18, 1.2, ui::AnimationOptionCurveEaseIn, [tip] { tip->setAlpha(0); },
            [tip](bool) { tip->removeFromSuperview(); });
      });
}

// ---- Intro ----

void BrowseViewController::animateIntro() {
  setAppInteraction(false);
  std::weak_ptr<BrowseViewController> weak = self();
  core::RunLoop::main().performAfterDelay(
      kIntroDelay,
      [weak] {
        if (auto controller = weak.lock()) controller->introAction();
      },
      this);
}

void BrowseViewController::introAction() {
  setAppInteraction(true);
  doSelectPhoto();
}

}  // namespace quilt
