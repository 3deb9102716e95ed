// The slide view's requests while a slide runs, and the repeating button's timing.
#include "foundation/ui/slide_view.h"

#include <gtest/gtest.h>

#include "foundation/ui/kit_buttons.h"
#include "tests/foundation/ui/ui_kit_test_support.h"

namespace {

using gfx::Rect;
using quilt::UTSlideView;

// Four 320x44 pages start at (10, 10). The slide view is a 320x44 bar at y 400 that holds them
// all.
struct SlideViews : quilt_test::HeadlessScreen {
  std::vector<std::shared_ptr<ui::View>> pages;
  std::shared_ptr<UTSlideView> slide;
  void SetUp() override {
    for (int i = 0; i < 4; ++i) pages.push_back(std::make_shared<ui::View>(Rect(10, 10, 320, 44)));
    slide = UTSlideView::createWithFrameViews(Rect(0, 400, 320, 44), pages);
    window->addSubview(slide);
  }
  // Maps the current view back to its place in pages. Returns -1 when no view is shown or the
  // shown view is not one of the pages.
  int shownIndex() const {
    auto current = slide->currentView();
    for (size_t i = 0; i < pages.size(); ++i)
      if (pages[i] == current) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(SlideViews, StartsEmptyAndShowsTheFirstViewWithoutASlide) {
  EXPECT_EQ(slide->currentView(), nullptr);
  for (const auto& page : pages) EXPECT_EQ(page->frame().origin, (gfx::Point{0, 0}));
  // With no previous view there is nothing to slide from, so the page appears at once even though
  // animation is asked for.
  slide->showViewWithAnimation(pages[1], true);
  EXPECT_EQ(shownIndex(), 1);
  EXPECT_FALSE(slide->isAnimating());
  EXPECT_EQ(pages[1]->superview(), slide->scrollView());
  // The scroll view's content is sized to a single page.
  EXPECT_EQ(slide->scrollView()->contentSize(), (gfx::Size{320, 44}));
}

TEST_F(SlideViews, SlidesForwardAndBackward) {
  struct Case {
    int from, to;
    double enteringStartX, leavingEndX;
  };
  // Going forward, the entering page starts one bar width to the right (+320) and the leaving page
  // ends one width to the left (-320). Going backward mirrors this.
  for (const Case& c : {Case{0, 2, 320, -320}, Case{2, 1, -320, 320}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    // Starting each case without animation means it begins idle on its from page.
    slide->showViewWithAnimation(pages[c.from], false);
    slide->showViewWithAnimation(pages[c.to], true);
    EXPECT_TRUE(slide->isAnimating());
    EXPECT_FALSE(slide->scrollView()->isScrollEnabled());
    // presentationFrame shows where the entering page is on screen now, while the leaving page's
    // model frame already holds its end position.
    EXPECT_EQ(pages[c.to]->presentationFrame().origin.x, c.enteringStartX);
    EXPECT_EQ(pages[c.from]->frame().origin.x, c.leavingEndX);
    // A slide lasts about 0.4 s, so the old page still counts as shown at 0.39 s and the new one
    // at 0.41 s.
    host.advance(0.39);
    EXPECT_EQ(shownIndex(), c.from);
    host.advance(0.02);
    EXPECT_EQ(shownIndex(), c.to);
    EXPECT_FALSE(slide->isAnimating());
    // Scrolling is turned off during a slide and back on afterwards. The leaving page is removed
    // from the scroll view.
    EXPECT_TRUE(slide->scrollView()->isScrollEnabled());
    EXPECT_EQ(pages[c.from]->superview(), nullptr);
    EXPECT_EQ(pages[c.to]->frame().origin, (gfx::Point{0, 0}));
  }
}

// Requests made during a slide are held rather than started. Only the last one runs, as a second
// 0.4 s slide once the first ends. For {2, 3, 0}, page 1 is shown after the first slide and page 0
// after the second.
TEST_F(SlideViews, RequestsDuringASlideKeepOnlyTheLast) {
  struct Case {
    const char* name;
    std::vector<int> requests;    // made while the slide from 0 to 1 runs
    std::vector<int> shownAfter;  // after the slide, and after the next 0.4 s
  };
  const Case cases[] = {
      {"three requests, the last runs", {2, 3, 0}, {1, 0}},
      {"the view this slide brings in changes nothing", {1}, {1, 1}},
      {"none", {}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slide->showViewWithAnimation(pages[0], false);
    slide->showViewWithAnimation(pages[1], true);
    // Each request here replaces the one held before it.
    for (int r : c.requests) slide->showViewByIndexWithAnimation(r, true);
    host.advance(0.41);
    EXPECT_EQ(shownIndex(), c.shownAfter[0]);
    host.advance(0.41);
    EXPECT_EQ(shownIndex(), c.shownAfter[1]);
    EXPECT_FALSE(slide->isAnimating());
    // Only the shown view is left in the scroll view.
    EXPECT_EQ(slide->scrollView()->subviews().back(), slide->currentView());
  }
}

TEST_F(SlideViews, TheShownViewAgainChangesNothingAndBadIndexesAreRefused) {
  slide->showViewWithAnimation(pages[2], false);
  // Asking for the page already shown starts no slide, even with animation requested.
  slide->showViewWithAnimation(pages[2], true);
  EXPECT_FALSE(slide->isAnimating());
  EXPECT_EQ(shownIndex(), 2);
  // With four pages, 9 and -1 are out of range. Both are ignored and page 2 stays shown.
  slide->showViewByIndexWithAnimation(9, false);
  slide->showViewByIndexWithAnimation(-1, false);
  EXPECT_EQ(shownIndex(), 2);
  // A null view clears the slide view.
  slide->showViewWithAnimation(nullptr, false);
  EXPECT_EQ(slide->currentView(), nullptr);
}

struct RepeatButtons : quilt_test::HeadlessScreen {
  std::shared_ptr<quilt::UTButton> button = quilt::repeatButtonWithTagFrame(4, Rect(100, 100, 60, 60));
  std::vector<double> taps;
  double start = 0;
  void SetUp() override {
    window->addSubview(button);
    button->addAction(ui::ControlEventTouchUpInside, [this](ui::Control&, const ui::Event*) {
      // Records the time since start, rounded to hundredths, so it can be compared exactly with
      // the case values despite timer jitter.
      taps.push_back(std::round((now() - start) * 100) / 100);
    });
    start = now();
  }
};

TEST_F(RepeatButtons, HoldingRepeatsAndLiftingEnds) {
  struct Case {
    const char* name;
    double hold;
    gfx::Point liftAt;
    std::vector<double> taps;
  };
  // A press held under 0.5 s fires once, when lifted. A longer hold fires at 0.5 s and then every
  // 0.1 s. Lifting inside adds one last tap at the lift time; lifting outside adds none.
  const Case cases[] = {
      {"short tap", 0.3, {130, 130}, {0.3}},
      {"held, lifted inside", 0.75, {130, 130}, {0.5, 0.6, 0.7, 0.75}},
      {"held, lifted outside", 0.75, {300, 400}, {0.5, 0.6, 0.7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    taps.clear();
    start = now();
    host.touchDown({130, 130});
    EXPECT_TRUE(button->pressed());
    host.advance(c.hold);
    // Moving first takes the touch off the button, so the lift does not count as a touch-up
    // inside.
    if (!(c.liftAt == gfx::Point{130, 130})) host.touchMove(c.liftAt);
    host.touchUp(c.liftAt);
    EXPECT_FALSE(button->pressed());
    // The extra second shows that no repeats follow the lift.
    host.advance(1);
    EXPECT_EQ(taps, c.taps);
  }
  EXPECT_EQ(button->tag(), 4);
}

TEST_F(RepeatButtons, RepeatSwitchedOffStopsRepeatingAndExtrasAreKept) {
  // With repeat off, a one-second hold gives only the single tap at the lift.
  button->enableRepeat(false);
  host.touchDown({130, 130});
  host.advance(1);
  host.touchUp({130, 130});
  EXPECT_EQ(taps, std::vector<double>{1});
  button->enableRepeat(true);
  // The second call must not add another listener; the expected taps at 0.5, 0.6 and 0.65 show
  // that there are no doubled repeats.
  button->enableRepeat(true);  // listening twice would double the repeats
  taps.clear();
  start = now();
  host.touchDown({130, 130});
  host.advance(0.65);
  host.touchUp({130, 130});
  EXPECT_EQ(taps, (std::vector<double>{0.5, 0.6, 0.65}));

  button->setExtra(std::string("Documents/local/gallery/3"));
  // extra stores a std::any, so any_cast has to name exactly the type that was stored.
  EXPECT_EQ(std::any_cast<std::string>(button->extra()), "Documents/local/gallery/3");
  quilt::UTTaskButton task;
  task.setObject(7);
  task.setTaskSource(std::string("asset"));
  EXPECT_EQ(std::any_cast<int>(task.object()), 7);
  // No task result is present until one is set.
  EXPECT_FALSE(task.taskResult().has_value());
}

}  // namespace
