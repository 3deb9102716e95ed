// What the tray shares with its picking thread: the pick queue, the count of photo-album saves under way
// and whether the tray is gone. Internal to BrowseView.
#pragma once

#include <atomic>

#include "tray/browse_view.h"
#include "tray/pick_queue.h"

namespace quilt {

struct BrowseView::Picking {
  PickQueue queue;
  std::atomic<int> saveCount{0};
  std::atomic<bool> abandoned{false};
};

}  // namespace quilt
