#include "shell/album_load_window.h"

namespace quilt {

AlbumLoadWindow albumLoadWindow(int pageCount, int oldFocus, int focus) {
  AlbumLoadWindow window;
  if (pageCount <= 0 || focus < 0 || focus >= pageCount) return window;
  int right = focus + 1, left = focus - 1;
  const bool leftFirst = oldFocus >= focus;
  auto visit = [&](int& cursor, int step) {
    window.neighbours.push_back(cursor);
    cursor += step;
  };
  for (int budget = kAlbumNeighbourBudget; budget > 0 && (left >= 0 || right < pageCount);) {
    for (int side = 0; side < 2 && budget > 0; ++side) {
      const bool leftSide = (side == 0) == leftFirst;
      if (leftSide && left >= 0) {
        visit(left, -1);
        --budget;
      } else if (!leftSide && right < pageCount) {
        visit(right, +1);
        --budget;
      }
    }
  }
  // The cursors stop one past the last page visited on each side.
  window.first = left + 1;
  window.last = right - 1;
  return window;
}

}  // namespace quilt
