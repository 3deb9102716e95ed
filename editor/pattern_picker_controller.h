// The modal list the editor picks a frame pattern from: one section per category folder of the bundle's
// "PATT" folder, each row four (or perLine) thumbnails of the pattern tiled over a rounded square, drawn
// on the row's own queue. The row at the top when a picker goes is where the next one opens. Main
// thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/thumbnail_picker_controller.h"
#include "editor/thumbnail_row_cell.h"

namespace quilt {

class PatternPickerController;

class PatternPickerControllerDelegate {
 public:
  virtual ~PatternPickerControllerDelegate() = default;
  virtual void patternPickerControllerCancel(PatternPickerController& picker) = 0;
  // The pattern's bundle path, "PATT/<category>/<file>".
  virtual void patternPickerControllerPickWithPath(PatternPickerController& picker,
                                                   const std::string& path) = 0;
};

class PatternPickerController : public ThumbnailPickerController {
 public:
  static constexpr std::array<const char*, 13> kCategories = {
      "Wood", "Heart", "Leather", "Star",  "Square", "Abstract", "Floral",
      "Dots", "Lines", "Notes",   "Paper", "Black",  "Plaid"};
  // The kinds of pattern tile files: the ".pat" tiles most categories hold and the PNG tiles of others
  // (Plaid).
  static constexpr std::array<const char*, 2> kPatternExtensions = {".pat", ".png"};

  static std::shared_ptr<PatternPickerController> initWithCellPerLine(int perLine);

  void setDelegate(const std::shared_ptr<PatternPickerControllerDelegate>& delegate) { delegate_ = delegate; }
  // Fills the lists from the bundle: per category its pattern files, sorted without regard to case. Only
  // pattern tiles count (".pat" or ".png"): no "@2x" twin, hidden file, folder or file of another kind.
  void makeList();
  // The pattern files of one folder in that order.
  static std::vector<std::string> patternFilesInFolder(const std::string& folder);
  const std::vector<std::vector<std::string>>& list() const { return list_; }
  const std::vector<std::string>& titleList() const { return titleList_; }

  void cancelClicked();
  void patternPickerCellDidClickWithIndexPath(ui::IndexPath indexPath);
  static std::optional<ui::IndexPath> rememberedPosition();

  // The pattern tiled from the top-left corner over `size`, clipped to a rounded square of radius 8 when
  // `round`; null when the pattern cannot be loaded. Any thread.
  static gfx::ImagePtr imageOfPatternSizeRound(const std::string& path, gfx::Size size, bool round,
                                               double screenScale);

  void viewDidLoad() override;
  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;

 private:
  explicit PatternPickerController(int perLine);
  int rowsInSection(int section) const;

  std::weak_ptr<PatternPickerControllerDelegate> delegate_;
  std::vector<std::vector<std::string>> list_;
  std::vector<std::string> titleList_;
};

}  // namespace quilt
