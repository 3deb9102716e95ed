/*
 * Shows one Page for the Edit stage and turns edit calls into page changes. The photos are drawn
 * either by a GL subview, whose surface is made on a worker in create and adopted later by
 * takePhotoSurface, or by cairo in the QuartzView on top, which always draws the frame, layout
 * handles, selection and cutting lines. Edit methods change the page, the selected cell or the
 * selected item, then call redraw, which only flags a pending redraw and asks for layout;
 * layoutSubviews runs drawRect at most once per layout pass. The selection is a kind plus an index
 * into the page's sections, template vertices or items, and the accessors check that index against
 * the current page before using it. The GL drawing reports cells whose textures are not ready yet;
 * cairo draws those cells over, and the texture budget posts further photos-only redraws until
 * every texture is in.
 */
#include "editor/canvas_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/device_checks.h"
#include "foundation/geometry_utilities.h"
#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "foundation/ui/rect_arithmetic.h"
#include "model/balloon/item_view.h"
#include "model/frame_pattern_preparation.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"

namespace quilt {

namespace {

// The time one drawing may spend making cell textures (a 60 Hz frame is 16.7 ms): a page of many cells
// on a software renderer gets its textures over a few drawings, the window answering between them.
constexpr double kTextureSecondsPerDrawing = 0.012;
// A page just shown with this many cells or more waiting for their textures has every photo's texels made
// on workers, the smallest too: a 256-pixel photo's texels cost the drawing 2-7 ms apiece, so a page of
// many cells held a dozen frames with them, the first one longest. A page of fewer cells fills in from the
// drawing's budget within a frame or two, and one cell's new photo is made at once, so that it does not
// show its colour alone for a frame.
constexpr size_t kTexelsOnWorkerFromWaitingCells = 8;
constexpr double kFrameStep = 0.5;
constexpr double kBottomFrameStep = 2;
// The overlay strength moves in steps of 0.05 and stays within 0.2 to 1.0.
constexpr double kOverlayStrengthStep = 0.05;
constexpr double kMinOverlayStrength = 0.2;
constexpr double kMaxOverlayStrength = 1.0;
constexpr double kAlphaStep = 0.1;
constexpr double kMinStickerAlpha = 0.1;
constexpr double kTextSizeRatioStep = 0.05;
// Open vertices get a 19-point dot with a 9-point white centre; every other handle is a plain
// 24-point dot.
constexpr double kOpenHandleDot = 19;
constexpr double kHandleDot = 24;
constexpr double kOpenHandleCentre = 9;
// Attach handles are shifted 3 points off their vertex, in a direction chosen by their first line
// index (see drawHandlePageSize).
constexpr double kAttachNudge = 3;
// Cutting lines run 10 points past the page edge at both ends.
constexpr double kCuttingLineOverhang = 10;

// Example: 0.95 raised by 0.05 with a high of 1.0 gives 1.0. 0.3 lowered by 0.5 with a low of 0
// gives 0, not -0.2.
double stepClamped(double value, bool increase, double step, double low, double high) {
  return std::clamp(value + (increase ? step : -step), low, high);
}

}  // namespace

CanvasView::CanvasView(const gfx::Rect& frame) : ui::View(frame) {}

// The QuartzView is always made and added. With withGL, the GL view is added below it later, once
// the worker's surface is taken.
std::shared_ptr<CanvasView> CanvasView::create(const gfx::Rect& frame, bool withGL) {
  auto canvas = std::make_shared<CanvasView>(frame);
  canvas->setBackgroundColor(gfx::Color::clear());
  canvas->setMultipleTouchEnabled(true);
  const gfx::Rect bounds = canvas->bounds();
  if (withGL) {
    // Setting up a software renderer and making its drawing programs takes a large part of a second: it is
    // done on a worker while the tray and the shake screen are in use, not in the Edit stage's first frame.
    canvas->photoSurfaceFrame_ = bounds;
    // The frame is kept because the surface arrives later, and the GL view is then built with this
    // frame.
    canvas->pendingSurface_ = GLView::makeSurfaceOnWorker(bounds, isRetinaDisplay(), Page::glWarmUp);
  } else {
    core::log("CanvasView: the photos are drawn with cairo");
  }
  canvas->quartzView_ = QuartzView::initWithFrame(bounds);
  canvas->quartzView_->setMultipleTouchEnabled(true);
  // The QuartzView's draw requests come back to quartzViewRequestDrawWithContext on this canvas.
  canvas->quartzView_->setDelegate(canvas);
  canvas->addSubview(canvas->quartzView_);
  return canvas;
}

std::shared_ptr<CanvasView> CanvasView::initWithFrame(const gfx::Rect& frame) {
  return create(frame, true);
}

std::shared_ptr<CanvasView> CanvasView::initWithFrameWithoutGL(const gfx::Rect& frame) {
  return create(frame, false);
}

// ---- Page ----

void CanvasView::dropItemViews() {
  if (!page_) return;
  for (const auto& item : page_->items()) item->removeItemView();
}

// Keeps the selection only if it still names something on the new page. A cell or handle index
// must be in range of the new page's sections or template vertices. An item must be the very same
// object at that index in both pages. With no new page, or a negative index, only an empty
// selection survives; anything else is unselected.
void CanvasView::keepSelectionOnNewPage(const Page* newPage) {
  bool kept = false;
  if (newPage && selectIndex_ >= 0) {
    const auto index = static_cast<size_t>(selectIndex_);
    switch (selection_) {
      case CanvasSelection::Cell:
        kept = index < newPage->sections().size();
        break;
      case CanvasSelection::Handle:
        kept = newPage->tmpl() && index < newPage->tmpl()->vertexs().size();
        break;
      case CanvasSelection::Item:
        // Items are objects of their page: the selection holds only when the new page has the very item.
        kept = page_ && index < newPage->items().size() && index < page_->items().size() &&
               newPage->items()[index] == page_->items()[index];
        break;
      case CanvasSelection::None:
        kept = true;
        break;
    }
  } else {
    kept = selection_ == CanvasSelection::None;
  }
  if (!kept) unselect();
}

void CanvasView::setPage(const std::shared_ptr<Page>& page) {
  logMemoryUsage("canvas set page");
  keepSelectionOnNewPage(page.get());
  // Item views are dropped only when the page object changes; setting the same page again keeps
  // them.
  if (page != page_) dropItemViews();
  page_ = page;
  if (auto owner = delegate()) {
    owner->notifyPageChanged();
    owner->requestChangeBackgroundColor(page_ ? page_->bgColor() : std::nullopt);
  }
  if (page_) {
    // Item views are made for the new page inside the canvas's page rect.
    ItemCanvasView items(sharedView());
    page_->makeReadyForItem(items, calcPageRect());
    page_->setDirtyPath();
  }
  redraw();
}

// With no page, the rect is empty.
gfx::Rect CanvasView::calcPageRect() const {
  if (!page_) return {};
  return page_->calcPageRectWithInset(pageBoundRect_, pageInset_);
}

// Example: a canvas point (110, 60) on a page rect with origin (10, 20) gives the page point (100,
// 40).
gfx::Point CanvasView::pagePoint(gfx::Point canvasPoint) const {
  const gfx::Rect r = calcPageRect();
  return {canvasPoint.x - r.origin.x, canvasPoint.y - r.origin.y};
}

// For export, the QuartzView drawing clips to the page rect grown by 1 and leaves out the cutting
// lines.
void CanvasView::redrawForExport(bool forExport) {
  bDrawForExport_ = forExport;
  redraw();
}

// ---- Mode and selection ----

void CanvasView::changeEditMode(CanvasEditMode mode) {
  // Asking again for the current mode does nothing, except that asking for None again drops any
  // selection.
  if (mode == mode_) {
    if (mode == CanvasEditMode::None && selection_ != CanvasSelection::None) unselect();
    return;
  }
  mode_ = mode;
  // In the new mode, only a matching selection survives: a sticker in Sticker mode, a balloon in
  // Balloon mode, a cell in Photo mode. Switching to Layout or None always drops it.
  bool fits = false;
  switch (mode) {
    case CanvasEditMode::Sticker:
      fits = selectedSticker() != nullptr;
      break;
    case CanvasEditMode::Balloon:
      fits = selectedBalloon() != nullptr;
      break;
    case CanvasEditMode::Photo:
      fits = selectedSection() != nullptr;
      break;
    case CanvasEditMode::None:
    case CanvasEditMode::Layout:
      break;
  }
  if (!fits && selection_ != CanvasSelection::None) unselect();
  redraw();
}

void CanvasView::showHandler(bool show) {
  // Showing the handles drops the selection.
  if (show == bShowHandler_) return;
  bShowHandler_ = show;
  if (show) unselect();
  redraw();
}

void CanvasView::selectIndex(CanvasSelection kind, int index) {
  // The old item's own selected look is cleared before the kind and index change.
  if (auto previous = selectedItem()) previous->unselect();
  selection_ = kind;
  selectIndex_ = index;
  // Selecting an item switches the mode to Balloon or Sticker to match it, and selecting a cell
  // switches it to Photo. A handle leaves the mode as it is, and the index is not range-checked
  // here.
  if (kind == CanvasSelection::Item) {
    if (auto item = selectedItem()) {
      mode_ = item->isBalloon() ? CanvasEditMode::Balloon : CanvasEditMode::Sticker;
      item->select();
    }
  } else if (kind == CanvasSelection::Cell) {
    mode_ = CanvasEditMode::Photo;
  }
  redraw();
}

void CanvasView::unselect() {
  if (auto item = selectedItem()) item->unselect();
  selection_ = CanvasSelection::None;
  selectIndex_ = -1;
  redraw();
}

std::shared_ptr<Section> CanvasView::selectedSection() const {
  const int index = selectedSectionIndex();
  // Indexes the sections only after selectedSectionIndex has checked the kind, the page and the
  // range; any failed check gives -1 and so null.
  return index < 0 ? nullptr : page_->sections()[static_cast<size_t>(index)];
}

int CanvasView::selectedSectionIndex() const {
  if (selection_ != CanvasSelection::Cell || !page_ || selectIndex_ < 0 ||
      static_cast<size_t>(selectIndex_) >= page_->sections().size())
    return -1;
  return selectIndex_;
}

std::shared_ptr<Balloon> CanvasView::selectedItem() const {
  const int index = selectedItemIndex();
  return index < 0 ? nullptr : page_->items()[static_cast<size_t>(index)];
}

int CanvasView::selectedItemIndex() const {
  if (selection_ != CanvasSelection::Item || !page_ || selectIndex_ < 0 ||
      static_cast<size_t>(selectIndex_) >= page_->items().size())
    return -1;
  return selectIndex_;
}

std::shared_ptr<Balloon> CanvasView::selectedBalloon() const {
  auto item = selectedItem();
  return item && !item->isSticker() ? item : nullptr;
}

int CanvasView::selectedBalloonIndex() const {
  // The balloon's index, or -1 when the selected item is a sticker or nothing is selected.
  return selectedBalloon() ? selectIndex_ : -1;
}

std::shared_ptr<Balloon> CanvasView::selectedSticker() const {
  auto item = selectedItem();
  return item && !item->isBalloon() ? item : nullptr;
}

// ---- Frame ----

void CanvasView::framePinkingChanged(FramePinking style) {
  if (!page_) return;
  page_->setFramePinking(style);
  redraw();
}

void CanvasView::frameCornerChanged(FrameCorner style) {
  if (!page_) return;
  page_->setFrameCorner(style);
  redraw();
}

void CanvasView::frameShadowChanged(ShadowType style) {
  if (!page_) return;
  page_->setFrameShadow(style);
  redraw();
}

void CanvasView::frameColorChanged(const std::optional<gfx::Color>& color) {
  if (!page_) return;
  // A plain frame colour clears the pattern, so a page has one or the other.
  page_->setFrameColor(color);
  page_->setPattern(std::nullopt);
  redraw();
}

void CanvasView::framePatternChanged(const std::optional<std::string>& patternName) {
  if (!page_) return;
  // No name clears the pattern at once. A name starts its preparation and draws nothing here.
  if (!patternName) {
    page_->setPattern(std::nullopt);
    redraw();
    return;
  }
  // The tile is read and resampled for this canvas on a worker; the frame shows the pattern drawn last
  // until it is in, and then its surface alone (the photos' stays as it is) is drawn again.
  std::weak_ptr<QuartzView> frameSurface = quartzView_;
  page_->setPatternPreparation(
      FramePatternPreparation::start(*patternName, quartzView_->contentScaleFactor(), [frameSurface] {
        core::RunLoop::main().post([frameSurface] {
          if (auto surface = frameSurface.lock()) surface->setNeedsDisplay();
        });
      }));
}

void CanvasView::frameBackgroundColorChanged(const std::optional<gfx::Color>& color) {
  if (!page_) return;
  page_->setBgColor(color);
  if (auto owner = delegate()) owner->requestChangeBackgroundColor(color);
  redraw();
}

void CanvasView::frameOutBorderChangedByIncrease(bool increase) {
  if (!page_ || !page_->tmpl()) return;
  // The largest outer border depends on the template's photo count.
  page_->setOutFrameThickness(stepClamped(page_->outFrameThickness(), increase, kFrameStep, 0,
                                          maxOutFrameThickness(page_->tmpl()->numPhoto())));
  redraw();
}

void CanvasView::frameInBorderChangedByIncrease(bool increase) {
  // PIP pages and pages without a template keep their inner border.
  if (!page_ || !page_->tmpl() || page_->photoType() == PhotoType::PIP) return;
  page_->setInFrameThickness(stepClamped(page_->inFrameThickness(), increase, kFrameStep, 0,
                                         maxInFrameThickness(page_->tmpl()->numPhoto())));
  redraw();
}

void CanvasView::frameBottomBorderChangedByIncrease(bool increase) {
  if (!page_) return;
  // The bottom border moves in steps of 2 points, not 0.5.
  page_->setBottomFrameThickness(
      stepClamped(page_->bottomFrameThickness(), increase, kBottomFrameStep, 0, maxBottomFrameThickness()));
  redraw();
}

// ---- Photo cell ----

void CanvasView::appendCellTransform(const gfx::AffineTransform& step) {
  auto cell = selectedSection();
  if (!cell) return;
  // Each edit is concatenated onto the cell's current transform, so turns, zooms, moves and flips
  // add up until photoResetTransform.
  cell->setTransform(cell->transform().concat(step));
  redraw();
}

void CanvasView::photoResetTransform() {
  auto cell = selectedSection();
  if (!cell) return;
  cell->resetTransform();
  redraw();
}

void CanvasView::photoFliped(bool vertical) {
  auto cell = selectedSection();
  if (!cell) return;
  // Flips both toggle the cell's flag and mirror its transform: vertical appends scale (1, -1),
  // horizontal (-1, 1).
  if (vertical) {
    cell->setVFlip(!cell->vFlip());
    appendCellTransform(gfx::AffineTransform::scaling(1, -1));
  } else {
    cell->setHFlip(!cell->hFlip());
    appendCellTransform(gfx::AffineTransform::scaling(-1, 1));
  }
}

void CanvasView::photoRotated(bool clockwise) {
  appendCellTransform(
      gfx::AffineTransform::rotation(clockwise ? std::numbers::pi / 2 : -std::numbers::pi / 2));
}

void CanvasView::photoRotate(double degrees) {
  // Example: 45 degrees becomes about 0.785 radians.
  appendCellTransform(gfx::AffineTransform::rotation(degrees * std::numbers::pi / 180));
}

void CanvasView::photoZoom(double factor) {
  appendCellTransform(gfx::AffineTransform::scaling(factor, factor));
}

void CanvasView::photoMoveXAndY(double x, double y) {
  appendCellTransform(gfx::AffineTransform::translation(x, y));
}

void CanvasView::photoHideShowChanged(HideType type) {
  auto cell = selectedSection();
  if (!cell) return;
  cell->setHideType(type);
  // Hiding or showing a cell also marks the page's frame dirty.
  page_->setDirtyFrame();
  redraw();
}

void CanvasView::photoOverlayColorChanged(const std::optional<gfx::Color>& color) {
  auto cell = selectedSection();
  if (!cell) return;
  // A colour turns on the vignette overlay with that colour; no colour turns the overlay off.
  cell->setOverlayTypeWithColor(color ? CellOverlay::Vignette : CellOverlay::None, color);
  redraw();
}

void CanvasView::photoOverlayStrengthIncrease(bool increase) {
  auto cell = selectedSection();
  if (!cell) return;
  cell->setOverlayStrength(stepClamped(cell->overlayStrength(), increase, kOverlayStrengthStep,
                                       kMinOverlayStrength, kMaxOverlayStrength));
  redraw();
}

void CanvasView::photoFillColorChanged(const std::optional<gfx::Color>& color) {
  auto cell = selectedSection();
  if (!cell) return;
  cell->setCellColor(color);
  redraw();
}

void CanvasView::photoEffectChanged(PhotoEffect effect) {
  auto cell = selectedSection();
  if (!cell) return;
  cell->loadEffect(effect);
  redraw();
}

void CanvasView::photoEnhanceChanged(EnhanceLevel level) {
  auto cell = selectedSection();
  if (!cell) return;
  cell->changeEnhance(level);
  redraw();
}

int CanvasView::photoNextSubEffectForEffect(PhotoEffect effect) const {
  auto cell = selectedSection();
  return cell ? cell->nextSubEffect(effect) : -1;
}

int CanvasView::photoNextSubEffectForAllEffect(PhotoEffect effect) const {
  // Gives 0 unless the effect has sub-effects and every cell already shows this effect with the
  // same sub-effect. In that case it gives the next one, wrapping round. Example: 3 sub-effects,
  // all cells at 2, gives (2 + 1) % 3 = 0.
  if (!hasSubEffects(effect) || !page_ || page_->sections().empty()) return 0;
  const int first = page_->sections().front()->subEffect();
  for (const auto& cell : page_->sections())
    if (cell->effect() != effect || cell->subEffect() != first) return 0;
  return (first + 1) % subEffectCount(effect);
}

void CanvasView::photoAllEffectChanged(PhotoEffect effect) {
  if (!page_) return;
  // The sub-effect is worked out before any cell is changed, so the check sees the page as it was.
  const int sub = photoNextSubEffectForAllEffect(effect);
  for (const auto& cell : page_->sections()) cell->loadEffectWithSubEffect(effect, sub);
  redraw();
}

void CanvasView::changePhoto(const gfx::ImagePtr& image) {
  auto cell = selectedSection();
  auto editor = uiDelegate();
  if (!cell || !image || !editor) return;
  // The editor stores the image in the tray at the cell's image index. The cell takes the index
  // the tray reports, which may differ.
  const std::optional<ImportedPhoto> stored = editor->importImageAtIndex(image, cell->imageIndex());
  if (!stored || !stored->image) {
    core::log("CanvasView: the new photo could not be stored in the tray; the cell keeps its photo");
    return;
  }
  cell->changeImage(stored->image);
  cell->setImageIndex(stored->index);
  redraw();
}

// ---- Items ----

void CanvasView::balloonNewWithTypeOutlined(BalloonBodyType type, bool outlined) {
  if (!page_) return;
  // A full page shows the remove alert instead. Its second button removes the selected item (see
  // clickedButtonAtIndex).
  if (page_->items().size() >= static_cast<size_t>(kMaxItems)) {
    showAlert(kRemoveAlertTag, localizedText("NEW_BALLOON"), localizedText("NEW_BALLOON_FAIL"), self(),
              std::nullopt);
    return;
  }
  if (!isEnumValue(type)) {
    core::log("CanvasView: no item has the body type %d", enumIndex(type));
    return;
  }
  const gfx::Point origin = page_->advanceItemPosition();
  auto item = Balloon::create(type, outlined);
  // The height comes from the body type for the fixed new-item width.
  item->setBodyRect({origin.x, origin.y, kNewItemWidth,
                     static_cast<double>(Balloon::getHeightForWidth(static_cast<int>(kNewItemWidth), type))});
  item->setBodyColor(gfx::Color::fromRGB255(255, 255, 255));
  item->setEdgeColor(item->isSticker() ? gfx::Color::fromRGB255(209, 255, 0) : gfx::Color::black());
  item->setTextColor(gfx::Color::black());
  item->setAlpha(1.0);
  page_->items().push_back(item);
  ItemCanvasView items(sharedView());
  item->makeItemViewInCanvas(items, calcPageRect());
  if (auto owner = delegate()) owner->requestScrollForPoint(rectCenter(item->bodyRect()));
  // The new item is last in the list; selecting it also sets Balloon or Sticker mode.
  selectIndex(CanvasSelection::Item, static_cast<int>(page_->items().size()) - 1);
  item->defocus();
}

void CanvasView::balloonChangeBodyColorEdgeColorTextColor(const std::optional<gfx::Color>& body,
                                                          const std::optional<gfx::Color>& edge,
                                                          const std::optional<gfx::Color>& text) {
  auto item = selectedItem();
  if (!item) return;
  // Only the colours given are changed; a missing one leaves that colour as it was.
  if (body) item->setBodyColor(body);
  if (edge) item->setEdgeColor(edge);
  if (text) item->setTextColor(text);
  item->setNeedsDisplay();
}

void CanvasView::balloonChangeEdgeVisibility(bool visible) {
  auto item = selectedItem();
  if (!item) return;
  item->setEdgeVisible(visible);
  item->setNeedsDisplay();
}

void CanvasView::balloonChangeAlphaIncrease(bool increase) {
  auto item = selectedItem();
  if (!item) return;
  // Stickers cannot fade below 0.1, while balloons can reach 0.
  const double low = item->isSticker() ? kMinStickerAlpha : 0;
  item->setAlpha(stepClamped(item->alpha(), increase, kAlphaStep, low, 1.0));
  item->setNeedsDisplay();
}

void CanvasView::balloonChangeShadowType(ShadowType type) {
  auto item = selectedItem();
  if (!item) return;
  item->setShadowType(type);
  item->setNeedsDisplay();
}

void CanvasView::balloonChangeTextShadowType(TextShadowType type) {
  auto item = selectedItem();
  if (!item) return;
  item->setTextShadowType(type);
  item->setNeedsDisplay();
}

void CanvasView::balloonChangeTextWithFontNameAlign(const std::optional<std::string>& text,
                                                    const std::string& fontName, int align) {
  auto item = selectedItem();
  if (!item) return;
  // The font is stored as the last used one only when it actually changes.
  if (fontName != item->fontName()) {
    setObjectDefault(kLastUsedFontNameKey, core::Value(fontName));
    item->setFontName(fontName);
  }
  item->setText(text);
  item->setAlign(align);
  item->updateText();
  item->setNeedsDisplay();
}

void CanvasView::balloonChangeTextSizeRatioIncrease(bool increase) {
  auto item = selectedItem();
  if (!item) return;
  const double ratio = item->textSizeRatio();
  if (increase) {
    // At either bound the method returns before updateText. Otherwise the ratio moves by 0.05 and
    // is capped at the bound.
    if (ratio == Balloon::kMaximumTextSizeRatio) return;
    item->setTextSizeRatio(std::min(ratio + kTextSizeRatioStep, Balloon::kMaximumTextSizeRatio));
  } else {
    if (ratio == Balloon::kMinimumTextSizeRatio) return;
    item->setTextSizeRatio(std::max(ratio - kTextSizeRatioStep, Balloon::kMinimumTextSizeRatio));
  }
  item->updateText();
  item->setNeedsDisplay();
}

void CanvasView::stickerChangeShadowType(ShadowType type) {
  auto sticker = selectedSticker();
  if (!sticker) return;
  sticker->setShadowType(type);
  sticker->setNeedsDisplay();
}

std::optional<gfx::Color> CanvasView::getCurrentCellFillColor() const {
  auto cell = selectedSection();
  return cell ? cell->cellColor() : std::nullopt;
}

std::optional<gfx::Color> CanvasView::getCurrentCellOverlayColor() const {
  auto cell = selectedSection();
  return cell ? cell->overlayColor() : std::nullopt;
}

std::optional<gfx::Color> CanvasView::getCurrentItemBodyColor() const {
  auto item = selectedItem();
  return item ? item->bodyColor() : std::nullopt;
}

std::optional<gfx::Color> CanvasView::getCurrentItemEdgeColor() const {
  auto item = selectedItem();
  return item ? item->edgeColor() : std::nullopt;
}

std::optional<gfx::Color> CanvasView::getCurrentItemTextColor() const {
  auto item = selectedItem();
  return item ? item->textColor() : std::nullopt;
}

void CanvasView::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  // Only the second button of the remove alert removes anything.
  if (alert.tag() != kRemoveAlertTag || buttonIndex != 1) return;
  const int index = selectedItemIndex();
  if (index < 0) return;
  auto item = page_->items()[static_cast<size_t>(index)];
  // The selection is cleared before the erase, so it is not left pointing at the removed index.
  unselect();
  item->removeItemView();
  page_->items().erase(page_->items().begin() + index);
  redraw();
}

