/*
 * Exercises Page: what a new page takes from its template and the colour settings, how
 * pageWithPage copies it without sharing anything mutable, how style setters and the random
 * options drop the cached outlines they affect, how cells trade photos, and how the change stamp
 * tracks every kept change. The PageTest fixture clears the two colour settings before and after
 * each test, so the built-in colours hold unless a test sets them. Templates come from
 * templateWithCells, a bare square template with a given cell count, or from draggableTemplate,
 * which searches the template factory for one with handles.
 */
#include "model/page.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>

#include "foundation/defaults_access.h"
#include "foundation/enum_names.h"
#include "model/balloon/item_view.h"
#include "model/template/template_factory.h"
#include "page_test_support.h"
#include "platform/core/random.h"
#include "platform/core/user_defaults.h"
#include "platform/graphics/context.h"
#include "tests/foundation/enum_test_support.h"

namespace quilt {
namespace {

using testing::solidImage;

// Empty subclasses used only as non-null markers: tests set them as a cell texture, overlay or
// prepared pattern and then check whether the page kept or dropped them.
struct MarkerTexture : CellTexture {};
struct MarkerPattern : PagePattern {};

// A bare template with the given cell count and a paper ratio of 1; NewPageDefaults shows the page
// then creates one section per cell.
std::shared_ptr<QMTemplate> templateWithCells(int cells) {
  auto tmpl = std::make_shared<QMTemplate>();
  tmpl->setNumPhoto(cells);
  tmpl->setPaperRatio(1);
  return tmpl;
}

// A four-cell template with handles, from the template factory.
std::shared_ptr<QMTemplate> draggableTemplate() {
  // Takes the first template number from 0 up to 218 whose square template has a handle and at
  // least two sections, and gives it one photo per section so handle drags and cell swaps have
  // cells to act on.
  for (int number = 0; number < 219; ++number) {
    auto tmpl = makeTemplateWithNumber(number, PaperType::Square);
    if (tmpl && !(*tmpl)->handles().empty() && (*tmpl)->sections().size() >= 2) {
      (*tmpl)->setNumPhoto(static_cast<int>((*tmpl)->sections().size()));
      (*tmpl)->setPaperRatio(1);
      return *tmpl;
    }
  }
  // Throwing turns a factory with no such template into a failed test instead of a null template
  // used later.
  throw std::runtime_error("no template with handles");
}

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Removing the keys makes Page fall back to its built-in colours, the 218 grey background and
    // white frame checked in NewPageDefaults.
    core::UserDefaults::standard().remove("BackgroundColor");
    core::UserDefaults::standard().remove("FrameBorderColor");
  }
  // Clearing again afterwards keeps a colour set by one test from reaching tests that run later.
  void TearDown() override { SetUp(); }
};

TEST_F(PageTest, NewPageDefaults) {
  auto tmpl = templateWithCells(10);
  // The third argument is the canvas size, read back by canvasSize.
  auto page = Page::initWithTemplate(tmpl, PhotoType::Multi, {320, 393});
  EXPECT_EQ(page->tmpl(), tmpl) << "the creator's template is used as it is";
  ASSERT_EQ(page->sections().size(), 10u);
  // Each cell gets its own Section object, and a new cell has no photo, shown by image index -1.
  EXPECT_NE(page->sections()[0], page->sections()[1]);
  EXPECT_EQ(page->sections()[0]->imageIndex(), -1);
  EXPECT_TRUE(page->items().empty());
  // With 10 cells the outer frame is 4 points, while the 11-cell template below gets 2, so the
  // default depends on the cell count.
  EXPECT_EQ(page->outFrameThickness(), 4.0);
  EXPECT_EQ(page->inFrameThickness(), 1.0);
  EXPECT_EQ(page->bottomFrameThickness(), 0);
  EXPECT_EQ(page->framePinking(), FramePinking::None);
  EXPECT_EQ(page->frameCorner(), FrameCorner::None);
  EXPECT_EQ(page->frameShadow(), ShadowType::None);
  EXPECT_EQ(page->bgColor(), gfx::Color::fromRGB255(218, 218, 218));
  EXPECT_EQ(page->frameColor(), gfx::Color::white());
  EXPECT_EQ(page->canvasSize(), (gfx::Size{320, 393}));
  EXPECT_FALSE(page->patternImage());
  EXPECT_FALSE(page->isInGallery());
  EXPECT_EQ(Page::initWithTemplate(templateWithCells(11), PhotoType::Multi)->outFrameThickness(), 2.0);
  // A null template is refused with std::invalid_argument instead of producing a page.
  EXPECT_THROW(Page::initWithTemplate(nullptr, PhotoType::Multi), std::invalid_argument);
}

