#include "shell/logo_view.h"

#include <cmath>

#include "foundation/app_values.h"
#include "foundation/device_checks.h"
#include "foundation/localized_text.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/image_helpers.h"
#include "foundation/ui/rect_arithmetic.h"
#include "foundation/ui/view_animations.h"
#include "platform/graphics/path.h"
#include "platform/ui/animations.h"
#include "platform/ui/controls/button.h"
#include "shell/promoted_apps.h"
#include "shell/store_links.h"

namespace quilt {

namespace {

// The banner grows out of and shrinks into this point, relative to its centre.
constexpr double kBounceX = 0;
constexpr double kBounceY = 105;
constexpr double kIntroDuration = 0.3;
constexpr double kOutroDuration = 0.3;

struct StoreButtonLook {
  gfx::Rect frame;
  const char* background;
};
const StoreButtonLook kCornerButton{{225, 3, 67, 49}, "btAD04.png"};
const StoreButtonLook kBottomButton{{187, 122, 102, 59}, "btAD02.png"};

// Page 0 is the maker's own banner without a button; pages 1 to 5 show the promoted apps in order.
const StoreButtonLook& storeButtonForPage(int page) {
  return (page == 1 || page == 4) ? kBottomButton : kCornerButton;
}

const gfx::Color kDotColor = gfx::Color::fromRGB255(166, 180, 198);

}  // namespace

std::shared_ptr<LogoView> LogoView::create(const gfx::Rect& frame) {
  auto view = std::make_shared<LogoView>(frame);
  view->build();
  view->animateIn();
  return view;
}

LogoView::LogoView(const gfx::Rect& frame) : ui::View(frame) {}

void LogoView::build() {
  setBackgroundColor(gfx::Color{0, 0, 0, 0.3});

  bgView_ = imageViewNamedInFrame("bgBanner.png", {4, isTallPhone() ? 292.0 : 248.0, 312, 210});
  bgView_->setUserInteractionEnabled(true);
  addSubview(bgView_);

  auto container = std::make_shared<ui::View>(gfx::Rect{8, 7, kPageWidth, kPageHeight});
  container->setBackgroundColor(gfx::Color::clear());
  gfx::Path mask;
  mask.addRoundedRect(container->bounds(), 20, 20);
  container->setMaskPath(mask);
  bgView_->addSubview(container);

  scrollView_ = std::make_shared<ui::ScrollView>(container->bounds());
  scrollView_->setPagingEnabled(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setContentSize({kPageCount * kPageWidth, kPageHeight});
  scrollView_->setDelegate(std::static_pointer_cast<LogoView>(sharedView()));
  container->addSubview(scrollView_);

  std::weak_ptr<LogoView> weak = std::static_pointer_cast<LogoView>(sharedView());
  for (int page = 0; page < kPageCount; ++page) {
    // The pages and the store buttons carry words: each language's strings table names its own pictures
    // under the English pictures' names.
    const char* picture = page == 0 ? "bgBanner01.png" : kPromotedApps[page - 1].banner;
    auto pageView =
        imageViewNamedInFrame(localizedText(picture), {page * kPageWidth, 0, kPageWidth, kPageHeight});
    pageView->setContentMode(ui::ContentMode::Center);
    scrollView_->addSubview(pageView);
    if (page == 0) continue;
    const StoreButtonLook& look = storeButtonForPage(page);
    const int tag = page - 1;
    auto button = buttonWithTagFrame(tag, look.frame.offsetBy(page * kPageWidth, 0));
    setButtonBackgroundImageNamed(*button, localizedText(look.background));
    button->addAction(ui::ControlEventTouchUpInside, [weak, tag](ui::Control&, const ui::Event*) {
      if (auto view = weak.lock()) view->storeClicked(tag);
    });
    scrollView_->addSubview(button);
  }

  pageControl_ = std::make_shared<UTPageControl>(gfx::Rect{0, 166, bgView_->bounds().width(), 35});
  pageControl_->setNumberOfPages(kPageCount);
  pageControl_->setUserInteractionEnabled(false);
  const bool retina = isRetinaDisplay();
  pageControl_->setImageToNormalCurrent(ellipseImage(6, 6, retina, kDotColor.withAlpha(128.0 / 255)),
                                        ellipseImage(6, 6, retina, kDotColor));
  pageControl_->setCurrentPage(0);
  bgView_->addSubview(pageControl_);
}

void LogoView::animateIn() {
  setAlpha(0);
  animatePopIn(bgView_, kBounceX, kBounceY, false, kIntroDuration, nullptr);
  auto self = sharedView();
  ui::animate(kIntroDuration / 1.5, 0, ui::AnimationOptionCurveEaseOut, [&] { self->setAlpha(1); });
}

void LogoView::touchesEnded(const ui::TouchSet& touches, const ui::Event&) {
  // Only a touch on the dimmed area closes the banner; the banner's own touches pass it by.
  for (const auto& touch : touches)
    if (touch->view().get() == this) return close();
}

void LogoView::close() {
  if (closing_) return;
  closing_ = true;
  auto self = sharedView();
  auto banner = bgView_;
  ui::animate(
      kOutroDuration, 0, ui::AnimationOptionCurveEaseOut | ui::AnimationOptionBeginFromCurrentState,
      [&] {
        self->setAlpha(0);
        banner->setTransform(scaleAboutPoint(0.01, 0.01, kBounceX, kBounceY));
      },
      [self](bool) { self->removeFromSuperview(); });
}

void LogoView::scrollViewDidScroll(ui::ScrollView& scrollView) {
  const double width = scrollView.bounds().width();
  const int page = static_cast<int>(std::floor((scrollView.contentOffset().x - width / 2) / width)) + 1;
  pageControl_->setCurrentPage(page);
}

void LogoView::storeClicked(int tag) {
  if (tag < 0 || tag >= kPromotedAppCount) return;
  openStorePage(storeAppPage(kPromotedApps[tag].storeId));
}

}  // namespace quilt