// ---- Drawing ----

void CanvasView::redraw() {
  // A whole redraw outranks a photos-only one, and repeated calls before the next layout make a
  // single pass.
  if (redrawPending_ == PendingRedraw::Whole) return;
  redrawPending_ = PendingRedraw::Whole;
  setNeedsLayout();
}

void CanvasView::redrawPhotos() {
  // A photos-only request never replaces a pending whole redraw.
  if (redrawPending_ != PendingRedraw::None) return;
  redrawPending_ = PendingRedraw::Photos;
  setNeedsLayout();
}

void CanvasView::redrawIfNeeded() {
  if (redrawPending_ == PendingRedraw::None) return;
  const bool photosOnly = redrawPending_ == PendingRedraw::Photos;
  // The flag is cleared before drawing, so redraws asked for during the drawing schedule another
  // pass.
  redrawPending_ = PendingRedraw::None;
  drawRect(photosOnly);
}

void CanvasView::layoutSubviews() {
  ui::View::layoutSubviews();
  redrawIfNeeded();
}

void CanvasView::drawRect(bool photosOnly) {
  if (!page_) return;
  const gfx::Rect pageRect = calcPageRect();
  // Copied because drawPhotos clears the list and the GL drawing fills it again.
  const std::vector<int> undrawnBefore = undrawnCells_;
  const bool drawn = drawPhotos(pageRect);
  // During a photo drag the cairo surface keeps its last drawing, unless it has photos of its own to draw;
  // so it does when only the photos changed (textures came in), unless the cells it draws changed.
  const bool keepFrame =
      drawn && ((photoDragging() && undrawnCells_.empty()) || (photosOnly && undrawnCells_ == undrawnBefore));
  if (!keepFrame) quartzView_->setNeedsDisplay();
  logMemoryUsage("canvas draw");
}

