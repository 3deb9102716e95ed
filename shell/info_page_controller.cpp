/*
 * Builds the help screen and switches its pages. createUI makes the scroll view with its image
 * view, the stage bar with this controller as delegate, and the home-page button. setStage is the
 * one place that loads a page's picture and keeps the scroll content, the home-page button and the
 * stage bar in step. The button and every stage-bar callback route through it.
 */
#include "shell/info_page_controller.h"

#include "foundation/defaults_keys.h"
#include "foundation/localized_text.h"
#include "foundation/ui/app_windows.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/image_helpers.h"

namespace quilt {

namespace {

// The strings-table keys whose texts name each page's picture.
constexpr const char* kPageImageKeys[InfoPageController::kPageCount] = {
    kInfoHomeImageKey, kInfoShakeImageKey, kInfoEditImageKey, kInfoShareImageKey, kInfoSettingImageKey};

constexpr double kBarHeight = 44;
constexpr double kHomePageButtonAlpha = 0.75;

}  // namespace

void InfoPageController::viewDidLoad() {
  ViewController::viewDidLoad();
  createUI();
}

void InfoPageController::createUI() {
  view()->setBackgroundColor(gfx::Color::fromRGB255(85, 85, 85));

  scrollView_ =
      std::make_shared<ui::ScrollView>(gfx::Rect{0, kBarHeight, 320, view()->bounds().height() - kBarHeight});
  scrollView_->setShowsVerticalScrollIndicator(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  imageView_ = std::make_shared<ui::ImageView>();
  scrollView_->addSubview(imageView_);
  view()->addSubview(scrollView_);

  stageBar_ = StageBar::create({0, 0, 320, kBarHeight});
  // shared_from_this needs the controller to be held by a shared_ptr before its view loads.
  stageBar_->setDelegate(std::static_pointer_cast<InfoPageController>(shared_from_this()));
  view()->addSubview(stageBar_);

  homePageButton_ = quilt::buttonWithTagFrame(kHomePageButtonTag, {274, 55, 42, 41});
  setButtonBackgroundImageNamed(*homePageButton_, "info_home.png");
  homePageButton_->setAlpha(kHomePageButtonAlpha);
  // Weak, so the button this controller owns does not keep it alive through its action.
  std::weak_ptr<InfoPageController> weak = std::static_pointer_cast<InfoPageController>(shared_from_this());
  homePageButton_->addAction(ui::ControlEventTouchUpInside, [weak](ui::Control&, const ui::Event*) {
    if (auto controller = weak.lock()) controller->buttonClicked();
  });
  view()->addSubview(homePageButton_);

  // Reset to -1 so the equality check in setStage cannot skip loading the first page.
  stage_ = -1;
  setStage(0);
}

void InfoPageController::setStage(int page) {
  // Repeated and out-of-range pages are ignored.
  if (page == stage_ || page < 0 || page >= kPageCount) return;
  stage_ = page;
  const gfx::ImagePtr picture = loadImage(localizedText(kPageImageKeys[page]));
  // A missing picture gives an empty, zero-height page rather than failing.
  const double height = picture ? picture->size().height : 0;
  imageView_->setImage(picture);
  imageView_->setFrame({0, 0, 320, height});
  scrollView_->setContentSize({320, height});
  // Each page opens at its top, without animation.
  scrollView_->setContentOffset({0, 0}, false);
  // The home-page button only shows away from the overview.
  homePageButton_->setHidden(page == 0);
  // Pages 1-3 select bar stages 0-2; the overview and settings pages select none (-1).
  stageBar_->setStage(page >= 1 && page <= 3 ? page - 1 : -1);
}

void InfoPageController::buttonClicked() {
  setStage(0);
}

bool InfoPageController::stageBarCanChangeToStage(int) {
  return true;
}

void InfoPageController::stageBarChangeFromTo(int, int to) {
  // The reverse of the mapping in setStage: bar stage 0 is page 1.
  setStage(to + 1);
}

void InfoPageController::stageBarHomeClicked() {
  // Closes the whole help screen, animated.
  dismissModal(std::static_pointer_cast<ui::ViewController>(shared_from_this()), true);
}

void InfoPageController::stageBarSettingClicked() {
  setStage(4);
}

}  // namespace quilt
