// Which gallery pages hold their image around the page in focus. The focused page and up to twelve
// neighbours are visited outward, starting on the side the strip moved towards (the right one on the first
// call); every page outside the visited run gives its image up, so at most 13 images are held at a time.
#pragma once

#include <vector>

namespace quilt {

inline constexpr int kAlbumNeighbourBudget = 12;

struct AlbumLoadWindow {
  std::vector<int> neighbours;  // in the order they are loaded, the focused page not included
  int first = 0;                // the run of pages that may hold an image, inclusive
  int last = -1;

  bool contains(int page) const { return page >= first && page <= last; }
};

// The window around `focus` among `pageCount` pages, after a move from `oldFocus` (-1 before the first).
AlbumLoadWindow albumLoadWindow(int pageCount, int oldFocus, int focus);

}  // namespace quilt
