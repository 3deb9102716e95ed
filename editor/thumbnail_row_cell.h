// A table row of square thumbnail buttons whose pictures are drawn on the row's own serial queue, off
// the main thread, and set on the buttons on the main thread. Refilling the row cancels what is still
// queued. The sticker and pattern pickers build their rows on it. Main thread only, except the drawing
// functions, which run on the queue.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ui/kit_buttons.h"
#include "platform/core/operation_queue.h"
#include "platform/ui/controls/table_view_cell.h"

namespace quilt {

class ThumbnailRowCell : public ui::TableViewCell {
 public:
  static constexpr double kThumbnailSize = 75;
  static constexpr double kThumbnailStep = 79;
  static constexpr double kInset = 4;

  // Draws one thumbnail on the queue; it may give up early when the operation is cancelled.
  using DrawThumbnail = std::function<gfx::ImagePtr(const core::Operation&)>;

  explicit ThumbnailRowCell(std::string reuseIdentifier);
  ~ThumbnailRowCell() override;

  // Cancels the queued drawings and removes every button.
  void clearThumbnails();
  // A 75 x 75 button at (4 + position x 79, 4) with the tag; its picture comes from `draw`.
  std::shared_ptr<UTButton> addThumbnail(int position, int tag, DrawThumbnail draw,
                                         std::function<void(int tag)> tapped);
  const std::vector<std::shared_ptr<UTButton>>& buttons() const { return buttons_; }
  // Blocks until the queue is idle (tests and measurements); the pictures land on the main loop after.
  void waitUntilThumbnailsDrawn();

  // The row spans the whole table width, wider than a grouped section's box: it draws no box of its own,
  // so the thumbnails lie on the table's background.
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  core::OperationQueue queue_;
  std::vector<std::shared_ptr<UTButton>> buttons_;
};

// The header of a picker section: a view of the width and 30 points holding a 312 x 28 button at
// (4, top) with the title over a rounded rectangle of grey 0.2 (an opaque grey, as the pickers' grey 0.3
// background is: the title keeps one contrast whatever lies behind the header).
std::shared_ptr<ui::View> pickerSectionHeader(double width, const std::string& title, double top,
                                              double radius, const gfx::Color& titleColor);

}  // namespace quilt