TEST_F(PageTest, ColoursComeFromTheSettings) {
  const gfx::Color blue{0, 0, 1, 1}, red{1, 0, 0, 1};
  // Colours are stored as the archived colour data archivedColorData produces.
  core::UserDefaults::standard().set("BackgroundColor", core::Value(*archivedColorData(blue)));
  core::UserDefaults::standard().set("FrameBorderColor", core::Value(*archivedColorData(red)));
  auto page = Page::initWithTemplate(templateWithCells(2), PhotoType::Multi);
  EXPECT_EQ(page->bgColor(), blue);
  EXPECT_EQ(page->frameColor(), red);
  // Three bytes that do not decode as a colour must give the default grey, not a failure.
  core::UserDefaults::standard().set("BackgroundColor", core::Value(core::Data{1, 2, 3}));
  EXPECT_EQ(Page::initWithTemplate(templateWithCells(2), PhotoType::Multi)->bgColor(),
            gfx::Color::fromRGB255(218, 218, 218))
      << "a damaged setting counts as unset";
}

TEST_F(PageTest, CopySharesNoMutableState) {
  // A template with handles lets the copy drag one so the test can see whether the original's
  // vertices moved.
  auto page = Page::initWithTemplate(draggableTemplate(), PhotoType::PIP, {320, 393});
  page->setRoot("gallery/work1");
  page->setFramePinking(FramePinking::Jigsaw);
  page->setFrameCorner(FrameCorner::RoundCell);
  page->setFrameShadow(ShadowType::Copy);
  page->setOutFrameThickness(6);
  page->setPatternImage(solidImage(4, 4));
  page->sections()[0]->changeImage(solidImage(8, 8));
  page->sections()[0]->loadEffect(PhotoEffect::BW);
  page->sections()[1]->setOverlay(std::make_shared<MarkerTexture>());
  page->items().push_back(Balloon::create(BalloonBodyType::Speech, false));
  // Outlines and the new-item position are set here so the copy can be shown to start without
  // them.
  page->setPinkingRef(gfx::Path());
  page->setFrameRef(gfx::Path());
  page->advanceItemPosition();

  // The copy takes the canvas size given here, not the original's.
  auto copy = Page::pageWithPage(*page, {320, 481});
  EXPECT_EQ(copy->canvasSize(), (gfx::Size{320, 481}));
  EXPECT_EQ(copy->root(), "gallery/work1");
  EXPECT_EQ(copy->photoType(), PhotoType::PIP);
  EXPECT_EQ(copy->framePinking(), FramePinking::Jigsaw);
  EXPECT_EQ(copy->frameCorner(), FrameCorner::RoundCell);
  EXPECT_EQ(copy->frameShadow(), ShadowType::Copy);
  EXPECT_EQ(copy->outFrameThickness(), 6);
  // Immutable data such as the pattern image and a cell's effect image is shared by pointer, while
  // the template, sections and items below are distinct objects.
  EXPECT_EQ(copy->patternImage(), page->patternImage()) << "images are immutable and shared";
  // Cached outlines and the new-item position are not carried over, so the copy rebuilds them when
  // drawn.
  EXPECT_FALSE(copy->pinkingRef());
  EXPECT_FALSE(copy->frameRef());
  EXPECT_EQ(copy->posItemNew(), gfx::Point());

  ASSERT_NE(copy->tmpl(), page->tmpl());
  ASSERT_EQ(copy->sections().size(), page->sections().size());
  for (size_t i = 0; i < copy->sections().size(); ++i) EXPECT_NE(copy->sections()[i], page->sections()[i]);
  EXPECT_EQ(copy->sections()[0]->fxImage(), page->sections()[0]->fxImage());
  // The overlay set on the original's second cell does not survive copying.
  EXPECT_FALSE(copy->sections()[1]->overlay());
  ASSERT_EQ(copy->items().size(), 1u);
  EXPECT_NE(copy->items()[0], page->items()[0]);

  // Editing the copy leaves the original alone.
  const auto vertexsBefore = page->tmpl()->vertexs();
  // Dragging a handle of the copy's template must leave every vertex of the original template
  // where it was, which shows the template was copied deeply.
  const int handle = page->tmpl()->handleIndexes().front();
  EXPECT_TRUE(copy->moveHandleAtIndexWithDelta(handle, {0.05, 0.05}));
  for (size_t v = 0; v < vertexsBefore.size(); ++v)
    EXPECT_EQ(page->tmpl()->vertexs()[v].position(), vertexsBefore[v].position());
  copy->sections()[0]->setEffect(PhotoEffect::None);
  // Changing the copied item and clearing the copy's item list must leave the original item with
  // its empty rect.
  copy->items()[0]->setBodyRect({1, 1, 1, 1});
  copy->items().clear();
  EXPECT_EQ(page->sections()[0]->effect(), PhotoEffect::BW);
  ASSERT_EQ(page->items().size(), 1u);
  EXPECT_EQ(page->items()[0]->bodyRect(), gfx::Rect());
}

