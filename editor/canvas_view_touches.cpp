// Touch editing on the canvas: one finger selects and drags layout handles, photos and items (moving,
// resizing, turning, dragging the tail), a photo dragged into another cell swaps the two photos, two
// fingers pinch and turn a photo, and a double tap edits a balloon's text or zooms the canvas.
#include <cmath>

#include "editor/canvas_view.h"
#include "foundation/geometry_utilities.h"
#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "foundation/ui/rect_arithmetic.h"

namespace quilt {

namespace {

// Items never shrink below this on either axis.
constexpr double kMinItemSide = 35;

// Small moves on one axis leave the palette where it is.
bool movedDiagonally(gfx::Point d) {
  // Both axes must move more than a point; for example, (3, 0.5) counts as not diagonal.
  return std::fabs(d.x) > 1 && std::fabs(d.y) > 1;
}

gfx::Point minus(gfx::Point a, gfx::Point b) {
  return {a.x - b.x, a.y - b.y};
}

}  // namespace

// Only the set's first touch is read. Its location is made page-relative, because the page's hit
// tests take the page size rather than canvas coordinates.
void CanvasView::touchesBegan(const ui::TouchSet& touches, const ui::Event&) {
  if (disableEditing_ || touches.empty() || !page_) return;
  const ui::TouchPtr& touch = touches.front();
  const gfx::Point location = touch->locationInView(this);
  const gfx::Rect r = calcPageRect();
  const gfx::Point p = minus(location, r.origin);
  const gfx::Size s = r.size;
  auto owner = delegate();
  auto editor = uiDelegate();

  // On a double tap, a hit balloon opens the text editor and a hit sticker does nothing. A miss
  // toggles zoom at the canvas location, since the scroll view zooms canvas coordinates.
  if (touch->tapCount() >= 2) {
    const auto hit = page_->testPointInBalloonPageSizeSelectionDetail(p, s, selectedBalloonIndex(), false);
    if (hit) {
      const auto& item = page_->items()[static_cast<size_t>(hit->index)];
      if (item->isBalloon() && owner) owner->requestTextEditForBalloon(item);
    } else if (owner) {
      owner->requestSetScaleForPoint(location);
    }
    return;
  }

  // While layout handles are shown, only handles can be grabbed, and a miss leaves the selection
  // as it was.
  if (mode_ == CanvasEditMode::Layout && bShowHandler_) {
    const int handle = page_->testHandlePageSize(p, s);
    if (handle < 0) return;
    selectIndex(CanvasSelection::Handle, handle);
    if (owner) owner->requestSetCanCancelContentTouch(false);
    return;
  }

  // The hit test gets the selected item's index and whether an item is the current selection.
  const auto hit = page_->testPointInBalloonPageSizeSelectionDetail(p, s, selectedItemIndex(),
                                                                    selection_ == CanvasSelection::Item);
  if (hit) {
    // The top-left control asks to confirm removal, with this view as the alert's delegate. In
    // both branches the item tools are shown.
    if (hit->type == ItemHitType::TopLeft) {
      const bool sticker = selectedSticker() != nullptr;
      showConfirmAlert(
          kRemoveAlertTag, localizedText(sticker ? "REMOVE_STICKER_TITLE" : "REMOVE_BALLOON_TITLE"),
          localizedText(sticker ? "REMOVE_STICKER" : "REMOVE_BALLOON"), self(), std::nullopt, std::nullopt);
    } else {
      // The part that was hit decides, in moveItem, whether later moves drag, resize, turn or move
      // the tail.
      selectIndex(CanvasSelection::Item, hit->index);
      balloonHitType_ = hit->type;
      bMoving_ = true;
      if (owner) owner->requestSetCanCancelContentTouch(false);
    }
    if (editor) editor->requestToolShowForSelection(true, CanvasSelection::Item);
    return;
  }

  // A cell touch reselects only when a different cell is hit. bSectionTouching_ stays set until
  // endGesture.
  const int cell = page_->testPointInSectionPageSize(p, s);
  if (cell >= 0) {
    if (!(selection_ == CanvasSelection::Cell && selectIndex_ == cell))
      selectIndex(CanvasSelection::Cell, cell);
    if (owner) owner->requestSetCanCancelContentTouch(false);
    if (editor) editor->requestToolShowForSelection(true, CanvasSelection::Cell);
    bSectionTouching_ = true;
    redraw();
    return;
  }

  // A touch on nothing clears any selection and hides the tools.
  if (selection_ != CanvasSelection::None) {
    unselect();
    if (editor) editor->requestToolShowForSelection(false, CanvasSelection::None);
  }
}

// Moves act on whatever touchesBegan selected.
void CanvasView::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
  if (touches.empty() || !page_) return;
  const ui::TouchPtr& touch = touches.front();
  const gfx::Point current = touch->locationInView(this);
  const gfx::Point previous = touch->previousLocationInView(this);

