/*
 * Builds and drives the editor stage. initViewWithFrame stacks a backdrop, a scroll view holding
 * the canvas, and a busy indicator on the root view, and must run first, since many methods
 * quietly do nothing while scrollView_ is null. The canvas reports double taps, drags, balloon
 * edits and background changes through the delegate methods. The scroll view reports the end of
 * panning and zooming, after which the page is scrolled back into sight. Text and colour panels
 * slide up on the parent's view and drop out of textPanel_ and colorPicker_ when finished. New
 * photos come from installed pickers or the pasteboard reader and reach the canvas's changePhoto.
 */
#include "editor/canvas_view_controller.h"

#include <cmath>

#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/device_checks.h"
#include "foundation/enum_names.h"
#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "foundation/ui/panel_support.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/graphics/image_codecs.h"

namespace quilt {

namespace {

// One localization key per picker title. kPickerTitles is indexed by ColorPickerType's underlying
// value. Its nine entries bound the types changeColorByPickerType accepts and match the 1…9 tag
// range checked when the picker finishes.
struct PickerEntry {
  const char* title;
};
constexpr PickerEntry kPickerTitles[] = {{"BORDER_COLOR"},   {"BACKGROUND_COLOR"}, {"FILL_COLOR"},
                                         {"GRADIENT_COLOR"}, {"BALLOON_COLOR"},    {"EDGE_COLOR"},
                                         {"TEXT_COLOR"},     {"STICKER_COLOR"},    {"EDGE_COLOR"}};

}  // namespace

// The constructor is private, so make_shared cannot reach it. The object must live in a
// shared_ptr, because self() relies on shared_from_this.
std::shared_ptr<CanvasViewController> CanvasViewController::create() {
  return std::shared_ptr<CanvasViewController>(new CanvasViewController());
}

void CanvasViewController::initViewWithFrame(const gfx::Rect& f) {
  auto root = view();
  // The backdrop is a fixed 320 points wide and as tall as the root view. It is added first so the
  // scroll view lies over it, and requestChangeBackgroundColor colours it.
  bgView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, root->bounds().size.height});
  root->addSubview(bgView_);

  scrollView_ = std::make_shared<ui::ScrollView>(f);
  scrollView_->setDelegate(self());
  scrollView_->setBounces(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setAlwaysBounceVertical(true);
  scrollView_->setAlwaysBounceHorizontal(false);
  // The content is kExtraScrollHeight taller than the frame. For example, a 320 x 480 frame gives
  // 320 x 605 content, so the canvas can scroll past the page's bottom.
  scrollView_->setContentSize({f.size.width, f.size.height + kExtraScrollHeight});
  // Zoom limits are set here only when the setting is on; enableZoom can switch them later.
  if (boolDefault(kEnableZoomCanvasKey)) {
    scrollView_->setAlwaysBounceHorizontal(true);
    scrollView_->setMaximumZoomScale(kMaximumZoom);
    scrollView_->setMinimumZoomScale(1.0);
  }

  // The canvas fills the whole content, while the page bound rect covers only the frame-sized area
  // at its top. The extra 125 points lie below the page.
  canvasView_ = CanvasView::initWithFrame({0, 0, f.size.width, f.size.height + kExtraScrollHeight});
  canvasView_->setPageBoundRect({0, 0, f.size.width, f.size.height});
  canvasView_->setDelegate(self());
  scrollView_->addSubview(canvasView_);
  root->addSubview(scrollView_);

  // The indicator is centred on the root view; presentPhotoPicker re-adds it so it sits above
  // later subviews before it spins.
  indicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  indicator_->setCenter({root->frame().midX(), root->frame().midY()});
  root->addSubview(indicator_);

  // Zooming to the page bound rect without animation starts the editor with the page filling the
  // scroll view.
  resetScrollAndZoomWithAnimation(false);
}