TEST_F(PageTest, CopyHasOneCellPerTemplateCell) {
  auto page = Page::initWithTemplate(templateWithCells(4), PhotoType::Multi);
  // Copies size their cell list by the template's photo count, not by the source's sections: one
  // section becomes four, and three become one once the template is cut to one photo.
  page->setSections({page->sections()[0]});
  auto copy = Page::pageWithPage(*page);
  EXPECT_EQ(copy->sections().size(), 4u);
  page->tmpl()->setNumPhoto(1);
  page->setSections({Section::section(), Section::section(), Section::section()});
  EXPECT_EQ(Page::pageWithPage(*page)->sections().size(), 1u);
}

// Pinking drops both cached outlines, while the corner and thickness setters drop only the frame
// outline and keep the pinking outline.
TEST_F(PageTest, StyleSettersDropTheOutlinesTheyChange) {
  auto page = Page::initWithTemplate(templateWithCells(2), PhotoType::Multi);
  // An empty path still counts as present, so a later false means the setter reset it.
  auto fill = [&] {
    page->setPinkingRef(gfx::Path());
    page->setFrameRef(gfx::Path());
  };
  fill();
  page->setFramePinking(FramePinking::Cheese);
  EXPECT_FALSE(page->pinkingRef());
  EXPECT_FALSE(page->frameRef());
  // Unary plus turns each capture-less lambda into a plain function pointer, giving the
  // initializer list one element type.
  for (auto set :
       {+[](Page& p) { p.setFrameCorner(FrameCorner::Round); }, +[](Page& p) { p.setInFrameThickness(2); },
        +[](Page& p) { p.setOutFrameThickness(2); }, +[](Page& p) { p.setBottomFrameThickness(2); }}) {
    fill();
    set(*page);
    EXPECT_TRUE(page->pinkingRef());
    EXPECT_FALSE(page->frameRef());
  }
  // Values outside the enumeration, negative or past its end, are stored as None.
  page->setFramePinking(static_cast<FramePinking>(-1));
  EXPECT_EQ(page->framePinking(), FramePinking::None) << "styles outside the table are taken as None";
  page->setFramePinking(static_cast<FramePinking>(17));
  EXPECT_EQ(page->framePinking(), FramePinking::None);
}

