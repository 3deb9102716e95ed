// The panel the share screen slides up once the Wi-Fi export files are written. The Wi-Fi library, which lies
// beside share's rather than below it, makes the panel: the program hands the share screen a maker of it
// (main() gives the Wi-Fi one), so the share screen needs nothing of that library. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/geometry.h"
#include "platform/ui/view.h"

namespace quilt {

// The files the panel serves: the exported picture (its size in pixels) and its two thumbnails.
struct ExportFiles {
  gfx::Size imageSize;
  std::string imagePath, thumbPath, thumb2XPath;
};

// The panel while it shows: its view, and whatever passes the view's close on to the share screen (the
// share screen keeps the panel until it has slid away).
class ExportPanel {
 public:
  virtual ~ExportPanel() = default;
  virtual std::shared_ptr<ui::View> view() const = 0;
};

// Makes the panel over the frame; `done` runs with the panel's view when the user closes it (sliding it
// away is the share screen's part).
using ExportPanelMaker = std::function<std::shared_ptr<ExportPanel>(
    const gfx::Rect& frame, const ExportFiles& files, std::function<void(ui::View& panel)> done)>;

}  // namespace quilt