void CanvasViewController::enableZoom(bool enable) {
  if (!scrollView_) return;
  scrollView_->setAlwaysBounceHorizontal(enable);
  if (enable) {
    scrollView_->setMaximumZoomScale(kMaximumZoom);
    scrollView_->setMinimumZoomScale(1.0);
  } else {
    // The scale goes back to 1 before both limits are pinned to 1, so pinching can no longer zoom.
    scrollView_->setZoomScale(1.0);
    scrollView_->setMaximumZoomScale(1.0);
    scrollView_->setMinimumZoomScale(1.0);
  }
}

void CanvasViewController::setZoomScaleAnimated(double scale, bool animated) {
  if (scrollView_) scrollView_->setZoomScale(scale, animated);
}

void CanvasViewController::resetScrollAndZoomWithAnimation(bool animated) {
  if (scrollView_ && canvasView_) scrollView_->zoomToRect(canvasView_->pageBoundRect(), animated);
}

void CanvasViewController::resetScrollOffsetWithAnimation(bool animated) {
  if (scrollView_) scrollView_->setContentOffset({0, 0}, animated);
}

// Gives the content rect that fills the scroll view at `scale`, centred on `centre`. For example,
// a 320 x 480 frame at scale 3 gives 106.67 x 160, and centre (160, 240) puts its origin at
// (106.67, 160). It reads scrollView_ unchecked; its callers check it first.
gfx::Rect CanvasViewController::zoomRectForScaleWithCenter(double scale, gfx::Point centre) const {
  const gfx::Size frame = scrollView_->frame().size;
  const double w = frame.width / scale, h = frame.height / scale;
  return {centre.x - w / 2, centre.y - h / 2, w, h};
}

// ---- Canvas requests ----

void CanvasViewController::requestChangeBackgroundColor(const std::optional<gfx::Color>& color) {
  // An absent colour makes the backdrop clear.
  if (bgView_) bgView_->setBackgroundColor(color.value_or(gfx::Color::clear()));
}

// The menu's request has the same effect as the canvas's.
void CanvasViewController::requestMenuChangeBackgroundColor(const std::optional<gfx::Color>& color) {
  requestChangeBackgroundColor(color);
}

// The canvas passes false while a finger drags something, so the scroll view does not take the
// touch over; endGesture passes true again.
void CanvasViewController::requestSetCanCancelContentTouch(bool canCancel) {
  if (scrollView_) scrollView_->setCanCancelContentTouches(canCancel);
}

// A double tap on empty canvas toggles the zoom. When zoomed in, it returns to scale 1; otherwise
// it zooms to kMaximumZoom around the tapped point.
void CanvasViewController::requestSetScaleForPoint(gfx::Point point) {
  if (!scrollView_) return;
  if (scrollView_->zoomScale() > 1)
    scrollView_->setZoomScale(1.0, true);
  else
    scrollView_->zoomToRect(zoomRectForScaleWithCenter(kMaximumZoom, point), true);
}

// A scale-1 rect is the scroll view's own size centred on the point, so this pans without changing
// the zoom.
void CanvasViewController::requestScrollForPoint(gfx::Point point) {
  if (scrollView_) scrollView_->zoomToRect(zoomRectForScaleWithCenter(1.0, point), true);
}

// Returning the canvas makes pinches scale it together with its page.
std::shared_ptr<ui::View> CanvasViewController::viewForZoomingInScrollView(ui::ScrollView&) {
  return canvasView_;
}

// Both the end of a fling and the end of a zoom re-check that the page is still in sight.
void CanvasViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  keepPageInViewAtScale(scrollView.zoomScale());
}

void CanvasViewController::scrollViewDidEndZooming(ui::ScrollView&, ui::View*, double scale) {
  keepPageInViewAtScale(scale);
}

