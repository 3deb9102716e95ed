// The posting form most services show: the panel built from the service's field table (form_fields.h)
// on its stretched background, with the close and send buttons in the top band; the login loaded from
// the service's account table and stored again only after a successful post; the checks in order with
// their warnings; the slide of the panel while the keyboard is up; and the upload on the overlay's worker
// with a copy of the values.
//
// A service gives its table to the constructor, makes the view with ShareView::create and overrides
// upload() (on the worker) and, for a label+button row, serviceButtonTapped(). Main thread only, but for
// upload().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/controls/text_view.h"
#include "share/form/form_fields.h"
#include "share/form/share_view.h"
#include "share/pickers/list_picker.h"

namespace quilt {

class FormShareView : public ShareView,
                      public ui::TextFieldDelegate,
                      public ui::TextViewDelegate,
                      public ListPickerDelegate {
 public:
  // The panel's slides ("DESTINATION" up for the keyboard, "ORIGINAL" back to y 0).
  static constexpr const char* kSlideUp = "DESTINATION";
  static constexpr const char* kSlideBack = "ORIGINAL";
  static constexpr double kFieldAlpha = 0.7;
  // The description's dark grey text shows through less of the card than the fields' black: at 0.85 it
  // still reads at 4.5:1.
  static constexpr double kDescriptionAlpha = 0.85;
  static constexpr double kLabelFontSize = 12;
  static constexpr double kCaptionMinimumFontSize = 8;
  static constexpr double kFieldFontSize = 14;
  static constexpr double kSendRightMargin = 25;

  FormShareView(const gfx::Rect& frame, FormLayout layout, SkeletonStyle style = {});

  const FormLayout& layout() const { return layout_; }

  // The controls by field name (null when the table has no such field).
  std::shared_ptr<ui::TextField> textField(const std::string& name) const;
  std::shared_ptr<ui::TextView> textView(const std::string& name) const;
  std::shared_ptr<ui::Label> valueLabel(const std::string& name) const;  // label+button rows
  std::shared_ptr<ui::Button> rowButton(const std::string& name) const;  // label+button rows
  std::shared_ptr<ui::Label> captionLabel(const std::string& name) const;
  // A radio pair's buttons: [0] tag 1, [1] tag 0.
  std::vector<std::shared_ptr<ui::Button>> radioButtons(const std::string& name) const;

  // The values of every field now (a service may add values of its own that the fields stand for).
  virtual FormValues currentValues() const;
  // The check: the fields with a code other than the title's in table order, then the title's when
  // it is required; the first empty one answers its code, all filled answer kFormReady.
  int setLoginData(bool titleRequired) const;
  // The send button (forCategories false) or a picker's fetch (true): the connection, then the check
  // and its warning. Answers the values when the form is ready; when sending, the upload starts.
  std::optional<FormValues> setReadyForUpload(bool forCategories);

  // Slides the panel up for the keyboard (true) or back (false).
  void fitSizeView(bool up);
  void showKeyboard(bool show) override;
  void sendUpload() override;
  void deleteCaption() override;
  void sleepView(bool enable) override;

  // Opens the list over the panel for a label+button row: the text of a chosen row shows in the row's
  // label, a cancel keeps what it showed. An empty list opens nothing unless the style opens it empty.
  void openPicker(const std::string& fieldName, std::vector<PickerRow> rows, ListPickerStyle style = {});
  // The list while it is over the panel (until its slide-out has ended).
  const std::shared_ptr<ListPicker>& picker() const { return picker_; }
  // ListPickerDelegate
  void listPickerDidChoose(ListPicker& picker, const std::string& text, int index) override;
  void listPickerDidCancel(ListPicker& picker) override;

  // ui::TextFieldDelegate
  void textFieldDidBeginEditing(ui::TextField& field) override;
  void textFieldDidEndEditing(ui::TextField& field) override;
  bool textFieldShouldReturn(ui::TextField& field) override;
  // ui::TextViewDelegate
  void textViewDidChange(ui::TextView& view) override;

  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

 protected:
  void createUI() override;
  void getDatabase() override;
  // The service's requests, on the worker, with the values copied at the send: answers a result code.
  // After the success code the form stores the login.
  virtual int upload(const FormValues& values) = 0;
  // A label+button row's button was tapped (the picker's fetch starts here).
  virtual void serviceButtonTapped(const std::string& fieldName) { (void)fieldName; }
  // The list has slid out and left the panel.
  virtual void pickerDidClose() {}
  // Writes the login fields' values to the account table (any thread); false when one could not be written.
  bool storeLogin(const FormValues& values) const;
  // The rounded log-in button of the services that sign in on their web page (grey bold title, alpha 0.8),
  // added to the panel; `tapped` runs while the view lives.
  std::shared_ptr<ui::Button> addLoginButton(const gfx::Rect& frame,
                                             std::function<void(FormShareView&)> tapped);
  // The connection test before a request the user asked for: false, after its alert, when offline.
  bool alertUnlessOnline();

 private:
  // The field as the panel lays it out: a caption whose words do not fit its place at the caption size takes
  // the room they need (with a gap before the control's own words) from the control beside it, which starts
  // that much further right (its right edge stays) and gives at most a third of its width, or moves a radio
  // pair along as far as the panel's margin allows; a caption still too wide is set smaller, or takes a
  // second line.
  FormField withRoomForCaption(FormField field) const;
  void addField(const FormField& tableField);
  void addCaption(const FormField& field);
  std::shared_ptr<ui::TextField> makeTextField(const FormField& field);
  void addRadioPair(const FormField& field);
  void selectRadio(const std::string& name, int tag);
  void slideTo(double y, double seconds, const char* animationId);
  const FormField* fieldFor(const ui::View& control) const;
  // The field or text view being edited, if any.
  std::weak_ptr<ui::View> editingControl() const;
  std::vector<std::shared_ptr<ui::View>> sleepingControls() const;
  void closePicker();

  const FormLayout layout_;
  std::map<std::string, std::shared_ptr<ui::View>> controls_;  // the field, text view or value label
  std::map<std::string, std::shared_ptr<ui::Button>> rowButtons_;
  std::map<std::string, std::shared_ptr<ui::Label>> captions_;
  std::map<std::string, std::vector<std::shared_ptr<ui::Button>>> radios_;
  std::shared_ptr<ListPicker> picker_;
  std::string pickerField_;
};

}  // namespace quilt