void CanvasView::takePhotoSurface() {
  // The future stops being valid after get, so the surface is taken once, whether it worked or
  // not.
  if (!pendingSurface_.valid()) return;
  GLView::SurfaceResult surface = pendingSurface_.get();
  // On a setup error, glView_ stays empty and cairo draws the photos for the rest of the canvas's
  // life.
  if (!surface) {
    core::log("CanvasView: no OpenGL ES surface (%s): %s; the photos are drawn with cairo",
              gl::setupStepName(surface.error().step), surface.error().message.c_str());
    return;
  }
  glView_ = GLView::initWithFrameSurface(photoSurfaceFrame_, std::move(*surface));
  if (!glView_) {
    core::log("CanvasView: the photos are drawn with cairo");
    return;
  }
  glView_->setMultipleTouchEnabled(true);
  glView_->setDelegate(self());
  // Inserted below the QuartzView, so the frame, handles and selection are drawn over the photos.
  insertSubviewBelow(glView_, quartzView_);
}

const std::shared_ptr<GLView>& CanvasView::glView() {
  // The worker's surface is taken first, so callers see the GL view as soon as it exists.
  takePhotoSurface();
  return glView_;
}

// Returns true only when the GL view drew. False means cairo must draw the photos.
bool CanvasView::drawPhotos(const gfx::Rect& pageRect) {
  undrawnCells_.clear();
  takePhotoSurface();
  if (!glView_) return false;
  if (glView_->drawInRect(pageRect)) return true;
  // A photo surface that cannot draw (its context cannot be made current here any more, or its drawing
  // cannot be read back) would leave the cells empty: cairo draws the photos from now on.
  core::log("CanvasView: the photo surface failed; the photos are drawn with cairo from now on");
  glView_->removeFromSuperview();
  glView_.reset();
  return false;
}