// The page rect is in unscaled canvas units, so it is multiplied by the zoom to compare with
// content offsets. When the page lies wholly above the visible band, the offset moves to maxY −
// 50, leaving its last 50 points showing. When it lies wholly below, the first 50 points are
// shown. A page partly in view is left alone.
void CanvasViewController::keepPageInViewAtScale(double scale) {
  const gfx::Rect r = canvasView_->calcPageRect();
  const gfx::Rect p{r.origin.x * scale, r.origin.y * scale, r.size.width * scale, r.size.height * scale};
  const gfx::Point offset = scrollView_->contentOffset();
  // For example, with the page at maxY 900 after scaling and an offset of 1000, the new offset is
  // 850.
  const double visibleHeight = std::trunc(scrollView_->bounds().size.height);
  if (p.maxY() < offset.y)
    scrollView_->setContentOffset({offset.x, p.maxY() - kKeepInViewMargin}, true);
  else if (p.minY() > offset.y + visibleHeight)
    scrollView_->setContentOffset({offset.x, p.minY() - visibleHeight + kKeepInViewMargin}, true);
}

// ---- Panels ----

std::shared_ptr<ui::View> CanvasViewController::panelHost() {
  // Panels go on the parent's view so they cover the whole editor screen. The parent is held
  // weakly, so the controller's own view is the fallback once it is gone.
  if (auto parent = parentController()) return parent->view();
  return view();
}

void CanvasViewController::dismissPanel(const std::shared_ptr<ui::View>& panel) {
  // The closure holds the panel, keeping it alive until it has slid out, even after its member has
  // been reset.
  slideViewByOwnHeight(panel, false, [panel] { panel->removeFromSuperview(); });
}

// The panel starts just below the view (y = h) with the view's height, and slideViewByOwnHeight
// raises it into place. The balloon is passed weakly, so the panel does not keep a removed balloon
// alive. A balloon without text starts the panel empty.
void CanvasViewController::requestTextEditForBalloon(const std::shared_ptr<Balloon>& balloon) {
  if (!balloon) return;
  const double h = view()->bounds().size.height;
  textPanel_ = TextEditView::initWithFrame({0, h, 320, h});
  textPanel_->setDelegate(self());
  textPanel_->setObject(std::weak_ptr<Balloon>(balloon));
  textPanel_->setTextFontNameAlign(balloon->text().value_or(""), balloon->fontName(), balloon->align());
  panelHost()->addSubview(textPanel_);
  textPanel_->showKeyboard(true);
  slideViewByOwnHeight(textPanel_, true, nullptr);
}

// Applies the text, font and alignment to the canvas's balloon, then shares the cancel path to
// hide the keyboard and dismiss.
void CanvasViewController::textEditDoneWithObject(TextEditView& panel, const std::any&) {
  canvasView_->balloonChangeTextWithFontNameAlign(panel.text(), panel.fontName(), panel.align());
  textEditCancelWithObject(panel, {});
}

void CanvasViewController::textEditCancelWithObject(TextEditView& panel, const std::any&) {
  panel.showKeyboard(false);
  // The panel arrives by reference; sharedView gives the owning pointer that dismissPanel needs.
  // The member is cleared only when it is this panel, so an older panel finishing cannot drop a
  // newer one.
  auto shown = std::static_pointer_cast<TextEditView>(panel.sharedView());
  if (shown == textPanel_) textPanel_.reset();
  dismissPanel(shown);
}