// setDirtyTexture clears only each cell's texture and leaves its effect image; setDirtyFXImage
// then clears the effect images.
TEST_F(PageTest, DirtyTextureAndEffectImages) {
  auto page = Page::initWithTemplate(templateWithCells(3), PhotoType::Multi);
  for (auto& s : page->sections()) {
    s->setTex2D(std::make_shared<MarkerTexture>());
    s->setFxImage(solidImage(2, 2));
  }
  page->setDirtyTexture();
  for (auto& s : page->sections()) {
    EXPECT_FALSE(s->tex2D());
    EXPECT_TRUE(s->fxImage());
  }
  page->setDirtyFXImage();
  for (auto& s : page->sections()) EXPECT_FALSE(s->fxImage());
}

// Moving cell 0 to cell 2 carries the photo, index, effect, effect image, texture and flips to the
// target and hands the target's former transform and flips back, while enhance, cell colour and
// hide type stay with their cells.
TEST_F(PageTest, ChangeSectionMovesThePhotoButNotTheCellStyle) {
  auto page = Page::initWithTemplate(templateWithCells(3), PhotoType::Multi);
  Section& a = *page->sections()[0];
  Section& b = *page->sections()[2];
  auto photo = solidImage(4, 4);
  a.changeImage(photo);
  a.setImageIndex(5);
  a.loadEffectWithSubEffect(PhotoEffect::Poster, 2);
  // A scale of 2 with translation (30, 40): the target keeps the scale and loses the translation.
  a.setTransform({2, 0, 0, 2, 30, 40});
  a.setHFlip(true);
  a.changeEnhance(EnhanceLevel::Bright1);
  a.setTex2D(std::make_shared<MarkerTexture>());
  a.setCellColor(gfx::Color::black());
  a.setHideType(HideType::Hidden);
  // Cell 2's own transform and vertical flip go to cell 0, also without translation.
  b.setTransform({1, 0, 0, -1, 5, 6});
  b.setVFlip(true);

  ASSERT_TRUE(page->changeSectionFromTo(0, 2));
  EXPECT_EQ(b.image(), photo);
  EXPECT_EQ(b.imageIndex(), 5);
  EXPECT_EQ(b.effect(), PhotoEffect::Poster);
  EXPECT_EQ(b.subEffect(), 2);
  EXPECT_TRUE(b.fxImage());
  EXPECT_TRUE(b.tex2D());
  EXPECT_TRUE(b.hFlip());
  EXPECT_FALSE(b.vFlip());
  EXPECT_EQ(b.transform(), gfx::AffineTransform({2, 0, 0, 2, 0, 0})) << "translation dropped";
  EXPECT_EQ(a.transform(), gfx::AffineTransform({1, 0, 0, -1, 0, 0}));
  EXPECT_TRUE(a.vFlip());
  EXPECT_FALSE(a.image());
  EXPECT_EQ(a.imageIndex(), -1);
  EXPECT_EQ(a.enhance(), EnhanceLevel::Bright1) << "enhance stays with its cell";
  EXPECT_EQ(a.cellColor(), gfx::Color::black());
  EXPECT_EQ(a.hideType(), HideType::Hidden);
  EXPECT_EQ(b.enhance(), EnhanceLevel::None);

  // Index 3 is past the three cells and -1 is before them, so both calls fail.
  EXPECT_FALSE(page->changeSectionFromTo(0, 3));
  EXPECT_FALSE(page->changeSectionFromTo(-1, 0));
}

