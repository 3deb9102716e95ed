// The full-height panel where a balloon's text is typed (with input-method composition), its alignment
// chosen from three buttons and its font picked from a sheet listing every installed font, each shown in
// itself. Its owner fills it, slides it in and takes it away; it reports Done or Cancel to its delegate.
// Main thread only.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ui/picker_sheets.h"
#include "foundation/ui/tab_array.h"
#include "platform/ui/controls/text_view.h"

namespace quilt {

class TextEditView;

class TextEditViewDelegate {
 public:
  virtual ~TextEditViewDelegate() = default;
  virtual void textEditCancelWithObject(TextEditView& panel, const std::any& object) = 0;
  virtual void textEditDoneWithObject(TextEditView& panel, const std::any& object) = 0;
};

class TextEditView : public ui::View, public PickerAlertViewDelegate {
 public:
  static constexpr double kFontRowHeight = 32;
  static constexpr double kFontPreviewSize = 18;

  static std::shared_ptr<TextEditView> initWithFrame(const gfx::Rect& frame);
  explicit TextEditView(const gfx::Rect& frame);  // use initWithFrame

  void setDelegate(const std::shared_ptr<TextEditViewDelegate>& delegate) { delegate_ = delegate; }
  const std::any& object() const { return object_; }
  void setObject(std::any object) { object_ = std::move(object); }

  // Fills the panel: the text, the font at the label size, the alignment (0 left, 1 centre, 2 right).
  void setTextFontNameAlign(const std::string& text, const std::string& fontName, int align);
  std::string text() const { return textView_->text(); }
  int align() const { return tabbarArray_->currentButtonIndex(); }
  const std::string& fontName() const { return selectedFontName_; }
  void showKeyboard(bool show);

  void alignClicked(const ui::Button& button);
  // Opens the font sheet on the key window, the keyboard away.
  void fontClicked();
  void doneClicked();
  void cancelClicked();

  const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
  const std::vector<std::string>& fontList() const { return fontList_; }
  const std::shared_ptr<UTTabArray>& alignButtons() const { return tabbarArray_; }
  const std::shared_ptr<ui::Button>& fontButton() const { return fontButton_; }
  const std::shared_ptr<PickerAlertView>& fontSheet() const { return fontSheet_; }

  // The font sheet.
  int numberOfComponentsInPickerView(ui::PickerView& picker) override;
  int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
  double rowHeightForComponent(ui::PickerView& picker, int component) override;
  std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component,
                                       const std::shared_ptr<ui::View>& reusing) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;
  void pickerAlertViewDone(PickerAlertView& sheet) override;
  void pickerAlertViewCancel(PickerAlertView& sheet) override;

 private:
  void build();
  void closeFontSheet();

  std::weak_ptr<TextEditViewDelegate> delegate_;
  std::any object_;
  std::vector<std::string> fontList_;
  std::shared_ptr<ui::TextView> textView_;
  std::shared_ptr<UTTabArray> tabbarArray_;
  std::shared_ptr<ui::Button> fontButton_;
  std::string selectedFontName_;
  std::shared_ptr<PickerAlertView> fontSheet_;
};

}  // namespace quilt