void CanvasViewController::changeColorByPickerType(ColorPickerType type) {
  // Types beyond the title table open nothing.
  const auto index = static_cast<size_t>(type);
  if (index >= std::size(kPickerTitles)) return;
  // The starting colour depends on the type. Page colours are absent when the canvas has no page,
  // and balloons and stickers share the item body and edge getters.
  std::optional<gfx::Color> initial;
  const auto& page = canvasView_->page();
  switch (type) {
    case ColorPickerType::Frame:
      initial = page ? page->frameColor() : std::nullopt;
      break;
    case ColorPickerType::Background:
      initial = page ? page->bgColor() : std::nullopt;
      break;
    case ColorPickerType::CellFill:
      initial = canvasView_->getCurrentCellFillColor();
      break;
    case ColorPickerType::CellOverlay:
      initial = canvasView_->getCurrentCellOverlayColor();
      break;
    case ColorPickerType::BalloonBody:
    case ColorPickerType::StickerBody:
      initial = canvasView_->getCurrentItemBodyColor();
      break;
    case ColorPickerType::BalloonEdge:
    case ColorPickerType::StickerEdge:
      initial = canvasView_->getCurrentItemEdgeColor();
      break;
    case ColorPickerType::BalloonText:
      initial = canvasView_->getCurrentItemTextColor();
      break;
  }
  const double h = view()->bounds().size.height;
  // The picker uses the same below-the-view start as the text panel.
  colorPicker_ = ColorPicker::initWithFrameTitle({0, h, 320, h}, localizedText(kPickerTitles[index].title));
  colorPicker_->setColor(initial);
  // The tag stores type + 1 and is decoded as tag − 1 when the picker finishes, so a type with
  // value 0 gets tag 1.
  colorPicker_->setTag(static_cast<int>(type) + 1);
  colorPicker_->setDelegate(self());
  panelHost()->addSubview(colorPicker_);
  slideViewByOwnHeight(colorPicker_, true, nullptr);
}

void CanvasViewController::colorPickerDoneWithColorObject(ColorPicker& picker, const gfx::Color& color,
                                                          const std::any& object) {
  const int tag = picker.tag();
  // Tags outside 1…9 change no colour but still dismiss the picker.
  if (tag >= 1 && tag <= 9) {
    switch (static_cast<ColorPickerType>(tag - 1)) {
      case ColorPickerType::Frame:
        canvasView_->frameColorChanged(color);
        break;
      case ColorPickerType::Background:
        canvasView_->frameBackgroundColorChanged(color);
        break;
      case ColorPickerType::CellFill:
        canvasView_->photoFillColorChanged(color);
        break;
      case ColorPickerType::CellOverlay:
        canvasView_->photoOverlayColorChanged(color);
        break;
      case ColorPickerType::BalloonBody:
      case ColorPickerType::StickerBody:
        // Only the chosen colour is given; the absent ones leave the item's other colours
        // unchanged.
        canvasView_->balloonChangeBodyColorEdgeColorTextColor(color, std::nullopt, std::nullopt);
        break;
      case ColorPickerType::BalloonEdge:
      case ColorPickerType::StickerEdge:
        canvasView_->balloonChangeBodyColorEdgeColorTextColor(std::nullopt, color, std::nullopt);
        // Choosing an edge colour also turns the edge on.
        canvasView_->balloonChangeEdgeVisibility(true);
        break;
      case ColorPickerType::BalloonText:
        canvasView_->balloonChangeBodyColorEdgeColorTextColor(std::nullopt, std::nullopt, color);
        break;
    }
  }
  // Done reuses the cancel path to clear the member and slide the picker out.
  colorPickerCancelWithObject(picker, object);
}

void CanvasViewController::colorPickerCancelWithObject(ColorPicker& picker, const std::any&) {
  auto shown = std::static_pointer_cast<ColorPicker>(picker.sharedView());
  if (shown == colorPicker_) colorPicker_.reset();
  dismissPanel(shown);
}

// ---- New photos ----

void CanvasViewController::setPhotoPicker(PhotoSource source, std::shared_ptr<PhotoPicker> picker) {
  // Only Camera and Library store a picker; the pasteboard has its own reader setter.
  if (source == PhotoSource::Camera) cameraPicker_ = std::move(picker);
  if (source == PhotoSource::Library) libraryPicker_ = std::move(picker);
}

// Availability means something is installed. For the pasteboard, that is whether a reader exists,
// not whether it holds an image.
bool CanvasViewController::photoSourceAvailable(PhotoSource source) const {
  switch (source) {
    case PhotoSource::Camera:
      return cameraPicker_ != nullptr;
    case PhotoSource::Library:
      return libraryPicker_ != nullptr;
    case PhotoSource::Pasteboard:
      return pasteboardReader_ != nullptr;
  }
  // This return covers values outside the three named sources.
  return false;
}

