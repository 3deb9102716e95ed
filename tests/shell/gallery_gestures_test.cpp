// The gallery's strip under a finger with the timing of real input: a flick or a drag across a work goes
// to the next work whether the finger rested on the work first or not, and only a tap opens the panel.
#include <gtest/gtest.h>

#include "tests/shell/gallery_fixture.h"

namespace {

using quilt::AlbumController;
using shell_test::GalleryTest;

// A finger across the strip, given as the time it rests after touching down and its moves.
struct Gesture {
  const char* what;
  double rest;  // seconds the finger stays still after touching down
  int moves;
  double seconds;     // over which the moves are spread, one every seconds / moves
  double distance;    // points to the left (negative: to the right)
  double restBefore;  // seconds the finger stays still before it lifts
};

class GalleryGestures : public GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    shell_test::makeWorks(3);
    openGallery(true, savedWorksOnly);
    ASSERT_EQ(album->contentCount(), 3);
  }

  // The middle of the work on the page shown, in window coordinates.
  gfx::Point middleOfShownWork() {
    const auto& page = album->pages()[static_cast<size_t>(album->focus())];
    return page->convertRectToView(page->bounds(), nullptr).center();
  }

  void perform(const Gesture& g) {
    // A long move starts towards the side it leaves, so that it ends on the screen.
    const double side = g.distance > 20 ? 80 : g.distance < -20 ? -80 : 0;
    const gfx::Point start = middleOfShownWork() + gfx::Point{side, 0};
    if (g.moves == 0)
      host.tap(start, g.rest);
    else
      host.drag(start, start + gfx::Point{-g.distance, 0}, g.moves, g.seconds, g.rest, g.restBefore);
    host.advance(1.0);
  }
};

TEST_F(GalleryGestures, AFlickOrADragAcrossAWorkGoesToTheNextWork) {
  const Gesture gestures[] = {
      {"a quick flick", 0.02, 3, 0.05, 150, 0},
      {"a flick after the finger rested on the work", 0.3, 3, 0.05, 150, 0},
      // Less than the drag threshold within the scroll view's touch delay: the work gets the touch first.
      {"a slow drag in small moves", 0.02, 80, 4, 200, 0.2},
      {"a slow drag after the finger rested", 0.4, 80, 4, 200, 0.2},
  };
  for (const Gesture& g : gestures) {
    album->scrollView()->setContentOffset({0, 0});
    host.advance(0.1);
    perform(g);
    EXPECT_EQ(album->scrollView()->contentOffset().x, AlbumController::kPageWidth) << g.what;
    EXPECT_EQ(album->focus(), 1) << g.what;
    EXPECT_FALSE(album->backPanel()) << g.what << ": no panel opens";
  }
  // And back to the right.
  perform({"a flick to the right", 0.3, 3, 0.05, -150, 0});
  EXPECT_EQ(album->scrollView()->contentOffset().x, 0);
  EXPECT_FALSE(album->backPanel());
}

TEST_F(GalleryGestures, ATapOrAFingerThatHardlyMovesOpensThePanel) {
  for (const Gesture& g :
       {Gesture{"a tap", 0.05, 0, 0, 0, 0}, Gesture{"a held tap that wavers", 0.3, 4, 0.2, 4, 0}}) {
    album->scrollView()->setContentOffset({AlbumController::kPageWidth, 0});
    host.advance(0.1);
    perform(g);
    EXPECT_EQ(album->scrollView()->contentOffset().x, AlbumController::kPageWidth) << g.what;
    ASSERT_TRUE(album->backPanel()) << g.what;
    album->dismissBackPanelWithRemove(false);
    host.advance(1.0);
  }
}

}  // namespace