void CanvasView::eaglViewRequestDrawInRectWithRenderer(EAGLView&, const gfx::Rect& rect,
                                                       const gl::Renderer& renderer) {
  if (!page_) return;
  std::weak_ptr<CanvasView> weak = self();
  auto drawAgain = [weak] {
    if (auto canvas = weak.lock()) canvas->redrawPhotos();
  };
  // Each drawing may spend 12 ms making textures. The callback posts a photos-only redraw, and
  // pages with 8 or more waiting cells make their texels on workers.
  Page::TextureBudget budget{kTextureSecondsPerDrawing,
                             [drawAgain] { core::RunLoop::main().post(drawAgain); }};
  budget.texelsOnWorkerFromWaitingCells = kTexelsOnWorkerFromWaitingCells;
  // The cells the GL drawing left out are kept for quartzViewRequestDrawWithContext to draw with
  // cairo.
  undrawnCells_ = page_->glDrawImageForPageRect(renderer, rect, &budget);
  // On a later turn, so that touches and the rest of the window are served between the drawings.
  if (budget.texturesPending) core::RunLoop::main().post(drawAgain);
}

void CanvasView::quartzViewRequestDrawWithContext(QuartzView&, gfx::Context& context) {
  if (!page_) return;
  takePhotoSurface();  // which surface draws the photos is settled before either draws
  const gfx::Rect r = calcPageRect();
  if (bDrawForExport_) {
    gfx::Rect grown = r;
    // For export, the clip is the page rect grown by 1 on every side. insetRectBy changes its
    // argument, hence the copy.
    context.clipToRect(insetRectBy(grown, -1, -1, -1, -1));
  }
  // Cairo draws the whole photos only when there is no GL view.
  if (!glView_) page_->drawImageForPageRect(context, r);
  context.save();
  // From here the page draws in page-local coordinates, with its origin at the page rect's corner.
  context.translate(r.origin.x, r.origin.y);
  if (glView_) {
    // With a GL view, cairo draws just the cells it left undrawn, each from its section's drawing
    // image.
    for (int cell : undrawnCells_) {
      const auto& section = page_->sections()[static_cast<size_t>(cell)];
      page_->drawSectionPageSizeWithImage(context, cell, section->drawingImage());
    }
  }
  page_->drawFramePageSizeForExport(context, r.size, false);
  // Handles are drawn only in Layout mode with the handles shown.
  if (mode_ == CanvasEditMode::Layout && bShowHandler_) drawHandlePageSize(context, r.size);
  if (selection_ == CanvasSelection::Cell)
    page_->drawSelectionPageSizeSectionMoving(context, r.size, selectIndex_, bSectionTouching_);
  context.restore();
  // Cutting lines are drawn after restore, in canvas coordinates, and left out for export.
  if (!bDrawForExport_) drawCuttingLinePageRect(context, r);
}

