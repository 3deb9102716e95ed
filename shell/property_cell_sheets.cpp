// The sheets a settings row slides up over the key window: the custom size and language pickers (and the
// colour picker of the colour rows), with the dim view behind them.
#include <cstdio>

#include "foundation/defaults_keys.h"
#include "foundation/enum_names.h"
#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "foundation/ui/app_windows.h"
#include "foundation/ui/panel_support.h"
#include "foundation/ui/text_fitting.h"
#include "platform/core/log.h"
#include "platform/core/user_defaults.h"
#include "platform/graphics/font.h"
#include "platform/ui/controls/label.h"
#include "shell/property_cell.h"
#include "shell/settings_saving.h"

namespace quilt {

namespace {

// Used for every row of both the size picker and the language picker.
constexpr double kPickerRowHeight = 36;
constexpr double kPickerRowFontSize = 20;
// A language's name longer than its row (a translation such as "Chinesisch (traditionell)") is set
// smaller, down to this size, to show whole.
constexpr double kPickerRowMinimumFontSize = 12;

}  // namespace

// Does nothing without a key window or while a sheet is already open, so a second tap cannot stack
// sheets. The sheet starts just below the window and slides up by its own height.
void PropertyCell::openPicker(const std::string& title, bool withCancel, int row) {
  auto window = appKeyWindow();
  if (!window || sheet_) return;
  addKeyWindowDimmingView();
  const gfx::Rect area = window->bounds();
  sheet_ = PickerAlertView::createWithFrameDelegateTitleWithCancel(area.offsetBy(0, area.height()), self(),
                                                                   title, withCancel);
  window->addSubview(sheet_);
  // The row is preselected without animation before the sheet appears.
  sheet_->picker()->selectRow(row, 0, false);
  slideViewByOwnHeight(sheet_, true, nullptr);
}

void PropertyCell::closePicker() {
  auto sheet = sheet_;
  // Cleared first so that another picker can open at once. The completion lambda keeps the sheet
  // alive until the slide ends and it is detached.
  sheet_.reset();
  if (!sheet) return;
  slideViewByOwnHeight(sheet, false, [sheet] {
    removeKeyWindowDimmingView();
    sheet->removeFromSuperview();
  });
}

void PropertyCell::langugaeSegmentClicked() {
  // The same one-segment button pattern: deselect, then open the picker on the current language,
  // this time with Cancel.
  if (segment_->selectedSegmentIndex() < 0) return;
  segment_->setSelectedSegmentIndex(-1);
  openPicker(title_, true, languageType_);
}

int PropertyCell::numberOfComponentsInPickerView(ui::PickerView&) {
  return 1;
}

int PropertyCell::numberOfRowsInComponent(ui::PickerView&, int) {
  // The language row lists every language name. A size row lists its first customSizeCount()
  // sizes.
  return isLanguageRow() ? static_cast<int>(kLanguageSettingNames.size()) : customSizeCount();
}

double PropertyCell::rowHeightForComponent(ui::PickerView&, int) {
  return kPickerRowHeight;
}

std::shared_ptr<ui::View> PropertyCell::viewForRow(ui::PickerView& picker, int row, int component,
                                                   const std::shared_ptr<ui::View>& reusing) {
  // A reused view is kept only if it is a Label. An out-of-range row gets the label without new
  // text.
  auto label = std::dynamic_pointer_cast<ui::Label>(reusing);
  if (!label) {
    label = std::make_shared<ui::Label>(gfx::Rect{0, 0, 200, 30});
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setBackgroundColor(gfx::Color::clear());
  }
  if (row < 0 || row >= numberOfRowsInComponent(picker, component)) return label;
  label->setText(isLanguageRow() ? localizedText(kLanguageSettingNames[row])
                                 : std::to_string(customSizes()[row]));
  // A reused row starts again from the full size.
  label->setFont(gfx::Font::boldSystemFont(kPickerRowFontSize));
  // Shrinks a name that does not fit, down to 12 points.
  fitLabelFont(*label, kPickerRowMinimumFontSize);
  return label;
}

void PropertyCell::didSelectRow(ui::PickerView& picker, int row, int component) {
  // Only size pickers react while scrolling: the label previews the size, but customSize_ changes
  // only on Done.
  if (isLanguageRow() || row < 0 || row >= numberOfRowsInComponent(picker, component)) return;
  setSize(customSizes()[row]);
}

void PropertyCell::pickerAlertViewDone(PickerAlertView& sheet) {
  // The row is read before closing the picker.
  const int row = sheet.picker()->selectedRowInComponent(0);
  closePicker();
  if (row < 0 || row >= numberOfRowsInComponent(*sheet.picker(), 0)) return;
  if (!isLanguageRow()) {
    customSize_ = customSizes()[row];
    setSize(customSize_);
    return;
  }
  // Choosing the current language stores nothing and shows no alert.
  if (row == languageType_) return;
  // The language is stored at once (also when the screen is left without Done) and applies from the next
  // start.
  core::UserDefaults::standard().set(kLanguageSettingKey, core::Value(kLanguageSettingNames[row]));
  // Writes the settings right away, not only when the screen's Done is tapped.
  saveSettings();
  languageType_ = row;
  segment_->setTitle(localizedText(kLanguageSettingNames[row]), 0);
  showAlert(kLanguageAlert, "", localizedText("LANG_RESTART"), nullptr, std::nullopt);
}

void PropertyCell::pickerAlertViewCancel(PickerAlertView&) {
  closePicker();
}

void PropertyCell::doColorPicker() {
  auto window = appKeyWindow();
  // The same guards as openPicker. The title depends on the row type, and the picker starts on the
  // current colour.
  if (!window || colorPicker_) return;
  const gfx::Rect area = window->bounds();
  const char* title = type_ == kBackgroundColor ? "BACKGROUND_COLOR" : "BORDER_COLOR";
  colorPicker_ = ColorPicker::initWithFrameTitle(area.offsetBy(0, area.height()), localizedText(title));
  colorPicker_->setDelegate(self());
  colorPicker_->setColor(color_);
  window->addSubview(colorPicker_);
  slideViewByOwnHeight(colorPicker_, true, nullptr);
}

void PropertyCell::closeColorPicker() {
  auto picker = colorPicker_;
  colorPicker_.reset();
  if (!picker) return;
  // Like closePicker, but no dim view was added for the colour picker.
  slideViewByOwnHeight(picker, false, [picker] { picker->removeFromSuperview(); });
}

void PropertyCell::colorPickerCancelWithObject(ColorPicker&, const std::any&) {
  closeColorPicker();
}

void PropertyCell::colorPickerDoneWithColorObject(ColorPicker&, const gfx::Color& color, const std::any&) {
  // Cancel leaves both the colour and the flag untouched.
  colorChanged_ = true;
  setColor(color);
  closeColorPicker();
}

}  // namespace quilt
