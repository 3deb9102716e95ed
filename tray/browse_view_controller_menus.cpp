// The two pop-up menus of the Shake stage (paper and photo source) and what their choices start: a new
// paper for the tray, a paste, or a registered photo source, whose photos are then loaded.
#include <cmath>

#include "foundation/app_texts.h"
#include "foundation/app_values.h"
#include "foundation/paper_styles.h"
#include "foundation/ui/alerts.h"
#include "foundation/ui/app_windows.h"
#include "foundation/ui/image_helpers.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/ui/animations.h"
#include "tray/browse_view_controller.h"

namespace quilt {

namespace {

constexpr double kMenuSeconds = 0.2;
constexpr gfx::Point kPaperMenuAnchor{240, 460};
constexpr gfx::Point kSourceMenuAnchor{80, 460};

}  // namespace

// ---- The pop-up ----

void BrowseViewController::popUpMenu(const std::shared_ptr<ui::View>& menu, gfx::Point anchor) {
  auto host = overlayHost();
  if (!host) return;
  const gfx::Rect area = host->bounds();
  bgView_ = std::make_shared<ui::View>(area);
  bgView_->setBackgroundColor(gfx::Color::white(0.5));
  host->addSubview(bgView_);

  const gfx::Size size = menu->bounds().size;
  const double x = std::floor((area.width() - size.width) / 2),
               y = std::floor((area.height() - size.height) / 2);
  menu->setFrame({x, y, size.width, size.height});
  host->addSubview(menu);

  // The menu grows out of a dot at the anchor.
  transformSave_ =
      gfx::AffineTransform::translation(anchor.x - (x + size.width / 2), anchor.y - (y + size.height / 2))
          .scaled(0.1, 0.1);
  ui::performWithoutAnimation([&] {
    bgView_->setAlpha(0);
    menu->setTransform(transformSave_);
    menu->setAlpha(0);
  });
  menuClosing_ = false;
  auto background = bgView_;
  ui::animate(kMenuSeconds, 0, ui::AnimationOptionCurveEaseIn, [menu, background] {
    menu->setTransform(gfx::AffineTransform::identity());
    menu->setAlpha(1);
    background->setAlpha(1);
  });
}

void BrowseViewController::closeMenu(std::function<void()> done) {
  std::shared_ptr<ui::View> menu = photoView_;
  if (!menu) menu = paperView_;
  if (!menu || menuClosing_) return;
  menuClosing_ = true;
  auto background = bgView_;
  const gfx::AffineTransform shrunk = transformSave_;
  ui::animate(
      kMenuSeconds, 0, ui::AnimationOptionCurveEaseIn,
      [menu, background, shrunk] {
        menu->setTransform(shrunk);
        menu->setAlpha(0);
        if (background) background->setAlpha(0);
      },
      [done = std::move(done)](bool) { done(); });
}

void BrowseViewController::removeMenu() {
  if (photoView_) photoView_->removeFromSuperview();
  if (paperView_) paperView_->removeFromSuperview();
  if (bgView_) bgView_->removeFromSuperview();
  photoView_.reset();
  paperView_.reset();
  bgView_.reset();
  menuClosing_ = false;
}

// ---- The paper menu ----

void BrowseViewController::doSelectPaper() {
  if (bgView_ || !browseView_) return;
  const PhotoType type = photoType();
  const gfx::Size size = PaperSelectionView::sizeForPhotoType(type);
  paperView_ = PaperSelectionView::initWithFramePhotoType({0, 0, size.width, size.height}, type);
  paperView_->setDelegate(std::static_pointer_cast<PaperSelectionViewDelegate>(self()));
  popUpMenu(paperView_, kPaperMenuAnchor);
  if (!bgView_) paperView_.reset();
}

void BrowseViewController::paperSelectionViewClose() {
  if (!trayContents_->paperType()) trayContents_->setPaperType(PaperType::Square);
  std::weak_ptr<BrowseViewController> weak = self();
  closeMenu([weak] {
    if (auto controller = weak.lock()) controller->paperSelectionViewDidDone();
  });
}

void BrowseViewController::paperSelectionViewDoneWithPaperTypeSubType(PaperType paperType,
                                                                      WallpaperSubType subType) {
  if (menuClosing_) return;
  trayContents_->setPaperType(paperType);
  trayContents_->setPaperSubType(subType);
  std::weak_ptr<BrowseViewController> weak = self();
  closeMenu([weak] {
    if (auto controller = weak.lock()) controller->paperSelectionViewDidDone();
  });
}

void BrowseViewController::paperSelectionViewDidDone() {
  removeMenu();
  const PhotoType type = photoType();
  std::optional<PaperChoice> paper;
  if (type == PhotoType::Wallpaper)
    paper = trayContents_->paperSubType();
  else if (trayContents_->paperType())
    paper = *trayContents_->paperType();
  gfx::ImagePtr image;
  if (auto name = paperStyleImageName(type, paper)) image = loadImage(*name);
  if (auto d = delegate()) d->browseViewControllerNeedsChangeFormatImage(image);
}

// ---- The source menu ----

void BrowseViewController::doSelectPhoto() {
  if (bgView_ || !browseView_) return;
  const PhotoType type = photoType();
  if (browseView_->getTotalCount() >= maxPhotoCountForPhotoType(type)) {
    showTooManyPhotosAlert();
    return;
  }
  photoView_ = PhotoPickingView::initWithFrameForSinglePhoto(
      {0, 0, PhotoPickingView::kWidth, PhotoPickingView::kHeight}, isSinglePhotoType(type), sources_,
      pasteboard_);
  photoView_->setDelegate(std::static_pointer_cast<PhotoPickingViewDelegate>(self()));
  popUpMenu(photoView_, kSourceMenuAnchor);
  if (!bgView_) photoView_.reset();
}

void BrowseViewController::showTooManyPhotosAlert() {
  showAlert(kTooManyPhotosAlertTag, "", tooManyPhotosMessage(photoType()),
            std::static_pointer_cast<ui::AlertViewDelegate>(self()), std::nullopt);
}

void BrowseViewController::photoPickingViewClose() {
  std::weak_ptr<BrowseViewController> weak = self();
  closeMenu([weak] {
    if (auto controller = weak.lock()) controller->photoPickingViewRemove();
  });
}

void BrowseViewController::photoPickingViewRemove() {
  removeMenu();
}

void BrowseViewController::photoPickingViewPaste(gfx::ImagePtr image) {
  if (!browseView_ || menuClosing_) return;
  allowShaking_ = false;
  browseView_->addImagePickingSaveToAlbum(std::move(image), false);
  browseView_->doPickingThreadForPhotoTypeSinglePicking(photoType(), false);
  photoPickingViewClose();
}

void BrowseViewController::photoPickingViewPickType(PhotoSourceType type) {
  if (sources_) sources_->open(type, *this);
}

void BrowseViewController::doDirectCamera() {
  if (!sources_ || !sources_->openDirectCamera(*this))
    core::log("The camera is not available for a direct start");
}

// ---- Loading what a source queued ----

void BrowseViewController::startLoading(double delay, bool withIndicator) {
  if (withIndicator && indicator_) {
    setAppInteraction(false);
    view()->addSubview(indicator_);
    indicator_->startAnimating();
  }
  std::weak_ptr<BrowseViewController> weak = self();
  core::RunLoop::main().performAfterDelay(
      delay,
      [weak] {
        if (auto controller = weak.lock()) controller->pickingDone();
      },
      this);
}

void BrowseViewController::pickingDone() {
  if (browseView_) browseView_->doPickingThreadForPhotoTypeSinglePicking(photoType(), false);
}

}  // namespace quilt
