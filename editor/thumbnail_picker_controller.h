// What the sticker and the pattern pickers share: a grouped table of thumbnail rows on dark grey, without
// selection, separators or section footers, rows 79 points tall (83 for the one that ends the list or its
// section), and the row at the top when a picker goes, which is where the next picker of its kind opens.
// Main thread only.
#pragma once

#include <optional>

#include "platform/ui/controls/table_view_controller.h"

namespace quilt {

class ThumbnailPickerController : public ui::TableViewController {
 public:
  static constexpr double kRowHeight = 79;
  static constexpr double kLastRowHeight = 83;
  static inline const gfx::Color kBackgroundColor{0.3, 0.3, 0.3, 1};

  // Remembers the first visible row for the next picker of this kind.
  ~ThumbnailPickerController() override;

  void viewDidLoad() override;
  // Scrolls the remembered row to the top, without animation, when this picker's table has it.
  void viewWillAppear(bool animated) override;
  double heightForFooterInSection(ui::TableView& tableView, int section) override;

 protected:
  // `remembered` is the kind's own place, kept for the process.
  ThumbnailPickerController(int perLine, std::optional<ui::IndexPath>& remembered);

  int perLine() const { return perLine_; }
  // The rows that hold `count` thumbnails.
  int rowsFor(int count) const { return (count + perLine_ - 1) / perLine_; }

 private:
  int perLine_;
  std::optional<ui::IndexPath>& remembered_;
};

}  // namespace quilt
