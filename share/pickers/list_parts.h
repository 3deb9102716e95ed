// The parts the service screens' lists are made of: the dark grey bar across their top, with a title and
// a button on either side, and the plain table of rows under it (clear, without separators). Main thread
// only.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/controls/bar_button_item.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/navigation_bar.h"
#include "platform/ui/controls/table_view.h"

namespace quilt {

// The rows of the album, set and group lists: the cover over the row's whole height at its left, beside
// it the title and under that the photo count.
inline constexpr double kAlbumRowHeight = 72;
inline constexpr gfx::Rect kAlbumCoverFrame{0, 0, kAlbumRowHeight, kAlbumRowHeight};
inline constexpr double kAlbumTextX = 83;
inline constexpr double kAlbumTitleY = 15;
inline constexpr gfx::Rect kAlbumCountFrame{kAlbumTextX, 40, 180, 15};

// 320 x 44 at the top; the bar is see-through unless `opaque`. Either button may be null.
std::shared_ptr<ui::NavigationBar> makeListBar(const std::string& title,
                                               std::shared_ptr<ui::BarButtonItem> left,
                                               std::shared_ptr<ui::BarButtonItem> right, bool opaque = false);

// A plain table in the frame, rows of the height, clear, with no separators.
std::shared_ptr<ui::TableView> makeListTable(const gfx::Rect& frame, double rowHeight,
                                             const std::shared_ptr<ui::TableViewDataSource>& dataSource,
                                             const std::shared_ptr<ui::TableViewDelegate>& delegate);

// A row label's frame, grown about its middle to hold a whole line of the label's text when it is lower
// than one: the phone let such a line spill over the label's edges, where this screen's labels cut it
// off. The line is the font's, or taller where the text's script comes from a taller font (Korean).
gfx::Rect frameHoldingLine(const gfx::Rect& frame, const ui::Label& label);

}  // namespace quilt