void CanvasViewController::changePhotoSource(PhotoSource source) {
  switch (source) {
    case PhotoSource::Camera:
      // The camera also needs the device check, even with a picker installed. Otherwise the user
      // gets an alert with tag 0 and no delegate.
      if (!isCameraAvailable()) {
        showAlert(0, localizedText("CAMERA"), localizedText("CAMERA_UNAVAILABLE"), nullptr, std::nullopt);
        return;
      }
      presentPhotoPicker(source);
      return;
    case PhotoSource::Library:
      presentPhotoPicker(source);
      return;
    case PhotoSource::Pasteboard:
      pasteImage();
      return;
  }
}

void CanvasViewController::presentPhotoPicker(PhotoSource source) {
  // Every source but Camera uses the library picker here. A missing picker is logged and nothing
  // is shown.
  const auto& picker = source == PhotoSource::Camera ? cameraPicker_ : libraryPicker_;
  if (!picker) {
    core::log("CanvasViewController: no photo picker for this source");
    return;
  }
  // Callbacks capture a weak pointer, so a pending pick does not keep a closed editor's controller
  // alive.
  std::weak_ptr<CanvasViewController> weak = self();
  auto parent = parentController();
  // The picker appears over the parent when there is one, and passes no cancel callback.
  picker->presentOver(
      parent ? parent : self(),
      [weak](gfx::ImagePtr image) {
        auto controller = weak.lock();
        if (!controller || !image) return;
        // A picked image locks the parent's touches and starts the indicator. The photo is handed
        // over kPhotoHandOverDelay (0.5 s) later; a null image starts nothing.
        if (auto parent = controller->parentController()) parent->view()->setUserInteractionEnabled(false);
        controller->view()->addSubview(controller->indicator_);
        controller->indicator_->startAnimating();
        core::RunLoop::main().performAfterDelay(
            kPhotoHandOverDelay,
            [weak, image] {
              if (auto c = weak.lock()) c->pickingDone(image);
            },
            controller.get());
      },
      nullptr);
}

// The page's texture and filtered image are marked dirty so the next draw rebuilds them for the
// new photo. The indicator and parent lock started in the picked callback are then undone.
void CanvasViewController::pickingDone(const gfx::ImagePtr& image) {
  if (auto page = canvasView_->page()) {
    page->setDirtyTexture();
    page->setDirtyFXImage();
  }
  logMemoryUsage("change image");
  canvasView_->changePhoto(image);
  indicator_->stopAnimating();
  if (auto parent = parentController()) parent->view()->setUserInteractionEnabled(true);
}

// The pasteboard path shows neither the indicator nor the delay. A missing reader, no bytes, empty
// bytes or an undecodable image all end in the same alert.
void CanvasViewController::pasteImage() {
  auto unavailable = [] {
    showAlert(0, localizedText("PASTE"), localizedText("PASTE_UNAVAILABLE"), nullptr, std::nullopt);
  };
  if (!pasteboardReader_) {
    unavailable();
    return;
  }
  std::weak_ptr<CanvasViewController> weak = self();
  pasteboardReader_([weak, unavailable](std::optional<std::vector<uint8_t>> bytes) {
    auto controller = weak.lock();
    if (!controller) return;
    if (!bytes || bytes->empty()) {
      unavailable();
      return;
    }
    auto image = gfx::decodeImage(bytes->data(), bytes->size());
    // The first test catches a decode error and the second a decode that gave a null image; the
    // log names which one happened.
    if (!image || !*image) {
      core::log("CanvasViewController: the pasted image could not be read: %s",
                image ? "empty" : image.error().c_str());
      unavailable();
      return;
    }
    // A successful paste replaces the photo directly and plays the mail sound.
    controller->canvasView_->changePhoto(*image);
    playSoundEffect(SoundEffect::Mail);
  });
}

}  // namespace quilt
