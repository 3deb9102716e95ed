// Touch editing on a real page: handles, items, photos, two fingers, double taps and cancelled touches.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/localized_text.h"
#include "foundation/ui/rect_arithmetic.h"
#include "model/template/qm_template.h"
#include "platform/ui/compositor.h"
#include "tests/editor/canvas_test_support.h"

namespace quilt::testing {
namespace {

// Speech balloons keep a fixed angle, and Question is the first sticker type, which does turn; the
// resize test below relies on the first and the rotation tests on the second.
constexpr BalloonBodyType kSpeech = BalloonBodyType::Speech;
constexpr BalloonBodyType kFirstSticker = BalloonBodyType::Question;

// Touches go through the headless host, so each one is hit-tested by the window in canvas
// coordinates; the helpers here convert page or unit-square points before sending them.
class CanvasTouchTest : public CanvasFixture {
 protected:
  // A slow drag in page coordinates, each step a separate move.
  void dragOnPage(gfx::Point from, gfx::Point to, int steps = 10) {
    // Both ends pass through onCanvas, which adds the page rect's origin, so callers can reason in
    // page points; the host spreads the drag over `steps` moves within 0.3 seconds.
    host_.drag(onCanvas(from), onCanvas(to), steps, 0.3);
  }
  // One polygon per template section, in section order, so a layout before and after a handle drag
  // can be compared as a whole.
  std::vector<std::vector<gfx::Point>> cellOutlines(const Page& page) {
    std::vector<std::vector<gfx::Point>> outlines;
    for (size_t i = 0; i < page.tmpl()->sections().size(); ++i) {
      std::vector<gfx::Point> polygon;
      page.tmpl()->countAndPointsAtSection(polygon, static_cast<int>(i));
      outlines.push_back(polygon);
    }
    return outlines;
  }
  // For a rotation with uniform scale s, a = s·cos θ and b = s·sin θ, so atan2(b, a) gives θ and
  // hypot(a, b) gives s; for example s = 1.5 and θ = π/4 give a = b ≈ 1.0607, and hypot gives back
  // 1.5.
  static double angleOf(const gfx::AffineTransform& t) { return std::atan2(t.b, t.a); }
  static double scaleOf(const gfx::AffineTransform& t) { return std::hypot(t.a, t.b); }
};

TEST_F(CanvasTouchTest, DraggingALayoutHandleReshapesTheCells) {
  auto page = catalogPage(2);
  canvas_->setPage(page);
  canvas_->changeEditMode(CanvasEditMode::Layout);
  canvas_->showHandler(true);
  // Handle positions are in the image area's unit square, which is why onImageArea, not onCanvas,
  // turns them into touch points.
  const std::vector<QMVertex> handles = page->tmpl()->handles();
  ASSERT_FALSE(handles.empty());
  // The selection must report the handle's vertex index in vertexs(), not its place in the handle
  // list, so the expected value comes from handleIndexes().
  const int vertex = page->tmpl()->handleIndexes().front();
  const gfx::Point start = handles.front().position();
  const auto before = cellOutlines(*page);
  // The image area in canvas points turns the finger's travel into a bound in unit-square terms
  // below.
  const gfx::Rect area = page->calcImageRect(canvas_->calcPageRect());

  host_.touchDown(onImageArea(start));
  EXPECT_EQ(canvas_->selection(), CanvasSelection::Handle);
  EXPECT_EQ(canvas_->selectIndex(), vertex);
  // Five moves of (4, 3) points end (20, 15) from the start, the same point the finger lifts at.
  for (int k = 1; k <= 5; ++k) host_.touchMove({onImageArea(start).x + 4 * k, onImageArea(start).y + 3 * k});
  host_.touchUp({onImageArea(start).x + 20, onImageArea(start).y + 15});

  const gfx::Point moved = page->tmpl()->vertexs()[static_cast<size_t>(vertex)].position();
  EXPECT_NE(moved, start);
  // The handle follows the finger in the unit square, as far as the template lets it move on its line.
  EXPECT_LE(std::fabs(moved.x - start.x), 20 / area.size.width + 1e-6);
  // A unit coordinate moved by d points changes by d divided by the area's size, so 20 and 15
  // points give the largest possible change; the template may hold the handle back on its line, so
  // the change can be smaller.
  EXPECT_LE(std::fabs(moved.y - start.y), 15 / area.size.height + 1e-6);
  EXPECT_NE(cellOutlines(*page), before);
  EXPECT_EQ(canvas_->selection(), CanvasSelection::None) << "a handle selection lasts one gesture";
  // The owner is first told to stop letting the scroll view cancel content touches, so the drag is
  // not taken over, and is told to allow it again when the finger lifts.
  ASSERT_FALSE(owner_->canCancel.empty());
  EXPECT_FALSE(owner_->canCancel.front());
  EXPECT_TRUE(owner_->canCancel.back());

  // A touch beside every handle does nothing, not even select a cell.
  host_.tap(onImageArea({0.05, 0.95}));
  // In layout mode with the handles shown, a tap that hits no handle ends with no selection at
  // all.
  EXPECT_EQ(canvas_->selection(), CanvasSelection::None);
}

// The body is 100 x 60 at (60, 60), so (110, 90) is its centre; the first drag of (30, 20) is
// diagonal and the second of (40, 0) is level.
TEST_F(CanvasTouchTest, ItemsMoveAndThePaletteHidesOnlyOnDiagonalDrags) {
  canvas_->setPage(catalogPage(4));
  auto item = addItem(kSpeech, {60, 60, 100, 60});
  canvas_->unselect();
  ASSERT_TRUE(item->itemView());
  const gfx::Rect viewFrame = item->itemView()->frame();
  // A touch on the body selects the item and moves it by exactly the finger's offset: (60, 60) +
  // (30, 20) = (90, 80).
  dragOnPage({110, 90}, {140, 110});
  EXPECT_EQ(canvas_->selectedItem(), item);
  EXPECT_EQ(item->bodyRect(), (gfx::Rect{90, 80, 100, 60}));
  // The view must move by the same offset and take no transform, since this item cannot turn.
  EXPECT_EQ(item->itemView()->frame(), viewFrame.offsetBy(30, 20)) << "the item's view goes with it";
  EXPECT_TRUE(item->itemView()->transform().isIdentity());
  EXPECT_FALSE(editor_->paletteShows.empty());
  ASSERT_FALSE(editor_->toolShows.empty());
  EXPECT_EQ(editor_->toolShows.back().selection, CanvasSelection::Item);

  // Cleared so that any palette request seen next can only come from the level drag.
  editor_->paletteShows.clear();
  dragOnPage({140, 110}, {180, 110});
  EXPECT_EQ(item->bodyRect(), (gfx::Rect{130, 80, 100, 60}));
  EXPECT_TRUE(editor_->paletteShows.empty()) << "a level drag leaves the palette";
  // The move ends with the lifted finger.
  EXPECT_FALSE(canvas_->moving());
}

// The tip sits at the body centre (110, 90) plus the tail offset; dragging it by (12, -8) must
// change only the offset and leave the body in place.
TEST_F(CanvasTouchTest, TheTailFollowsItsKnob) {
  canvas_->setPage(catalogPage(4));
  auto item = addItem(kSpeech, {60, 60, 100, 60});
  const gfx::Point tail = item->tailOffset();
  const gfx::Point tip{110 + tail.x, 90 + tail.y};
  dragOnPage(tip, {tip.x + 12, tip.y - 8});
  EXPECT_EQ(item->tailOffset(), (gfx::Point{tail.x + 12, tail.y - 8}));
  EXPECT_EQ(item->bodyRect(), (gfx::Rect{60, 60, 100, 60}));
}

// An 80 x 80 body at (100, 100) has its centre at (140, 140), the point the sticker turns about.
TEST_F(CanvasTouchTest, ARotatableItemTurnsAboutItsCentreFromItsTopRightKnob) {
  canvas_->setPage(catalogPage(4));
  auto sticker = addItem(kFirstSticker, {100, 100, 80, 80});
  const gfx::Point centre{140, 140};
  // The knob's box is 40 x 40 from (maxX - 15, minY - 25); go round a quarter turn at its middle's distance.
  const gfx::Point knob{185, 95};
  // radius = hypot(45, −45) ≈ 63.64 and from = atan2(−45, 45) = −π/4; every move keeps this
  // radius, so no distance change can be read as a resize.
  const double radius = std::hypot(knob.x - centre.x, knob.y - centre.y);
  const double from = std::atan2(knob.y - centre.y, knob.x - centre.x);
  host_.touchDown(onCanvas(knob));
  const int steps = 12;
  // Twelve steps of π/24 each sweep a quarter turn along the circle.
  for (int k = 1; k <= steps; ++k) {
    const double a = from + std::numbers::pi / 2 * k / steps;
    host_.touchMove(onCanvas({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}));
  }
  // The lift repeats the last move's point, so touch up adds no further turn.
  host_.touchUp(onCanvas({centre.x + radius * std::cos(from + std::numbers::pi / 2),
                          centre.y + radius * std::sin(from + std::numbers::pi / 2)}));
  // Only the turn's size is checked, with a tight tolerance, so the angle must follow the finger
  // exactly.
  EXPECT_NEAR(std::fabs(sticker->angle()), std::numbers::pi / 2, 1e-6);
  EXPECT_EQ(sticker->bodyRect(), (gfx::Rect{100, 100, 80, 80})) << "turning keeps the body";
  ASSERT_TRUE(sticker->itemView());
  // The view's transform must carry the same angle, read as atan2(b, a).
  EXPECT_NEAR(std::fabs(std::atan2(sticker->itemView()->transform().b, sticker->itemView()->transform().a)),
              std::numbers::pi / 2, 1e-6);
}

// The body (60, 60, 100, 60) has maxX 160 and maxY 120, so its bottom right knob is at (166, 126).
TEST_F(CanvasTouchTest, ResizingStopsAtThirtyFivePointsOnEachAxis) {
  canvas_->setPage(catalogPage(4));
  auto item = addItem(kSpeech, {60, 60, 100, 60});  // a speech balloon does not rotate
  const gfx::Point tail = item->tailOffset();
  // Bottom right knob at (maxX + 6, maxY + 6).
  dragOnPage({166, 126}, {186, 136}, 4);
  // A drag of (20, 10) grows the width 100 → 120 and the height 60 → 70, with the origin
  // unchanged.
  EXPECT_EQ(item->bodyRect(), (gfx::Rect{60, 60, 120, 70}));
  // Only the tail offset's y follows the height change of 10.
  EXPECT_EQ(item->tailOffset(), (gfx::Point{tail.x, tail.y + 10}));

  // Far to the left in steps of 5: the width stops at its last size of at least 35, the height follows.
  dragOnPage({186, 136}, {-14, 146}, 40);
  // From x 186 to −14 in 40 steps is −5 per step: 120 reaches 35 after 17 steps, and every later
  // step that would go below 35 is refused, while the height keeps following y from 136 to 146 up
  // to 80.
  EXPECT_EQ(item->bodyRect().size.width, 35);
  EXPECT_EQ(item->bodyRect().size.height, 80);

  // Top right knob of an item that cannot turn: (maxX + 6, minY - 6) resizes with the bottom fixed.
  const gfx::Rect body = item->bodyRect();
  // A drag of (10, −20) on this knob adds 10 to the width and 20 to the height, and the top moves
  // up by 20.
  dragOnPage({body.maxX() + 6, body.minY() - 6}, {body.maxX() + 16, body.minY() - 26}, 4);
  EXPECT_EQ(item->bodyRect(),
            (gfx::Rect{body.minX(), body.minY() - 20, body.size.width + 10, body.size.height + 20}));

  // Bottom left knob: the right edge stays.
  const gfx::Rect b2 = item->bodyRect();
  // Moving this knob 10 points left moves minX by 10 and leaves maxX where it was.
  dragOnPage({b2.minX() - 6, b2.maxY() + 6}, {b2.minX() - 16, b2.maxY() + 6}, 2);
  EXPECT_NEAR(item->bodyRect().maxX(), b2.maxX(), 1e-9);
  EXPECT_NEAR(item->bodyRect().size.width, b2.size.width + 10, 1e-9);
}

// An 80 x 60 sticker turned by π/6 and then selected, so its knobs lie along its own turned axes.
TEST_F(CanvasTouchTest, ATurnedItemResizesAlongItsOwnAxesWithTheOppositeCornerFixed) {
  canvas_->setPage(catalogPage(4));
  auto sticker = addItem(kFirstSticker, {100, 100, 80, 60});
  sticker->rotate(std::numbers::pi / 6);
  canvas_->selectIndex(CanvasSelection::Item, 0);
  // Knob centre for a corner: 6 points beyond the body corner along each local axis, turned and
  // added to the body centre; for (1, 1) that is (46, 36) from the centre before turning.
  auto corner = [&](double sx, double sy) {
    const gfx::Rect b = sticker->bodyRect();
    const gfx::Point c = rectCenter(b);
    const gfx::AffineTransform turn = gfx::AffineTransform::rotation(sticker->angle());
    const gfx::Point v = turn.apply(gfx::Point{sx * (b.size.width / 2 + 6 * std::fabs(sx)),
                                               sy * (b.size.height / 2 + 6 * std::fabs(sy))});
    return gfx::Point{c.x + v.x, c.y + v.y};
  };
  // The body corner itself, with no knob margin, used to check which point stays put.
  auto bodyCorner = [&](double sx, double sy) {
    const gfx::Rect b = sticker->bodyRect();
    const gfx::Point c = rectCenter(b);
    const gfx::Point v = gfx::AffineTransform::rotation(sticker->angle())
                             .apply(gfx::Point{sx * b.size.width / 2, sy * b.size.height / 2});
    return gfx::Point{c.x + v.x, c.y + v.y};
  };
  // The corner opposite the dragged knob must stay at the same page point even though the body's
  // origin and centre both move.
  const gfx::Point fixed = bodyCorner(-1, -1);
  const gfx::Point knob = corner(1, 1);
  // The (14, 9) page drag has parts along both local axes; only the width's growth is checked
  // beyond the fixed corner.
  dragOnPage(knob, {knob.x + 14, knob.y + 9}, 6);
  const gfx::Point after = bodyCorner(-1, -1);
  EXPECT_NEAR(after.x, fixed.x, 1e-6);
  EXPECT_NEAR(after.y, fixed.y, 1e-6);
  EXPECT_GT(sticker->bodyRect().size.width, 80);
}

// Photos are compared as image pointers, so a swap shows up as the pointers changing places.
TEST_F(CanvasTouchTest, DraggingAPhotoIntoAnotherCellSwapsThePhotosOncePerCell) {
  auto page = catalogPage(2);
  canvas_->setPage(page);
  const gfx::ImagePtr first = page->sections()[0]->image();
  const gfx::ImagePtr second = page->sections()[1]->image();
  // Find a point inside each cell.
  auto pointIn = [&](int cell) {
    const gfx::Size size = canvas_->calcPageRect().size;
    for (double y = 0.1; y < 1; y += 0.1)
      for (double x = 0.1; x < 1; x += 0.1) {
        const gfx::Point p = onImageArea({x, y});
        const gfx::Rect r = canvas_->calcPageRect();
        if (page->testPointInSectionPageSize({p.x - r.origin.x, p.y - r.origin.y}, size) == cell) return p;
      }
    ADD_FAILURE() << "no point in cell " << cell;
    return gfx::Point{};
  };
  const gfx::Point inA = pointIn(0), inB = pointIn(1);

  // Touching a photo selects its cell and starts a section touch before any move.
  host_.touchDown(inA);
  EXPECT_EQ(canvas_->selectedSectionIndex(), 0);
  EXPECT_TRUE(canvas_->sectionTouching());
  // Ten steps on the straight line from A to B; crossing into cell 1 swaps the photos and moves
  // the selection with the dragged photo.
  for (int k = 1; k <= 10; ++k)
    host_.touchMove({inA.x + (inB.x - inA.x) * k / 10, inA.y + (inB.y - inA.y) * k / 10});
  EXPECT_EQ(page->sections()[0]->image(), second);
  EXPECT_EQ(page->sections()[1]->image(), first);
  EXPECT_EQ(canvas_->selectedSectionIndex(), 1) << "the selection follows the dragged photo";
  EXPECT_TRUE(canvas_->photoDragging());
  // The backing draw count before a move that stays inside cell 1, to show that only the GL photo
  // surface redraws.
  const uint64_t drawsBefore = ui::Compositor::stats().backingDraws;
  const gfx::ImagePtr photosBefore = canvas_->glView()->contents();
  // A move within the same cell must not swap again.
  host_.touchMove({inB.x + 3, inB.y + 3});
  host_.advance(1.0 / 60);
  EXPECT_EQ(ui::Compositor::stats().backingDraws, drawsBefore)
      << "while a photo moves only the photo surface draws";
  EXPECT_NE(canvas_->glView()->contents(), photosBefore);
  // Back again: swapped back once.
  for (int k = 1; k <= 10; ++k)
    host_.touchMove({inB.x + (inA.x - inB.x) * k / 10, inB.y + (inA.y - inB.y) * k / 10});
  // Going back into cell 0 swaps once more, so the photos end where they started.
  host_.advance(1.0 / 60);
  const uint64_t drawsAtEnd = ui::Compositor::stats().backingDraws;
  host_.touchUp(inA);
  host_.advance(1.0 / 60);
  EXPECT_EQ(page->sections()[0]->image(), first);
  EXPECT_EQ(page->sections()[1]->image(), second);
  EXPECT_FALSE(canvas_->photoDragging());
  // Lifting brings back the frame and selection, which needs a backing draw.
  EXPECT_GT(ui::Compositor::stats().backingDraws, drawsAtEnd)
      << "the frame and selection come back after the drag";
}

// Resetting the transform makes the 6 x 4 drag show as a pure translation.
TEST_F(CanvasTouchTest, ADragWithinACellMovesItsPhoto) {
  auto page = catalogPage(2);
  canvas_->setPage(page);
  auto cell = page->sections()[0];
  cell->resetTransform();
  const gfx::Point start = onImageArea({0.25, 0.5});
  // Three moves over 0.1 seconds; the first touch selects cell 0.
  host_.drag(start, {start.x + 6, start.y + 4}, 3, 0.1);
  ASSERT_EQ(canvas_->selectedSectionIndex(), 0);
  EXPECT_EQ(cell->transform(), gfx::AffineTransform::translation(6, 4));
}

TEST_F(CanvasTouchTest, TwoFingersPinchAndTurnAPhoto) {
  auto page = catalogPage(2);
  canvas_->setPage(page);
  auto cell = page->sections()[0];
  cell->resetTransform();
  // The fingers spread from 40 to 60 points, so the expected scale is 60 / 40 = 1.5, and the pair
  // turns by π/4.
  host_.pinch(onImageArea({0.25, 0.5}), 40, 60, 0, std::numbers::pi / 4, 10, 0.3);
  ASSERT_EQ(canvas_->selectedSectionIndex(), 0);
  EXPECT_NEAR(scaleOf(cell->transform()), 1.5, 1e-6);
  EXPECT_NEAR(angleOf(cell->transform()), std::numbers::pi / 4, 1e-6);

  // With one flip set the turn is mirrored.
  cell->resetTransform();
  // With a horizontal flip the same finger turn is expected to come out as −π/4.
  cell->setHFlip(true);
  // The spread stays at 50, so only the angle changes.
  host_.rotate(onImageArea({0.25, 0.5}), 50, 0, std::numbers::pi / 4, 10, 0.3);
  EXPECT_NEAR(angleOf(cell->transform()), -std::numbers::pi / 4, 1e-6);
}

// The balloon body (30, 30, 100, 60) holds (80, 60); the sticker body (180, 180, 80, 80) holds
// (220, 220).
TEST_F(CanvasTouchTest, DoubleTapsEditABalloonOrZoomButNotOnASticker) {
  canvas_->setPage(catalogPage(4));
  auto balloon = addItem(kSpeech, {30, 30, 100, 60});
  addItem(kFirstSticker, {180, 180, 80, 80});
  host_.doubleTap(onCanvas({80, 60}));
  ASSERT_EQ(owner_->textEdits.size(), 1u);
  EXPECT_EQ(owner_->textEdits[0], balloon);
  // A double tap on the sticker asks for no text edit and no zoom.
  host_.doubleTap(onCanvas({220, 220}));
  EXPECT_EQ(owner_->textEdits.size(), 1u);
  EXPECT_TRUE(owner_->scalePoints.empty());
  // (300, 470) is below the 393-point page area and away from both items, so it takes the zoom
  // path; the point is passed on unchanged because the canvas and window share an origin.
  host_.doubleTap({300, 470});
  ASSERT_EQ(owner_->scalePoints.size(), 1u);
  EXPECT_EQ(owner_->scalePoints[0], (gfx::Point{300, 470})) << "in canvas coordinates";
}

TEST_F(CanvasTouchTest, TheRemoveKnobAsksFirst) {
  canvas_->setPage(catalogPage(4));
  addItem(kSpeech, {60, 60, 100, 60});
  // (54, 54) is 6 points up and left of the body's top left corner, where the remove knob is hit.
  host_.tap(onCanvas({54, 54}));
  // The question comes up through the run loop, so time must pass before it can be found.
  host_.advance(0.5);
  const auto question = alertOnScreen();
  ASSERT_TRUE(question) << "the question is up";
  EXPECT_EQ(question->title(), localizedText("REMOVE_BALLOON_TITLE"));
  EXPECT_EQ(canvas_->page()->items().size(), 1u) << "nothing removed before the answer";
}

// (0.2, 0.2) of the image area falls in a cell; (300, 470) lies below the page and outside every
// cell.
TEST_F(CanvasTouchTest, ATapOutsideEverythingClearsTheSelection) {
  canvas_->setPage(catalogPage(4));
  host_.tap(onImageArea({0.2, 0.2}));
  EXPECT_EQ(canvas_->selection(), CanvasSelection::Cell);
  host_.tap({300, 470});
  EXPECT_EQ(canvas_->selection(), CanvasSelection::None);
  ASSERT_FALSE(editor_->toolShows.empty());
  EXPECT_FALSE(editor_->toolShows.back().show);
}

TEST_F(CanvasTouchTest, ACancelledGestureEndsLikeALiftedOne) {
  auto page = catalogPage(2);
  canvas_->setPage(page);
  const gfx::Point start = onImageArea({0.25, 0.5});
  // A touch and a 5-point move on a photo start a photo drag.
  host_.touchDown(start);
  host_.touchMove({start.x + 5, start.y + 5});
  ASSERT_TRUE(canvas_->photoDragging());
  host_.advance(1.0 / 60);
  const uint64_t drawsAtEnd = ui::Compositor::stats().backingDraws;
  // A cancel must take the same ending path as a lift: the drag and the section touch end and
  // scrolling is allowed again.
  host_.touchCancel({start.x + 5, start.y + 5});
  EXPECT_FALSE(canvas_->photoDragging());
  EXPECT_FALSE(canvas_->sectionTouching());
  ASSERT_FALSE(owner_->canCancel.empty());
  EXPECT_TRUE(owner_->canCancel.back()) << "scrolling is given back";
  host_.advance(1.0 / 60);
  EXPECT_GT(ui::Compositor::stats().backingDraws, drawsAtEnd) << "the decorations are drawn again";
}

TEST_F(CanvasTouchTest, DisabledEditingIgnoresNewTouches) {
  canvas_->setPage(catalogPage(2));
  // New touches are ignored while editing is disabled, but the owner still gets the scroll
  // permission back when the touch ends.
  canvas_->setDisableEditing(true);
  host_.tap(onImageArea({0.25, 0.5}));
  EXPECT_EQ(canvas_->selection(), CanvasSelection::None);
  EXPECT_TRUE(owner_->canCancel.back()) << "touch ended still runs";
}

}  // namespace
}  // namespace quilt::testing
