// One row of the settings table, built by its type, sub-type and style: the size rows with their custom
// size picker, the camera, zoom, guide and sound switches, the direct-camera theme, the two colour rows,
// the language row with its picker, the version, the review, further-apps and remove-all buttons and the
// gallery figures. It loads from and saves to the settings through the settings view.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ui/color_picker.h"
#include "foundation/ui/picker_sheets.h"
#include "foundation/ui/small_controls.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/switch_control.h"
#include "platform/ui/controls/table_view_cell.h"

namespace quilt {

class PropertyCell;

class PropertyCellDelegate {
 public:
  virtual ~PropertyCellDelegate() = default;
  virtual void propertyCellMoreAppsClicked(PropertyCell& cell) = 0;
  // Every saved work was removed: the rows that count them show the new figures.
  virtual void propertyCellGalleryCleared(PropertyCell& cell) = 0;
};

class PropertyCell : public ui::TableViewCell,
                     public PickerAlertViewDelegate,
                     public ColorPickerDelegate,
                     public ui::AlertViewDelegate {
 public:
  // Row types: 0 sizes, 1 camera, 2 background colour, 3 frame colour, 4 others, 5 product, 6 gallery.
  enum Type : int { kSizes = 0, kCamera, kBackgroundColor, kFrameColor, kOther, kProduct, kGallery };
  // Styles: 0 segments, 1 colour swatches, 2 switch, 3 text, 4 one-segment button.
  enum Style : int { kSegments = 0, kSwatches, kSwitch, kText, kButton };

  static constexpr int kCurrentColorTag = 100;  // swatches are 101 to 110
  static constexpr int kReviewFailedAlert = 0;
  static constexpr int kRemoveAllAlert = 1;
  static constexpr int kLanguageAlert = 2;
  static constexpr int kRemoveAllFailedAlert = 3;

  // The sixteen custom sizes; a size row offers the first customSizeCount() of them.
  static const std::vector<int>& customSizes();

  static std::shared_ptr<PropertyCell> propertyCellWithTypeSubTypeStyleTitle(int type, int subType, int style,
                                                                             const std::string& title);
  PropertyCell(int type, int subType, int style);  // use the function above

  int type() const { return type_; }
  int subType() const { return subType_; }
  int style() const { return style_; }
  std::shared_ptr<PropertyCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<PropertyCellDelegate>& delegate) { delegate_ = delegate; }

  // --- size rows ---
  int customSize() const { return customSize_; }
  void setCustomSize(int size) { customSize_ = size; }
  // Selects the segment as loaded: no picker opens for Custom.
  void setInitialSegmentIndex(int index);
  // The size label shows "<size> px".
  void setSize(int size);
  // Custom tapped again: opens the picker also when Custom is already selected.
  void custom();
  int customSizeCount() const;
  // The size the selected segment stands for (the custom size for Custom).
  int selectedSize() const;

  // --- colour rows ---
  bool colorChanged() const { return colorChanged_; }
  gfx::Color selectedColor() const { return color_; }
  void setColor(const gfx::Color& color);

  // --- language row ---
  int languageType() const { return languageType_; }

  // --- gallery rows ---
  void updateGalleryFigures();

  // --- actions ---
  void buttonClicked();
  void sizeSegmentedClicked();
  void langugaeSegmentClicked();
  void colorClicked(int tag);
  void doColorPicker();

  // --- the picker sheet ---
  int numberOfComponentsInPickerView(ui::PickerView& picker) override;
  int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
  double rowHeightForComponent(ui::PickerView& picker, int component) override;
  std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component,
                                       const std::shared_ptr<ui::View>& reusing) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;
  void pickerAlertViewDone(PickerAlertView& sheet) override;
  void pickerAlertViewCancel(PickerAlertView& sheet) override;

  // --- the colour picker ---
  void colorPickerCancelWithObject(ColorPicker& picker, const std::any& object) override;
  void colorPickerDoneWithColorObject(ColorPicker& picker, const gfx::Color& color,
                                      const std::any& object) override;

  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  const std::shared_ptr<UTSegmentedControl>& segment() const { return segment_; }
  const std::shared_ptr<ui::Label>& label() const { return label_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Switch>& switchControl() const { return switch_; }
  const std::shared_ptr<PickerAlertView>& pickerSheet() const { return sheet_; }
  const std::shared_ptr<ColorPicker>& colorPicker() const { return colorPicker_; }

 private:
  std::shared_ptr<PropertyCell> self();
  void build(const std::string& title);
  void buildSizeRow();
  void buildLanguageRow();
  void buildThemeRow();
  void buildColorRow();
  void buildSwitchRow();
  void buildTextRow(const std::string& title);
  void buildButtonRow(const std::string& title);
  void addTitleLabel(const std::string& title);
  void openPicker(const std::string& title, bool withCancel, int row);
  void closePicker();
  void closeColorPicker();
  void removeAll();
  bool isLanguageRow() const { return type_ == kOther && style_ == kSegments; }

  std::weak_ptr<PropertyCellDelegate> delegate_;
  int type_, subType_, style_;
  std::string title_;
  std::shared_ptr<UTSegmentedControl> segment_;
  std::shared_ptr<ui::Label> label_, titleLabel_;
  std::shared_ptr<ui::Switch> switch_;
  std::shared_ptr<ui::Button> currentColorButton_;
  std::shared_ptr<PickerAlertView> sheet_;
  std::shared_ptr<ColorPicker> colorPicker_;
  gfx::Color color_ = gfx::Color::white();
  bool colorChanged_ = false;
  int customSize_ = 0;
  bool noPicking_ = false;
  int languageType_ = 0;
};

}  // namespace quilt