void CanvasView::drawHandlePageSize(gfx::Context& context, gfx::Size pageSize) const {
  if (!page_->tmpl()) return;
  const gfx::Rect area = page_->calcImageRect(gfx::Rect({0, 0}, pageSize));
  const std::vector<QMVertex> handles = page_->tmpl()->handles();
  if (handles.empty()) return;
  for (const QMVertex& vertex : handles) {
    // Vertex positions are fractions of the image rect. Example: (0.5, 0.25) in a rect at (10, 10)
    // of 200 by 100 gives (110, 35).
    const gfx::Point centre{vertex.position().x * area.size.width + area.origin.x,
                            vertex.position().y * area.size.height + area.origin.y};
    const bool open = vertex.type() == VertexType::Open;
    const double size = open ? kOpenHandleDot : kHandleDot;
    gfx::Point at = centre;
    if (vertex.type() == VertexType::Attach && !vertex.lineIndexs().empty()) {
      // The first line index picks the shift: 0 moves the dot down, 1 left, 2 up, 3 right, each by
      // 3 points; other indexes leave it in place.
      switch (vertex.lineIndexs().front()) {
        case 0:
          at.y += kAttachNudge;
          break;
        case 1:
          at.x -= kAttachNudge;
          break;
        case 2:
          at.y -= kAttachNudge;
          break;
        case 3:
          at.x += kAttachNudge;
          break;
        default:
          break;
      }
    }
    context.save();
    context.setShadow({2, 2}, 1, colorHandleShadow_);
    // The dots are solid red with nothing selected and half transparent while something is
    // selected.
    context.setFillColor(gfx::Color{1, 0, 0, selectIndex_ < 0 ? 1.0 : 0.5});
    gfx::Path dot;
    dot.addEllipseInRect(rectCenteredAtPoint(at, {size, size}));
    context.fillPath(dot);
    context.restore();
    if (open) {
      gfx::Path middle;
      // The white centre sits on the vertex itself; open vertices are never shifted.
      middle.addEllipseInRect(rectCenteredAtPoint(centre, {kOpenHandleCentre, kOpenHandleCentre}));
      context.setFillColor(gfx::Color::white());
      context.fillPath(middle);
    }
  }
}