// Across 30 seeds, shuffling five cells leaves no cell in its old slot, keeps all five distinct,
// and drops the frame outline while keeping the pinking outline.
TEST_F(PageTest, ShuffleMovesEveryCellAndDropsTheFrameOutline) {
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    // Seeding the shared random source makes each seed's shuffle repeatable.
    core::seedRandom(seed);
    auto page = Page::initWithTemplate(templateWithCells(5), PhotoType::Multi);
    const auto before = page->sections();
    page->setFrameRef(gfx::Path());
    page->setPinkingRef(gfx::Path());
    page->randomWithOption(Page::kRandomShuffle);
    EXPECT_FALSE(page->frameRef());
    EXPECT_TRUE(page->pinkingRef());
    std::set<Section*> cells;
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_NE(page->sections()[i], before[i]) << "seed " << seed << " cell " << i;
      cells.insert(page->sections()[i].get());
    }
    EXPECT_EQ(cells.size(), 5u);
  }
  // With two cells the only arrangement that moves both is the swap; with one cell nothing can
  // move, so it stays.
  auto two = Page::initWithTemplate(templateWithCells(2), PhotoType::Multi);
  const auto pair = two->sections();
  two->randomWithOption(Page::kRandomShuffle);
  EXPECT_EQ(two->sections()[0], pair[1]);
  EXPECT_EQ(two->sections()[1], pair[0]);
  auto one = Page::initWithTemplate(templateWithCells(1), PhotoType::Multi);
  const auto single = one->sections()[0];
  one->randomWithOption(Page::kRandomShuffle);
  EXPECT_EQ(one->sections()[0], single);
}

// Each seed starts from another pinking style chosen by nthValue; the random pick must differ from
// it, drop the pinking outline, and match a second page given the same start and seed.
TEST_F(PageTest, NewPinkingIsAlwaysAnotherStyleAndRepeatable) {
  std::set<FramePinking> styles;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    const FramePinking before = nthValue<FramePinking>(static_cast<int>(seed));
    auto page = Page::initWithTemplate(templateWithCells(1), PhotoType::Multi);
    page->setFramePinking(before);
    page->setPinkingRef(gfx::Path());
    // Seeding just before the call gives both pages the same random numbers for the pick.
    core::seedRandom(seed);
    page->randomWithOption(Page::kRandomPinking);
    EXPECT_NE(page->framePinking(), before);
    EXPECT_FALSE(page->pinkingRef()) << "the new style's outline is built anew";
    styles.insert(page->framePinking());
    auto again = Page::initWithTemplate(templateWithCells(1), PhotoType::Multi);
    again->setFramePinking(before);
    core::seedRandom(seed);
    again->randomWithOption(Page::kRandomPinking);
    EXPECT_EQ(again->framePinking(), page->framePinking());
  }
  // More than eight distinct results over 40 seeds shows the pick spreads across styles.
  EXPECT_GT(styles.size(), 8u);
}

// A random pattern clears the prepared pattern but leaves the pinking outline and the cell list as
// they were.
TEST_F(PageTest, NewPatternDropsThePreparedPattern) {
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    auto page = Page::initWithTemplate(templateWithCells(1), PhotoType::Multi);
    page->setPatternRef(std::make_shared<MarkerPattern>());
    page->setPinkingRef(gfx::Path());
    const auto before = page->sections();
    core::seedRandom(seed);
    page->randomWithOption(Page::kRandomPattern);
    EXPECT_FALSE(page->patternRef()) << "rebuilt from the new pattern at the next drawing";
    EXPECT_TRUE(page->pinkingRef()) << "only the pattern was asked for";
    EXPECT_EQ(page->sections(), before);
  }
}

// A failed load returns false and clears both the pattern image and the prepared pattern; passing
// no name clears the image and returns true.
TEST_F(PageTest, PatternsThatCannotBeLoadedLeaveNone) {
  auto page = Page::initWithTemplate(templateWithCells(1), PhotoType::Multi);
  page->setPatternImage(solidImage(2, 2));
  page->setPatternRef(std::make_shared<MarkerPattern>());
  EXPECT_FALSE(page->setPattern("PATT/no-such-pattern.png"));
  EXPECT_FALSE(page->patternImage());
  EXPECT_FALSE(page->patternRef());
  page->setPatternImage(solidImage(2, 2));
  EXPECT_TRUE(page->setPattern(std::nullopt));
  EXPECT_FALSE(page->patternImage());
}