  if (mode_ == CanvasEditMode::Layout && bShowHandler_) {
    if (selection_ == CanvasSelection::Handle) moveHandle(current, previous);
    return;
  }
  if (selection_ == CanvasSelection::Item) {
    moveItem(current, previous);
    return;
  }
  if (selection_ != CanvasSelection::Cell) return;
  // One finger on screen drags the cell's photo, while two or more pinch and turn it.
  if (event.allTouches().size() < 2)
    moveCellPhoto(current, previous);
  else
    pinchCellPhoto(event);
  bMoving_ = true;
  redraw();
}

// The finger's delta becomes a fraction of the image area. For example, 10 points across a
// 200-point-wide area gives 0.05. An area with no size is skipped.
void CanvasView::moveHandle(gfx::Point current, gfx::Point previous) {
  const gfx::Rect area = page_->calcImageRect(calcPageRect());
  const double w = area.size.width, h = area.size.height;
  if (w <= 0 || h <= 0) return;
  page_->moveHandleAtIndexWithDelta(selectIndex_,
                                    {current.x / w - previous.x / w, current.y / h - previous.y / h});
  redraw();
}

void CanvasView::moveItem(gfx::Point current, gfx::Point previous) {
  auto item = selectedItem();
  if (!item) return;
  const gfx::Point d = minus(current, previous);
  const gfx::Rect body = item->bodyRect();
  const gfx::Point tail = item->tailOffset();

  // A resized rect keeps its old extent on an axis that would fall below the minimum; a kept height
  // leaves the tail where it was.
  auto resize = [&](gfx::Rect next, double dy, double tailSign) {
    // When the new width or height would fall under kMinItemSide, that axis keeps the old rect.
    // Zeroing dy then leaves the tail where it is.
    if (next.size.width < kMinItemSide) {
      next.origin.x = body.origin.x;
      next.size.width = body.size.width;
    }
    if (next.size.height < kMinItemSide) {
      next.origin.y = body.origin.y;
      next.size.height = body.size.height;
      dy = 0;
    }
    // The tail moves by ±dy with the body's changing height; the top-right corner passes −1 and
    // the bottom corners +1.
    item->setTailOffset({tail.x, tail.y + tailSign * dy});
    item->setBodyRect(next);
    item->updateText();
  };

  // With no recorded hit part, a move drags the whole body.
  switch (balloonHitType_.value_or(ItemHitType::Body)) {
    case ItemHitType::Tail:
      item->setTailOffset({tail.x + d.x, tail.y + d.y});
      break;
    case ItemHitType::TopRight:
      // A turnable item rotates by the angle, around the body centre, between the previous and
      // current finger points in page units. Otherwise the top edge follows the finger's y and the
      // right edge its x. For example, d = (5, −4) raises the top by 4, adds 4 to the height and
      // adds 5 to the width.
      if (item->canRotate()) {
        const gfx::Point centre = rectCenter(body);
        const gfx::Point from = pagePoint(previous), to = pagePoint(current);
        item->rotate(item->angle() + angleBetweenVectors(centre.x, centre.y, from.x, from.y, to.x, to.y));
      } else {
        resize({body.origin.x, body.origin.y + d.y, body.size.width + d.x, body.size.height - d.y}, d.y, -1);
      }
      break;
    case ItemHitType::BottomRight:
    case ItemHitType::BottomLeft: {
      // The finger's movement along the item's own (possibly turned) axes; the opposite corner stays.
      const gfx::AffineTransform unturn = gfx::AffineTransform::rotation(-item->angle());
      const gfx::Point c = unturn.apply(current), p = unturn.apply(previous);
      // l grows the width toward the dragged side and m grows the height. The origin shift by (l −
      // d.x)/2 keeps the opposite corner. For example, an unturned BottomLeft with d.x = −6 gives
      // l = 6, moves the origin 6 left and widens by 6, so the right edge stays.
      const double l = balloonHitType_ == ItemHitType::BottomRight ? c.x - p.x : p.x - c.x;
      const double m = c.y - p.y;
      resize({body.origin.x - (l - d.x) * 0.5, body.origin.y - (m - d.y) * 0.5, body.size.width + l,
              body.size.height + m},
             d.y, 1);
      break;
    }
    // Body hits and any remaining parts move the whole item by the delta.
    default:
      item->move(body.offsetBy(d.x, d.y));
      break;
  }
  // Only diagonal moves hide the palette.
  if (movedDiagonally(d))
    if (auto editor = uiDelegate()) editor->requestPaletteShow(false);
}