void CanvasView::drawCuttingLinePageRect(gfx::Context& context, const gfx::Rect& pageRect) const {
  gfx::Rect g = pageRect;
  // The page rect is grown by one to two points per side before the items are tested against it.
  insetRectBy(g, -2, -1, -1, -2);
  bool left = false, right = false, top = false, bottom = false;
  for (const auto& item : page_->items()) {
    // Item body rects are page-relative, so they are moved by the grown rect's origin before the
    // edges are compared.
    const gfx::Rect body = item->bodyRect().offsetBy(g.origin.x, g.origin.y);
    left |= body.minX() < g.minX();
    right |= body.maxX() > g.maxX();
    top |= body.minY() < g.minY();
    bottom |= body.maxY() > g.maxY();
  }
  // A line is drawn only on a side that some item crosses; with no items, or none crossing,
  // nothing is drawn.
  if (!(left || right || top || bottom)) return;
  context.save();
  // Red dashes, 4 on and 3 off, one point wide and not antialiased.
  context.setShouldAntialias(false);
  context.setLineWidth(1);
  context.setLineDash(0, {4, 3});
  context.setStrokeColor(gfx::Color{1, 0, 0, 1});
  const double o = kCuttingLineOverhang;
  auto line = [&](gfx::Point from, gfx::Point to) {
    gfx::Path path;
    path.moveTo(from);
    path.lineTo(to);
    context.strokePath(path);
  };
  if (left) line({g.minX(), g.minY() - o}, {g.minX(), g.maxY() + o});
  if (right) line({g.maxX(), g.minY() - o}, {g.maxX(), g.maxY() + o});
  if (top) line({g.minX() - o, g.minY()}, {g.maxX() + o, g.minY()});
  if (bottom) line({g.minX() - o, g.maxY()}, {g.maxX() + o, g.maxY()});
  context.restore();
}

}  // namespace quilt