// Cells with a photo count unless hidden from the frame: cells 0 and 2 count, cell 1 is hidden and
// cell 3 has no photo, giving 2.
TEST_F(PageTest, EffectiveImageCountCountsShownPhotos) {
  auto page = Page::initWithTemplate(templateWithCells(4), PhotoType::Multi);
  page->sections()[0]->setImage(solidImage(2, 2));
  page->sections()[1]->setImage(solidImage(2, 2));
  page->sections()[1]->setHideType(HideType::HiddenFromFrame);
  page->sections()[2]->setImage(solidImage(2, 2));
  EXPECT_EQ(page->getEffectiveImageCount(), 2);
}

// Each call moves the new-item point 10 points down and right; after (100, 100) the eleventh call
// starts again at (10, 10).
TEST_F(PageTest, NewItemPositionsWrapAfterOneHundred) {
  auto page = Page::initWithTemplate(templateWithCells(1), PhotoType::Multi);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(page->advanceItemPosition(), (gfx::Point{10.0 * i, 10.0 * i}));
  EXPECT_EQ(page->advanceItemPosition(), (gfx::Point{10, 10}));
}

// Each listed change must give the page a stamp it never had, and drawing afterwards must leave
// that stamp as it is.
TEST_F(PageTest, EveryChangeOfWhatThePageKeepsChangesItsStampAndDrawingDoesNot) {
  auto page = Page::initWithTemplate(draggableTemplate(), PhotoType::Multi, {320, 320});
  // The first cell needs a photo so effect and swap changes act on something, and one item starts
  // on the list for the text, move and reorder changes.
  page->sections()[0]->changeImage(solidImage(40, 30, 0.8, 0.2, 0.2));
  page->sections()[0]->setImageIndex(0);
  page->items().push_back(Balloon::create(BalloonBodyType::Speech, false));
  const int handle = page->tmpl()->handleIndexes().front();
  struct Change {
    const char* name;
    std::function<void(Page&)> make;
  };
  // Changes apply in order and build on each other: reordering needs the item added just before
  // it, and removal leaves one item for re-adding.
  const Change changes[] = {
      {"pinking", [](Page& p) { p.setFramePinking(FramePinking::Wave); }},
      {"outer frame", [](Page& p) { p.setOutFrameThickness(9); }},
      {"frame colour", [](Page& p) { p.setFrameColor(gfx::Color::black()); }},
      {"pattern", [](Page& p) { p.setPattern(std::string("PATT/Dots/01.pat")); }},
      {"a handle dragged",
       [handle](Page& p) {
         p.moveHandleAtIndexWithDelta(handle, {0.02, 0.02});
       }},
      {"a cell's flip", [](Page& p) { p.sections()[1]->setHFlip(true); }},
      {"a cell's effect", [](Page& p) { p.sections()[0]->loadEffect(PhotoEffect::Sepia2); }},
      {"cells swapped", [](Page& p) { p.changeSectionFromTo(0, 1); }},
      {"an item's text", [](Page& p) { p.items()[0]->setText(std::string("Hi")); }},
      {"an item moved",
       [](Page& p) {
         p.items()[0]->move({5, 5, 80, 60});
       }},
      {"an item added", [](Page& p) { p.items().push_back(Balloon::create(BalloonBodyType::Text, false)); }},
      {"the items reordered", [](Page& p) { std::swap(p.items()[0], p.items()[1]); }},
      {"an item removed", [](Page& p) { p.items().pop_back(); }},
      // Another item at the address the removed one had is still another item.
      {"an item added again",
       [](Page& p) { p.items().push_back(Balloon::create(BalloonBodyType::Text, false)); }},
  };
  // As the shake screen and the canvas draw the page itself (renderings draw a copy).
  const auto draw = [](Page& p) {
    // Marking the paths dirty forces drawing to rebuild its outlines, which must not count as a
    // kept change.
    const gfx::Size size{160, 160};
    gfx::ImageContext image(size, 1);
    p.setDirtyPath();
    p.drawImagePageSize(image.context(), size);
    p.drawFramePageSizeForExport(image.context(), size, false);
    p.drawBalloonPageSizeSelectionForExport(image.context(), size, -1, false);
  };
  // Starting the set with the initial stamp means even the first change must produce a new value.
  std::set<uint64_t> seen{page->changeStamp()};
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    change.make(*page);
    const uint64_t stamp = page->changeStamp();
    EXPECT_TRUE(seen.insert(stamp).second) << "a stamp not seen before";
    draw(*page);
    EXPECT_EQ(page->changeStamp(), stamp) << "drawing changes nothing kept";
  }
}