void CanvasView::moveCellPhoto(gfx::Point current, gfx::Point previous) {
  auto cell = selectedSection();
  if (!cell) return;
  const gfx::Point d = minus(current, previous);
  const gfx::Rect r = calcPageRect();
  const int under = page_->testPointInSectionPageSize(minus(current, r.origin), r.size);
  // Over the same cell or outside all cells, the photo slides within its cell. Over another cell,
  // the photos swap, and the selection follows only when changeSectionFromTo reports success.
  if (under < 0 || under == selectIndex_) {
    cell->setTransform(cell->transform().concat(gfx::AffineTransform::translation(d.x, d.y)));
  } else if (page_->changeSectionFromTo(selectIndex_, under)) {
    selectIndex_ = under;
  }
  if (movedDiagonally(d))
    if (auto editor = uiDelegate()) editor->requestPaletteShow(false);
}

void CanvasView::pinchCellPhoto(const ui::Event& event) {
  auto cell = selectedSection();
  if (!cell) return;
  const ui::TouchSet& fingers = event.allTouches();
  auto locations = [this](const ui::TouchPtr& finger) {
    return TouchLocations{finger->locationInView(this), finger->previousLocationInView(this)};
  };
  // Exactly one flip mirrors the photo, which reverses its turning direction, so that case is
  // passed as invert.
  const bool invert = cell->hFlip() != cell->vFlip();
  // The transform is built from the first two touches of the event's full set.
  cell->setTransform(
      pinchRotateTransform(cell->transform(), locations(fingers[0]), locations(fingers[1]), invert));
  if (auto editor = uiDelegate()) editor->requestPaletteShow(false);
}

// Ended and cancelled touches share one teardown. A handle selection is dropped, while an item
// stays selected but loses focus. Touches become cancellable again and the drag flags reset.
void CanvasView::endGesture() {
  if (selection_ == CanvasSelection::Handle) unselect();
  if (auto item = selectedItem()) item->defocus();
  if (auto owner = delegate()) owner->requestSetCanCancelContentTouch(true);
  bSectionTouching_ = false;
  bMoving_ = false;
  redraw();
}

void CanvasView::touchesEnded(const ui::TouchSet&, const ui::Event&) {
  endGesture();
}

void CanvasView::touchesCancelled(const ui::TouchSet&, const ui::Event&) {
  endGesture();
}

}  // namespace quilt
