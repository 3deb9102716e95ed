// The canvas's page, modes, selection, tool operations and drawing.
#include <gtest/gtest.h>

#include <future>
#include <numbers>
#include <thread>

#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/device_checks.h"
#include "foundation/enum_values.h"
#include "model/frame_pattern_preparation.h"
#include "platform/core/run_loop.h"
#include "platform/gl/context.h"
#include "platform/graphics/pixel_formats.h"
#include "platform/ui/compositor.h"
#include "platform/ui/controls/alert_view.h"
#include "tests/core/scratch_folder.h"
#include "tests/editor/canvas_test_support.h"

namespace quilt::testing {
namespace {

// Speech balloons cannot turn, while the Question type, the first sticker, can.
constexpr BalloonBodyType kSpeech = BalloonBodyType::Speech;          // a balloon that does not rotate
constexpr BalloonBodyType kFirstSticker = BalloonBodyType::Question;  // stickers rotate

using CanvasViewTest = CanvasFixture;

// The item is pushed into the page before setPage, so setPage itself must build its view and add
// it to the canvas.
TEST_F(CanvasViewTest, SettingAPageTellsTheOwnerAndLaysTheItemsOnTheCanvas) {
  auto page = catalogPage(4);
  auto item = Balloon::create(kSpeech, false);
  item->setBodyRect({20, 20, 120, 80});
  page->items().push_back(item);
  page->setBgColor(gfx::Color{0.2, 0.4, 0.6, 1});
  canvas_->setPage(page);
  EXPECT_EQ(owner_->pageChanges, 1);
  EXPECT_EQ(owner_->background, (gfx::Color{0.2, 0.4, 0.6, 1}));
  ASSERT_TRUE(item->itemView());
  EXPECT_EQ(item->itemView()->superview(), canvas_);
  // The page rect is the page fitted into the 320 x 393 bound with a 10-point inset on each side.
  EXPECT_EQ(canvas_->calcPageRect(), page->calcPageRectWithInset({0, 0, 320, 393}, {10, 10, 10, 10}));

  // Another page: the old page's item views leave the canvas.
  canvas_->setPage(catalogPage(2));
  // Setting another page takes the old page's item views away.
  EXPECT_FALSE(item->itemView());
}

TEST_F(CanvasViewTest, SetPageDropsOnlyASelectionTheNewPageDoesNotHave) {
  canvas_->setPage(catalogPage(4));
  canvas_->selectIndex(CanvasSelection::Cell, 3);
  canvas_->setPage(catalogPage(4));
  // The selection survives a new page only if its index still exists there: cell 3 on a four-cell
  // page.
  EXPECT_EQ(canvas_->selectedSectionIndex(), 3) << "the new page has a fourth cell";
  canvas_->setPage(catalogPage(2));
  EXPECT_EQ(canvas_->selection(), CanvasSelection::None);
  EXPECT_EQ(canvas_->selectIndex(), -1);

  auto page = catalogPage(2);
  canvas_->setPage(page);
  auto item = addItem(kSpeech, {10, 10, 100, 60});
  canvas_->setPage(page);
  EXPECT_EQ(canvas_->selectedItem(), item) << "the same page keeps its item selected";
  // A copy has its own item objects, so the old item selection cannot carry over.
  canvas_->setPage(Page::pageWithPage(*page, {320, 393}));
  EXPECT_EQ(canvas_->selection(), CanvasSelection::None) << "a copy has other items";
  canvas_->setPage(nullptr);
  // With no page the page rect is empty.
  EXPECT_EQ(canvas_->calcPageRect(), gfx::Rect());
}

TEST_F(CanvasViewTest, EditModesKeepOnlyTheSelectionThatFits) {
  canvas_->setPage(catalogPage(4));
  // Selecting a cell switches to photo mode; choosing the same mode again keeps that selection.
  canvas_->selectIndex(CanvasSelection::Cell, 1);
  EXPECT_EQ(canvas_->mode(), CanvasEditMode::Photo);
  canvas_->changeEditMode(CanvasEditMode::Photo);
  EXPECT_EQ(canvas_->selectedSectionIndex(), 1);
  canvas_->changeEditMode(CanvasEditMode::Balloon);
  EXPECT_EQ(canvas_->selection(), CanvasSelection::None);

  auto balloon = addItem(kSpeech, {10, 10, 100, 60});
  EXPECT_EQ(canvas_->mode(), CanvasEditMode::Balloon);
  canvas_->changeEditMode(CanvasEditMode::Balloon);
  EXPECT_EQ(canvas_->selectedBalloon(), balloon);
  // Changing to another mode drops a selection that does not fit it.
  canvas_->changeEditMode(CanvasEditMode::Sticker);
  EXPECT_EQ(canvas_->selection(), CanvasSelection::None);

  auto sticker = addItem(kFirstSticker, {50, 50, 80, 80});
  EXPECT_EQ(canvas_->mode(), CanvasEditMode::Sticker);
  EXPECT_EQ(canvas_->selectedSticker(), sticker);
  EXPECT_FALSE(canvas_->selectedBalloon());
  // Index 0 is the balloon, so selecting it switches back to balloon mode.
  canvas_->selectIndex(CanvasSelection::Item, 0);
  EXPECT_EQ(canvas_->mode(), CanvasEditMode::Balloon) << "selecting a balloon switches to balloon mode";
  canvas_->changeEditMode(CanvasEditMode::Layout);
  EXPECT_EQ(canvas_->selection(), CanvasSelection::None);

  // Leaving the stage (mode None twice) drops a selection made meanwhile.
  canvas_->changeEditMode(CanvasEditMode::None);
  // A selection made while the mode is None is dropped when the stage is left again, even after a
  // pass through photo mode.
  canvas_->selectIndex(CanvasSelection::Cell, 0);
  canvas_->changeEditMode(CanvasEditMode::Photo);
  canvas_->changeEditMode(CanvasEditMode::None);
  EXPECT_EQ(canvas_->selection(), CanvasSelection::None);

  canvas_->selectIndex(CanvasSelection::Cell, 0);
  canvas_->showHandler(true);
  EXPECT_EQ(canvas_->selection(), CanvasSelection::None) << "showing the handles clears the selection";
}

TEST_F(CanvasViewTest, FrameStepsStayInTheirRanges) {
  auto page = catalogPage(4);
  canvas_->setPage(page);
  const double maxOut = maxOutFrameThickness(4), maxIn = maxInFrameThickness(4);
  // Starting 0.25 below the maximum, an increase stops at the maximum rather than going past it;
  // from 0.25, a decrease stops at 0.
  page->setOutFrameThickness(maxOut - 0.25);
  canvas_->frameOutBorderChangedByIncrease(true);
  EXPECT_DOUBLE_EQ(page->outFrameThickness(), maxOut);
  page->setOutFrameThickness(0.25);
  canvas_->frameOutBorderChangedByIncrease(false);
  EXPECT_DOUBLE_EQ(page->outFrameThickness(), 0);
  // At its maximum, the inner frame stays put on an increase and loses 0.5 on a decrease.
  page->setInFrameThickness(maxIn);
  canvas_->frameInBorderChangedByIncrease(true);
  EXPECT_DOUBLE_EQ(page->inFrameThickness(), maxIn);
  canvas_->frameInBorderChangedByIncrease(false);
  EXPECT_DOUBLE_EQ(page->inFrameThickness(), maxIn - 0.5);
  // From 59, an increase stops at the largest bottom frame thickness.
  page->setBottomFrameThickness(59);
  canvas_->frameBottomBorderChangedByIncrease(true);
  EXPECT_DOUBLE_EQ(page->bottomFrameThickness(), maxBottomFrameThickness());

  // On a PIP page the inner frame step does nothing, so the value stays where the last step left
  // it.
  page->setPhotoType(PhotoType::PIP);
  canvas_->frameInBorderChangedByIncrease(false);
  EXPECT_DOUBLE_EQ(page->inFrameThickness(), maxIn - 0.5) << "no inner frame step on a PIP page";

  // Choosing a frame colour clears the pattern image; the background colour goes to the owner.
  page->setPatternImage(syntheticPhoto(8, 8));
  canvas_->frameColorChanged(gfx::Color{0, 0, 1, 1});
  EXPECT_FALSE(page->patternImage()) << "a frame colour replaces the pattern";
  EXPECT_EQ(page->frameColor(), (gfx::Color{0, 0, 1, 1}));
  canvas_->frameBackgroundColorChanged(gfx::Color{1, 1, 0, 1});
  EXPECT_EQ(owner_->background, (gfx::Color{1, 1, 0, 1}));
}

TEST_F(CanvasViewTest, PhotoOperationsActOnTheSelectedCellOnly) {
  auto page = catalogPage(4);
  canvas_->setPage(page);
  const auto before = page->sections()[2]->transform();
  // Without a selected cell, turning and zooming change nothing and the next sub effect is −1.
  canvas_->photoRotated(true);
  canvas_->photoZoom(2);
  EXPECT_EQ(page->sections()[2]->transform(), before) << "nothing without a selected cell";
  EXPECT_EQ(canvas_->photoNextSubEffectForEffect(PhotoEffect::Sepia2), -1);

  canvas_->selectIndex(CanvasSelection::Cell, 2);
  auto cell = page->sections()[2];
  cell->resetTransform();
  canvas_->photoMoveXAndY(10, 0);
  canvas_->photoZoom(2);  // appended: the move doubles too
  // A 10-point move followed by a zoom of 2 appended after it puts the photo's origin at (20, 0).
  EXPECT_EQ(cell->transform().apply(gfx::Point{0, 0}), (gfx::Point{20, 0}));
  // false flips horizontally, true vertically; the horizontal flip moves the origin from (20, 0)
  // to (−20, 0).
  canvas_->photoFliped(false);
  EXPECT_TRUE(cell->hFlip());
  EXPECT_EQ(cell->transform().apply(gfx::Point{0, 0}), (gfx::Point{-20, 0}));
  canvas_->photoFliped(true);
  EXPECT_TRUE(cell->vFlip());
  canvas_->photoResetTransform();
  // After a reset, a 90-degree turn sends (1, 0) to (0, 1) within rounding.
  canvas_->photoRotate(90);
  const gfx::Point turned = cell->transform().apply(gfx::Point{1, 0});
  EXPECT_NEAR(turned.x, 0, 1e-9);
  EXPECT_NEAR(turned.y, 1, 1e-9);

  cell->setOverlayStrength(0.2);
  // A decrease from 0.2 leaves 0.2, and an increase from 0.98 stops at 1.0.
  canvas_->photoOverlayStrengthIncrease(false);
  EXPECT_DOUBLE_EQ(cell->overlayStrength(), 0.2);
  cell->setOverlayStrength(0.98);
  canvas_->photoOverlayStrengthIncrease(true);
  EXPECT_DOUBLE_EQ(cell->overlayStrength(), 1.0);
  // Giving a colour sets the vignette overlay; giving none turns the overlay off.
  canvas_->photoOverlayColorChanged(gfx::Color{1, 0, 0, 1});
  EXPECT_EQ(cell->overlayType(), CellOverlay::Vignette);
  canvas_->photoOverlayColorChanged(std::nullopt);
  EXPECT_EQ(cell->overlayType(), CellOverlay::None);
  canvas_->photoFillColorChanged(gfx::Color{0, 1, 0, 1});
  EXPECT_EQ(canvas_->getCurrentCellFillColor(), (gfx::Color{0, 1, 0, 1}));
  // Hiding acts on the selected cell only; cell 1 stays shown.
  canvas_->photoHideShowChanged(HideType::Hidden);
  EXPECT_EQ(cell->hideType(), HideType::Hidden);
  EXPECT_EQ(page->sections()[1]->hideType(), HideType::Shown);
}

TEST_F(CanvasViewTest, AllCellsStepThroughSubEffectsTogether) {
  auto page = catalogPage(4);
  canvas_->setPage(page);
  PhotoEffect effect = PhotoEffect::None;
  // The first effect with more than one sub effect, skipping Random.
  for (PhotoEffect e : allEnumValues<PhotoEffect>())
    if (e != PhotoEffect::Random && subEffectCount(e) > 1) {
      effect = e;
      break;
    }
  ASSERT_TRUE(hasSubEffects(effect));
  const int count = subEffectCount(effect);
  // Not every cell has the effect yet, so the next sub effect starts at 0.
  EXPECT_EQ(canvas_->photoNextSubEffectForAllEffect(effect), 0) << "not every cell has the effect yet";
  // count + 1 steps: the first step gives every cell sub effect 0, each later step moves all cells
  // on together, and step `count` wraps back to 0.
  for (int step = 0; step <= count; ++step) {
    canvas_->photoAllEffectChanged(effect);
    for (const auto& cell : page->sections()) {
      EXPECT_EQ(cell->effect(), effect);
      EXPECT_EQ(cell->subEffect(), step % count) << "step " << step;
    }
  }
  // Cell 1 is put one sub effect ahead of cell 0, so the cells are no longer in step.
  page->sections()[1]->loadEffectWithSubEffect(effect, (page->sections()[0]->subEffect() + 1) % count);
  EXPECT_EQ(canvas_->photoNextSubEffectForAllEffect(effect), 0) << "cells out of step start again";
  EXPECT_EQ(canvas_->photoNextSubEffectForAllEffect(PhotoEffect::None), 0);
}

TEST_F(CanvasViewTest, ANewPhotoGoesThroughTheTrayIntoTheSelectedCell) {
  auto page = catalogPage(4);
  canvas_->setPage(page);
  const gfx::ImagePtr photo = syntheticPhoto(40, 30, 2);
  // With no selected cell the photo never reaches the tray.
  canvas_->changePhoto(photo);
  EXPECT_TRUE(editor_->imports.empty()) << "no selected cell";

  canvas_->selectIndex(CanvasSelection::Cell, 1);
  page->sections()[1]->setImageIndex(7);
  // The tray gets the cell's image index 7, and the cell takes the returned photo and keeps the
  // same index.
  canvas_->changePhoto(photo);
  EXPECT_EQ(editor_->imports, std::vector<int>{7});
  EXPECT_EQ(page->sections()[1]->image(), photo);
  EXPECT_EQ(page->sections()[1]->imageIndex(), 7);

  // A tray that cannot store the photo leaves the cell as it was.
  editor_->refuseImports = true;
  // When the tray refuses the import, the cell keeps the photo it had.
  canvas_->changePhoto(syntheticPhoto(40, 30, 3));
  EXPECT_EQ(page->sections()[1]->image(), photo);
}

TEST_F(CanvasViewTest, NewItemsUpToFourteenThenTheAlert) {
  auto page = catalogPage(2);
  canvas_->setPage(page);
  // Even indices use body type 20 and odd ones a speech balloon, so both kinds are added up to the
  // limit of 14.
  for (int i = 0; i < CanvasView::kMaxItems; ++i)
    canvas_->balloonNewWithTypeOutlined(i % 2 ? kSpeech : BalloonBodyType{20}, false);
  ASSERT_EQ(page->items().size(), 14u);
  const auto& first = page->items()[0];
  // The first item sits at (10, 10), 120 wide, with the height given for that width and type.
  EXPECT_EQ(
      first->bodyRect(),
      (gfx::Rect{10, 10, 120, static_cast<double>(Balloon::getHeightForWidth(120, BalloonBodyType{20}))}));
  // The first item's edge differs from the speech balloon's black edge.
  EXPECT_EQ(first->edgeColor(), gfx::Color::fromRGB255(209, 255, 0)) << "a sticker's edge is lime";
  EXPECT_EQ(page->items()[1]->edgeColor(), gfx::Color::black());
  // Each new item is placed 10 points further down and to the right: the second starts at (20,
  // 20).
  EXPECT_EQ(page->items()[1]->bodyRect().origin, (gfx::Point{20, 20}));
  // Every new item asks the owner to scroll to it, and the newest one ends up selected.
  EXPECT_EQ(owner_->scrollPoints.size(), 14u);
  EXPECT_EQ(canvas_->selectedItemIndex(), 13);

  // A fifteenth item is refused: no item and no scroll request.
  canvas_->balloonNewWithTypeOutlined(kSpeech, false);
  EXPECT_EQ(page->items().size(), 14u) << "the fifteenth is refused";
  EXPECT_EQ(owner_->scrollPoints.size(), 14u);
}

TEST_F(CanvasViewTest, ItemStepsStayInTheirRanges) {
  canvas_->setPage(catalogPage(2));
  auto sticker = addItem(kFirstSticker, {10, 10, 80, 80});
  sticker->setAlpha(0.1);
  // A sticker's alpha at 0.1 stays there on a decrease, while a balloon's alpha at 0.05 goes down
  // to 0.
  canvas_->balloonChangeAlphaIncrease(false);
  EXPECT_DOUBLE_EQ(sticker->alpha(), 0.1);
  auto balloon = addItem(kSpeech, {10, 10, 100, 60});
  balloon->setAlpha(0.05);
  canvas_->balloonChangeAlphaIncrease(false);
  EXPECT_DOUBLE_EQ(balloon->alpha(), 0);

  // The text size ratio steps stop at 1.1 at the top and 0.3 at the bottom.
  balloon->setTextSizeRatio(1.08);
  canvas_->balloonChangeTextSizeRatioIncrease(true);
  EXPECT_DOUBLE_EQ(balloon->textSizeRatio(), 1.1);
  canvas_->balloonChangeTextSizeRatioIncrease(true);
  EXPECT_DOUBLE_EQ(balloon->textSizeRatio(), 1.1);
  balloon->setTextSizeRatio(0.32);
  canvas_->balloonChangeTextSizeRatioIncrease(false);
  EXPECT_DOUBLE_EQ(balloon->textSizeRatio(), 0.3);

  // Colours given as nullopt are left as they were.
  canvas_->balloonChangeBodyColorEdgeColorTextColor(gfx::Color{1, 0, 0, 1}, std::nullopt, std::nullopt);
  EXPECT_EQ(balloon->bodyColor(), (gfx::Color{1, 0, 0, 1}));
  EXPECT_EQ(balloon->textColor(), gfx::Color::black()) << "colours not given stay";
  // The selected item is the balloon, so this sticker step does nothing.
  canvas_->stickerChangeShadowType(ShadowType::Side);
  EXPECT_NE(balloon->shadowType(), ShadowType::Side) << "the sticker operation ignores a balloon";

  const std::string font = allFontNames().back();
  canvas_->balloonChangeTextWithFontNameAlign("Hello", font, 2);
  EXPECT_EQ(balloon->text(), "Hello");
  EXPECT_EQ(balloon->align(), 2);
  EXPECT_EQ(balloon->fontName(), font);
  // The chosen font is stored as the last used font.
  EXPECT_EQ(stringDefault(kLastUsedFontNameKey), font);
  // The text panel opens in the last font used: later suites in this process see a fresh install's.
  quilt_test::removeDefaults({kLastUsedFontNameKey});
}

TEST_F(CanvasViewTest, TheRemoveAnswerRemovesTheSelectedItem) {
  auto page = catalogPage(2);
  canvas_->setPage(page);
  auto kept = addItem(kSpeech, {10, 10, 100, 60});
  auto removed = addItem(kFirstSticker, {50, 50, 80, 80});
  // An alert built by hand and tagged as the remove question, so clickedButtonAtIndex handles it;
  // index 0 is NO and index 1 is YES.
  ui::AlertView question("REMOVE_STICKER_TITLE", "REMOVE_STICKER", {}, "NO", {"YES"});
  question.setTag(CanvasView::kRemoveAlertTag);
  canvas_->clickedButtonAtIndex(question, 0);
  EXPECT_EQ(page->items().size(), 2u) << "NO keeps it";
  canvas_->clickedButtonAtIndex(question, 1);
  ASSERT_EQ(page->items().size(), 1u);
  EXPECT_EQ(page->items()[0], kept);
  EXPECT_FALSE(removed->itemView());
  EXPECT_EQ(canvas_->selection(), CanvasSelection::None);
  // After removal nothing is selected, so a second YES removes nothing.
  canvas_->clickedButtonAtIndex(question, 1);
  EXPECT_EQ(page->items().size(), 1u) << "nothing selected, nothing removed";
}

// The canvas draws its photos with its own OpenGL ES context on the main thread. Another user of GL on
// that thread (a window system's renderer, say) can keep the context from being made current there; the
// photos must not go missing then.
TEST_F(CanvasViewTest, PhotosFallBackToCairoWhenThePhotoSurfaceCannotDraw) {
  canvas_->setPage(catalogPage(2));
  // Running pending work lets the page's photo surface be set up before its context is taken.
  host_.runPending();
  ASSERT_TRUE(canvas_->glView());
  const std::shared_ptr<gl::Context> context = canvas_->glView()->context();
  const std::thread::id mainThread = std::this_thread::get_id();

  // Another thread takes the context and holds it current.
  std::promise<std::thread::id> started;
  // handedOver, taken and release order the steps between the two threads, so the context is held
  // elsewhere exactly while the new page is set.
  std::promise<void> handedOver, taken, release;
  // The other thread reports its id, waits until it owns the context, makes the context current,
  // says so, holds it until release, and then hands it back to the main thread for teardown.
  std::thread other([&] {
    started.set_value(std::this_thread::get_id());
    handedOver.get_future().wait();
    EXPECT_TRUE(context->makeCurrent());
    taken.set_value();
    release.get_future().wait();
    EXPECT_TRUE(context->handOverTo(mainThread));
  });
  // The main thread gives up the context to the other thread's id before that thread may make it
  // current.
  ASSERT_TRUE(context->handOverTo(started.get_future().get()));
  handedOver.set_value();
  taken.get_future().wait();

  // A new page meanwhile: the photo surface cannot draw it, so the cairo surface draws its photos.
  auto page = catalogPage(3);
  // The new page is set while the context is current on the other thread, so the photo surface
  // cannot draw it.
  canvas_->setPage(page);
  host_.runPending();
  EXPECT_FALSE(canvas_->glView()) << "the photo surface is let go";
  // The canvas's cairo drawing and a direct drawing of the page's photos, both at scale 1 and the
  // canvas's size, are compared at the centre of each cell.
  gfx::ImageContext shown(canvas_->bounds().size, 1);
  canvas_->quartzViewRequestDrawWithContext(*canvas_->quartzView(), shown.context());
  gfx::ImageContext photos(canvas_->bounds().size, 1);
  page->drawImageForPageRect(photos.context(), canvas_->calcPageRect());
  const gfx::ImagePtr shownImage = shown.makeImage(), photosImage = photos.makeImage();
  for (const auto& section : page->sections()) {
    const gfx::Rect cell = section->clipRect();  // page coordinates
    const gfx::Point centre = onCanvas({cell.midX(), cell.midY()});
    const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
    EXPECT_EQ(pixelAt(shownImage, x, y), pixelAt(photosImage, x, y)) << "cell centre " << x << "," << y;
    // A fully opaque pixel at each centre shows that the cell's photo was drawn, not left empty.
    EXPECT_EQ(pixelAt(shownImage, x, y)[3], 255) << "the cell holds its photo";
  }
  // Release and join, so the context is handed back before the fixture is torn down.
  release.set_value();
  other.join();
}

// The cutting lines and the handle dots, drawn by the cairo surface alone.
class CanvasDrawingTest : public CanvasFixture {
 protected:
  // Scale 1, so one point is one pixel in the bitmaps checked below.
  CanvasDrawingTest() : CanvasFixture(1) {}
  gfx::ImagePtr decorations() {
    gfx::ImageContext bitmap(canvas_->bounds().size, 1);
    canvas_->quartzViewRequestDrawWithContext(*canvas_->quartzView(), bitmap.context());
    return bitmap.makeImage();
  }
  // Samples 15 points along the segment, plus one pixel above and below each, and reports true at
  // the first strongly red pixel.
  bool redDashAt(const gfx::ImagePtr& image, double x0, double y0, double x1, double y1) {
    for (int k = 0; k <= 14; ++k) {
      const int x = static_cast<int>(x0 + (x1 - x0) * k / 14), y = static_cast<int>(y0 + (y1 - y0) * k / 14);
      for (int dy = -1; dy <= 1; ++dy) {
        const Rgba p = pixelAt(image, x, y + dy);
        if (p[0] > 200 && p[1] < 40 && p[2] < 40) return true;
      }
    }
    return false;
  }
};

TEST_F(CanvasDrawingTest, CuttingLinesMarkTheEdgesItemsCross) {
  auto page = catalogPage(2);
  canvas_->setPage(page);
  const gfx::Rect r = canvas_->calcPageRect();
  // The grown rect reaches 2 points below the page; an item ending exactly there draws no line.
  auto item = addItem(kSpeech, {40, r.size.height - 60, 100, 63});
  // The line is looked for 2 points below the page rect, from 8 points left of its left edge to 6
  // points right of it.
  const double below = r.maxY() + 2;
  EXPECT_FALSE(redDashAt(decorations(), r.minX() - 8, below, r.minX() + 6, below));
  item->setBodyRect({40, r.size.height - 60, 100, 63.5});
  const gfx::ImagePtr drawn = decorations();
  EXPECT_TRUE(redDashAt(drawn, r.minX() - 8, below, r.minX() + 6, below))
      << "bottom line reaches past the page";
  // The item does not cross the left edge, so no line is drawn there.
  EXPECT_FALSE(redDashAt(drawn, r.minX() - 2, r.minY() + 30, r.minX() - 2, r.minY() + 44)) << "no left line";

  // Drawing for export leaves the cutting lines out.
  canvas_->redrawForExport(true);
  EXPECT_FALSE(redDashAt(decorations(), r.minX() - 8, below, r.minX() + 6, below)) << "none in a snapshot";
}

TEST_F(CanvasDrawingTest, HandleDotsFadeWhileAHandleIsHeld) {
  auto page = catalogPage(2);
  canvas_->setPage(page);
  canvas_->showHandler(true);
  const std::vector<QMVertex> handles = page->tmpl()->handles();
  ASSERT_FALSE(handles.empty());
  const QMVertex& handle = handles.front();
  const gfx::Point at = onImageArea(handle.position());
  // Beside the centre (an open handle has a white middle).
  const int x = static_cast<int>(at.x) + 7, y = static_cast<int>(at.y);
  // With the handles shown and none held, the pixel beside the dot's centre is strong red.
  const Rgba solid = pixelAt(decorations(), x, y);
  EXPECT_GT(solid[0], 200);
  EXPECT_LT(solid[1], 60);
  canvas_->selectIndex(CanvasSelection::Handle, page->tmpl()->handleIndexes().front());
  const Rgba faded = pixelAt(decorations(), x, y);
  // Either lower alpha or more green, which red blended toward white would give, counts as faded.
  EXPECT_TRUE(faded[3] < 250 || faded[1] > 60)
      << "half-transparent red: " << faded[0] << "," << faded[1] << "," << faded[2] << "," << faded[3];
}

// The share of pixels whose channels differ by more than 8.
double differingShare(const gfx::ImagePtr& a, const gfx::ImagePtr& b) {
  // Both images are read as premultiplied RGBA; images of different sizes count as completely
  // different.
  const gfx::PixelBuffer pa = gfx::readPixels(*a, gfx::PixelFormat::PremultipliedRGBA);
  const gfx::PixelBuffer pb = gfx::readPixels(*b, gfx::PixelFormat::PremultipliedRGBA);
  if (pa.width != pb.width || pa.height != pb.height) return 1;
  // A pixel counts once when any of its channels differs by more than 8.
  long differing = 0;
  for (size_t i = 0; i < pa.bytes.size(); i += 4)
    for (size_t c = 0; c < 4; ++c)
      if (std::abs(pa.bytes[i + c] - pb.bytes[i + c]) > 8) {
        ++differing;
        break;
      }
  return static_cast<double>(differing) / static_cast<double>(pa.width * pa.height);
}

// A bundle pattern is read on a worker: the page names it at once (a save names it), the frame keeps the
// pattern drawn last until the new one is in and is drawn again then, and a rendering meanwhile waits for
// it. The worker is held by a preparation whose report waits, so every step is seen in turn.
TEST_F(CanvasDrawingTest, AChosenPatternIsReadOnAWorkerAndTheFrameShowsItOnceItIsIn) {
  const std::string dots = "PATT/Dots/01.pat", wood = "PATT/Wood/02.pat";
  auto page = catalogPage(2);
  // A 12-point outer frame makes the pattern cover enough pixels to compare.
  page->setOutFrameThickness(12);
  ASSERT_TRUE(page->setPattern(dots));
  canvas_->setPage(page);
  const gfx::ImagePtr dotted = decorations();
  // A copy with the chosen pattern, which the final rendering and decorations must match.
  auto reference = Page::pageWithPage(*page, page->canvasSize());
  ASSERT_TRUE(reference->setPattern(wood));

  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  // A preparation of the dots pattern whose report waits on the gate, holding the worker so the
  // chosen pattern cannot be read yet.
  auto holder = FramePatternPreparation::start(dots, 1, [gate] { gate.wait(); });
  ASSERT_TRUE(holder->pattern()) << "its report now holds the worker";
  // The page takes the new name at once and drops its image until the worker has read it.
  canvas_->framePatternChanged(wood);
  EXPECT_EQ(page->patternName(), wood);
  EXPECT_FALSE(page->patternImage());
  // An archive round trip stands for a save made while the pattern is still being read.
  registerPageArchiveClasses();
  auto archived = core::KeyedArchiver::archiveRootObject(*page);
  ASSERT_TRUE(archived);
  auto saved = core::KeyedUnarchiver::unarchiveRootObject<Page>(*archived);
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ((*saved)->patternName(), wood) << "a save meanwhile names the chosen pattern";
  // Until the new pattern is in, the frame keeps the dots drawn last.
  EXPECT_LT(differingShare(decorations(), dotted), 0.001) << "the pattern drawn last stays meanwhile";
  EXPECT_TRUE(page->patternPreparing());

  // A rendering of a copy meanwhile (on a worker, as exports are) waits for the chosen pattern.
  host_.runPending();  // a frame: the surfaces are drawn
  // Nothing is left to draw, so any backing draw after this comes from the pattern arriving.
  ASSERT_FALSE(canvas_->quartzView()->needsDisplay());
  const uint64_t drawings = ui::Compositor::stats().backingDraws;
  auto copy = Page::pageWithPage(*page, page->canvasSize());
  gfx::ImagePtr rendered;
  // The rendering starts on its own thread before the gate opens and must wait for the chosen
  // pattern, so its result matches the reference.
  std::thread renderer([&] { rendered = copy->makeImageWithEdgeSize(300, nullptr, false); });
  release.set_value();
  renderer.join();
  ASSERT_TRUE(rendered);
  EXPECT_LT(differingShare(rendered, reference->makeImageWithEdgeSize(300, nullptr, false)), 0.001);

  // The frame's surface is drawn again once the worker says the pattern is in, with the new pattern.
  EXPECT_TRUE(
      core::RunLoop::main().runUntil([&] { return ui::Compositor::stats().backingDraws > drawings; }, 30));
  // The main loop runs, for up to 30 seconds, until the frame's surface is drawn again, and then
  // the decorations are read.
  const gfx::ImagePtr shown = decorations();
  EXPECT_FALSE(page->patternPreparing());
  EXPECT_TRUE(page->patternImage());
  // More than 2 percent of pixels differing shows that the new pattern replaced the dots.
  EXPECT_GT(differingShare(shown, dotted), 0.02);
  canvas_->setPage(reference);
  // What is shown matches the reference page drawn with the chosen pattern.
  EXPECT_LT(differingShare(shown, decorations()), 0.001);
}

}  // namespace
}  // namespace quilt::testing
