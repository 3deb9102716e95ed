// The modal list the editor adds a sticker from: 92 stickers in three sections ("EMOTIONAL",
// "SYMBOLIC", "SEASONS"), drawn filled or outlined as the user switches, each row's thumbnails drawn on
// the row's own queue. The row at the top when a picker goes is where the next one opens. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "editor/thumbnail_picker_controller.h"
#include "editor/thumbnail_row_cell.h"
#include "platform/ui/controls/bar_button_item.h"

namespace quilt {

class StickerPickerController;

class StickerPickerControllerDelegate {
 public:
  virtual ~StickerPickerControllerDelegate() = default;
  virtual void stickerPickerControllerCancel(StickerPickerController& picker) = 0;
  // The sticker index, 0 to 91 (the item body type is index + 14).
  virtual void stickerPickerControllerPickWithIndexOutlined(StickerPickerController& picker, int index,
                                                            bool outlined) = 0;
};

class StickerPickerController : public ThumbnailPickerController {
 public:
  static constexpr int kStickerCount = 92;
  static constexpr int kFirstStickerType = 14;
  struct Section {
    const char* titleKey;
    int count;
    int start;
  };
  static constexpr std::array<Section, 3> kSections{
      {{"EMOTIONAL", 24, 0}, {"SYMBOLIC", 40, 24}, {"SEASONS", 28, 64}}};

  static std::shared_ptr<StickerPickerController> initWithCellPerLine(int perLine);

  void setDelegate(const std::shared_ptr<StickerPickerControllerDelegate>& delegate) { delegate_ = delegate; }
  bool outlined() const { return outlined_; }
  void setOutlined(bool outlined) { outlined_ = outlined; }
  int countOfSection(int section) const;
  const std::shared_ptr<ui::BarButtonItem>& modeItem() const { return modeItem_; }

  void cancelClicked();
  void modeClicked();
  void stickerPickerCellDidClickWithTag(int index);

  // Where the next picker opens (the first visible row when the last one went).
  static std::optional<ui::IndexPath> rememberedPosition();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;

 private:
  explicit StickerPickerController(int perLine);

  std::weak_ptr<StickerPickerControllerDelegate> delegate_;
  std::shared_ptr<ui::BarButtonItem> modeItem_;
  bool outlined_ = false;
  bool shortened_ = false;
};

}  // namespace quilt