// Only a non-empty root puts the page in a gallery.
TEST_F(PageTest, GalleryMembershipNeedsARoot) {
  auto page = Page::initWithTemplate(templateWithCells(1), PhotoType::Multi);
  page->setRoot(std::string());
  EXPECT_FALSE(page->isInGallery());
  page->setRoot("a");
  EXPECT_TRUE(page->isInGallery());
}

// makeReadyForItem asks the canvas for one view per item, in list order, and stores each returned
// view on its item.
TEST_F(PageTest, ItemsGetTheirViewsInOrder) {
  // A view that ignores every call, so only the order and the stored views are observed.
  struct View : ItemView {
    void moveWithTail(const gfx::Rect&, gfx::Point) override {}
    void rotate(double) override {}
    void redraw() override {}
    void select() override {}
    void unselect() override {}
    void defocus() override {}
    void setNeedsDisplay() override {}
    void removeFromSuperview() override {}
  };
  struct Canvas : ItemCanvas {
    std::vector<std::shared_ptr<Balloon>> order;
    std::shared_ptr<ItemView> addItemView(const gfx::Rect&, bool, bool, const gfx::Rect&,
                                          std::weak_ptr<Balloon> item) override {
      // Records the item behind each weak pointer to compare the order with the page's list.
      order.push_back(item.lock());
      return std::make_shared<View>();
    }
  };
  auto page = Page::initWithTemplate(templateWithCells(1), PhotoType::Multi);
  page->items() = {Balloon::create(BalloonBodyType::Speech, false),
                   Balloon::create(BalloonBodyType{20}, false)};
  Canvas canvas;
  page->makeReadyForItem(canvas, {0, 0, 300, 300});
  EXPECT_EQ(canvas.order, page->items());
  for (auto& item : page->items()) EXPECT_TRUE(item->itemView());
}

// The page rect is the template's paper ratio fitted inside the inset bounds, centred, and shrunk
// to whole points.
TEST_F(PageTest, PageRectIsFittedCentredAndRoundedInward) {
  auto page = Page::initWithTemplate(templateWithCells(1), PhotoType::Multi);
  const gfx::EdgeInsets tens{10, 10, 10, 10};
  // The inset bounds are 300 by 373 at (10, 10); ratio 1 fits 300 wide, leaving 73 points, so y is
  // 46.5, rounded inward to 47, and the bottom 346.5 becomes 346, giving height 299.
  EXPECT_EQ(page->calcPageRectWithInset({0, 0, 320, 393}, tens), gfx::Rect(10, 47, 300, 299));
  page->tmpl()->setPaperRatio(1.5);
  // 300 x 450 does not fit the 373-point height: 248.67 x 373, centred.
  EXPECT_EQ(page->calcPageRectWithInset({0, 0, 320, 393}, tens), gfx::Rect(36, 10, 248, 373));
  // Bounds smaller than the insets give an empty size.
  EXPECT_EQ(page->calcPageRectWithInset({0, 0, 0, 0}, tens).size, gfx::Size());
}

}  // namespace
}  // namespace quilt
