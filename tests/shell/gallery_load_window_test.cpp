// Which pages of the gallery strip hold their image as the focus moves.
#include <gtest/gtest.h>

#include <set>

#include "shell/album_load_window.h"

namespace {

using quilt::albumLoadWindow;

// One case: the page count, the focus before (-1 at opening), the focus now, the neighbours in the
// order they are visited, and the inclusive bounds first and last of the window.
struct Move {
  const char* what;
  int pages, oldFocus, focus;
  std::vector<int> neighbours;
  int first, last;
};

TEST(AlbumLoadWindow, VisitsNeighboursOutwardFromTheSideOfTheMove) {
  // Twelve neighbours at most, alternating outward and starting on the side the focus moved to. In
  // the jump from 0 to 13 the first neighbour is 14, then 12, then 15, ending with 19 and 7, so
  // the window runs 7 to 19. At page 29 there is nothing to the right, so all twelve neighbours go
  // left and the window runs 17 to 29.
  const Move moves[] = {
      {"opening at the first of 30", 30, -1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0, 12},
      // The jump through the chooser: pages 0 to 6 leave the window (not only 0 to 5), so 13 images at most.
      {"jump from 0 to 13", 30, 0, 13, {14, 12, 15, 11, 16, 10, 17, 9, 18, 8, 19, 7}, 7, 19},
      {"one page right", 30, 13, 14, {15, 13, 16, 12, 17, 11, 18, 10, 19, 9, 20, 8}, 8, 20},
      {"one page left", 30, 14, 13, {12, 14, 11, 15, 10, 16, 9, 17, 8, 18, 7, 19}, 7, 19},
      {"the same page again starts on the left", 30, 5, 5, {4, 6, 3, 7, 2, 8, 1, 9, 0, 10, 11, 12}, 0, 12},
      {"the last page", 30, 28, 29, {28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17}, 17, 29},
      {"fewer pages than the budget", 4, -1, 2, {3, 1, 0}, 0, 3},
      {"a single page", 1, -1, 0, {}, 0, 0},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.what);
    const auto window = albumLoadWindow(move.pages, move.oldFocus, move.focus);
    EXPECT_EQ(window.neighbours, move.neighbours);
    EXPECT_EQ(window.first, move.first);
    EXPECT_EQ(window.last, move.last);
  }
}

TEST(AlbumLoadWindow, NeverHoldsMoreThanThirteenPagesAndAlwaysTheFocus) {
  // Covers every page count from 1 to 40 with every old focus, including -1, and every focus.
  for (int pages = 1; pages <= 40; ++pages)
    for (int oldFocus = -1; oldFocus < pages; ++oldFocus)
      for (int focus = 0; focus < pages; ++focus) {
        const auto window = albumLoadWindow(pages, oldFocus, focus);
        ASSERT_LE(window.last - window.first + 1, 13) << pages << " " << oldFocus << " " << focus;
        ASSERT_TRUE(window.contains(focus));
        // Every page of the window is the focus or a neighbour, each once.
        std::set<int> seen(window.neighbours.begin(), window.neighbours.end());
        ASSERT_EQ(seen.size(), window.neighbours.size());
        seen.insert(focus);
        ASSERT_EQ(static_cast<int>(seen.size()), window.last - window.first + 1);
        ASSERT_EQ(*seen.begin(), window.first);
        ASSERT_EQ(*seen.rbegin(), window.last);
      }
}

TEST(AlbumLoadWindow, NoPagesOrAFocusOutsideThemGiveAnEmptyWindow) {
  // No pages, a focus before the first page and a focus one past the last all leave nothing to
  // load.
  for (auto [pages, focus] : {std::pair{0, 0}, std::pair{3, -1}, std::pair{3, 3}}) {
    const auto window = albumLoadWindow(pages, -1, focus);
    EXPECT_TRUE(window.neighbours.empty());
    EXPECT_FALSE(window.contains(0));
  }
}

}  // namespace
