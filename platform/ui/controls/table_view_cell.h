// One row of a table: a content view holding the text labels and image of its style, an accessory on the
// right, and the highlighted and selected looks. Cells are reused by their reuse identifier.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/view.h"

namespace ui {

class TableView;

enum class TableViewCellStyle {
  Default,  // a label on the left and an optional image
  Value1,   // a label on the left, a grey value label on the right
  Value2,   // a small blue label, then a label
  Subtitle  // a label with a smaller grey one below it
};
enum class TableViewCellAccessory { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
enum class TableViewCellSelectionStyle { None, Blue, Gray };

class TableViewCell : public View {
 public:
  TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);

  TableViewCellStyle style() const { return style_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }

  // Put custom subviews here, not on the cell itself.
  const std::shared_ptr<View>& contentView();
  const std::shared_ptr<Label>& textLabel();
  // Null for the Default style.
  const std::shared_ptr<Label>& detailTextLabel();
  const std::shared_ptr<ImageView>& imageView();

  TableViewCellAccessory accessoryType() const { return accessoryType_; }
  void setAccessoryType(TableViewCellAccessory type);
  // A custom accessory replaces the type's.
  const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
  void setAccessoryView(std::shared_ptr<View> view);

  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
  bool isSelected() const { return selected_; }
  void setSelected(bool selected, bool animated = false);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted, bool animated = false);
  // Shown under the content (instead of the plain background) while selected or highlighted.
  void setSelectedBackgroundView(std::shared_ptr<View> view);
  const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
  // Shown under the content instead of the plain background.
  void setBackgroundView(std::shared_ptr<View> view);
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }

  // Called before the table hands the cell out again.
  virtual void prepareForReuse();

  void layoutSubviews() override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  void willMoveToSuperview(const std::shared_ptr<View>& newSuperview) override;
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;

  // Set by the table: where the cell sits in a grouped section, and whether separators show.
  enum class GroupPosition { None, Top, Middle, Bottom, Single };
  void setTableLook(GroupPosition position, bool separator, const gfx::Color& separatorColor);
  void setTable(const std::shared_ptr<TableView>& table) { table_ = table; }

 private:
  // Puts the content view and labels into the cell (which cannot happen while it is being constructed).
  void assemble();
  void updateHighlightLook();
  gfx::Rect groupRect() const;

  TableViewCellStyle style_;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_, detailTextLabel_;
  std::shared_ptr<ImageView> imageView_;
  TableViewCellAccessory accessoryType_ = TableViewCellAccessory::None;
  std::shared_ptr<View> accessoryView_, standardAccessory_;
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
  std::shared_ptr<View> selectedBackgroundView_, backgroundView_, defaultSelectedBackground_;
  bool selected_ = false, highlighted_ = false, assembled_ = false;
  GroupPosition groupPosition_ = GroupPosition::None;
  bool separator_ = true;
  gfx::Color separatorColor_;
  std::weak_ptr<TableView> table_;
  TouchPtr touch_;
};

}  // namespace ui
