#include "editor/text_edit_view.h"

#include <algorithm>

#include "foundation/device_checks.h"
#include "foundation/localized_text.h"
#include "foundation/ui/image_helpers.h"
#include "foundation/ui/panel_support.h"
#include "platform/graphics/font.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/window.h"

namespace quilt {

namespace {

struct AlignButton {
  gfx::Rect frame;
  const char* image;
  const char* selectedImage;
};

std::shared_ptr<ui::Button> imageButton(const gfx::Rect& frame, const std::string& image,
                                        const std::string& selectedImage) {
  auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
  button->setImage(loadImage(image));
  if (!selectedImage.empty()) button->setImage(loadImage(selectedImage), ui::ControlStateSelected);
  return button;
}

}  // namespace

TextEditView::TextEditView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<TextEditView> TextEditView::initWithFrame(const gfx::Rect& frame) {
  auto panel = std::make_shared<TextEditView>(frame);
  panel->build();
  return panel;
}

void TextEditView::build() {
  const bool tall = isTallPhone();
  std::weak_ptr<TextEditView> weak = std::static_pointer_cast<TextEditView>(sharedView());

  addSubview(std::make_shared<ui::ImageView>(bounds(), loadImage(kPanelBackgroundImage)));
  addSubview(makePanelBar(
      localizedText("TEXT_EDIT"),
      [weak] {
        if (auto self = weak.lock()) self->cancelClicked();
      },
      [weak] {
        if (auto self = weak.lock()) self->doneClicked();
      }));

  const gfx::Rect textFrame{bounds().origin.x + 20, bounds().origin.y + 62, bounds().size.width - 40,
                            tall ? 226.0 : 146.0};
  // A light grey light enough that the dark grey text reads at 4.5:1 on it.
  addSubview(std::make_shared<ui::ImageView>(
      textFrame, roundedRectImage(textFrame.size.width, textFrame.size.height, isRetina(),
                                  gfx::Color{0.85, 0.85, 0.85, 1}, 5)));
  textView_ = std::make_shared<ui::TextView>(textFrame);
  textView_->setBackgroundColor(gfx::Color::clear());
  textView_->setEditable(true);
  textView_->setTextColor(gfx::Color{1.0 / 3, 1.0 / 3, 1.0 / 3, 1});
  addSubview(textView_);

  const double y = tall ? 300 : 216;
  const AlignButton aligns[] = {{{97, y, 44, 40}, "align_left.png", "align_left_h.png"},
                                {{141, y, 38, 40}, "align_center.png", "align_center_h.png"},
                                {{179, y, 43, 40}, "align_right.png", "align_right_h.png"}};
  std::vector<ButtonPtr> buttons;
  for (size_t k = 0; k < std::size(aligns); ++k) {
    auto button = imageButton(aligns[k].frame, aligns[k].image, aligns[k].selectedImage);
    button->setTag(static_cast<int>(k) + 1);
    addSubview(button);
    buttons.push_back(button);
  }
  tabbarArray_ = UTTabArray::createWithArray(buttons);
  tabbarArray_->setClickTargetAction([weak](const ButtonPtr& button) {
    if (auto self = weak.lock()) self->alignClicked(*button);
  });

  fontButton_ = imageButton({264, y, 42, 40}, "typeList.png", "");
  fontButton_->addAction(ui::ControlEventTouchUpInside, [weak](ui::Control&, const ui::Event*) {
    if (auto self = weak.lock()) self->fontClicked();
  });
  addSubview(fontButton_);

  fontList_ = allFontNames();
}

void TextEditView::setTextFontNameAlign(const std::string& text, const std::string& fontName, int align) {
  textView_->setText(text);
  textView_->setFont(gfx::Font::named(fontName, gfx::kLabelFontSize));
  const int clamped = std::clamp(align, 0, 2);
  textView_->setTextAlignment(static_cast<gfx::TextAlignment>(clamped));
  tabbarArray_->selectByIndex(clamped);
  selectedFontName_ = fontName;
}

void TextEditView::showKeyboard(bool show) {
  if (show)
    textView_->becomeFirstResponder();
  else
    textView_->resignFirstResponder();
}

void TextEditView::alignClicked(const ui::Button& button) {
  textView_->setTextAlignment(static_cast<gfx::TextAlignment>(std::clamp(button.tag() - 1, 0, 2)));
}

void TextEditView::doneClicked() {
  if (auto delegate = delegate_.lock()) delegate->textEditDoneWithObject(*this, object_);
}

void TextEditView::cancelClicked() {
  if (auto delegate = delegate_.lock()) delegate->textEditCancelWithObject(*this, object_);
}

void TextEditView::fontClicked() {
  showKeyboard(false);
  auto window = ui::Application::shared()->keyWindow();
  if (!window || fontSheet_) return;
  addKeyWindowDimmingView();
  const double h = bounds().size.height;
  fontSheet_ = PickerAlertView::createWithFrameDelegateTitleWithCancel(
      {0, h, 320, h}, std::static_pointer_cast<TextEditView>(sharedView()), localizedText("FONT"), true);
  const auto found = std::find(fontList_.begin(), fontList_.end(), selectedFontName_);
  const int row = found == fontList_.end() ? 0 : static_cast<int>(found - fontList_.begin());
  if (!fontList_.empty()) fontSheet_->picker()->selectRow(row, 0, false);
  window->addSubview(fontSheet_);
  slideViewByOwnHeight(fontSheet_, true, nullptr);
}

int TextEditView::numberOfComponentsInPickerView(ui::PickerView&) {
  return 1;
}

int TextEditView::numberOfRowsInComponent(ui::PickerView&, int) {
  return static_cast<int>(fontList_.size());
}

double TextEditView::rowHeightForComponent(ui::PickerView&, int) {
  return kFontRowHeight;
}

std::shared_ptr<ui::View> TextEditView::viewForRow(ui::PickerView&, int row, int,
                                                   const std::shared_ptr<ui::View>& reusing) {
  auto label = std::dynamic_pointer_cast<ui::Label>(reusing);
  if (!label) {
    label = std::make_shared<ui::Label>(gfx::Rect{0, 0, 300, 30});
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextAlignment(gfx::TextAlignment::Center);
  }
  if (row >= 0 && static_cast<size_t>(row) < fontList_.size()) {
    const std::string& name = fontList_[static_cast<size_t>(row)];
    label->setText(name);
    label->setFont(gfx::Font::named(name, kFontPreviewSize));
  }
  return label;
}

void TextEditView::didSelectRow(ui::PickerView&, int row, int) {
  if (row < 0 || static_cast<size_t>(row) >= fontList_.size()) return;
  textView_->setFont(gfx::Font::named(fontList_[static_cast<size_t>(row)], gfx::kSystemFontSize));
}

void TextEditView::closeFontSheet() {
  auto sheet = fontSheet_;
  fontSheet_.reset();
  if (sheet)
    slideViewByOwnHeight(sheet, false, [sheet] {
      sheet->removeFromSuperview();
      removeKeyWindowDimmingView();
    });
  showKeyboard(true);
}

void TextEditView::pickerAlertViewDone(PickerAlertView& sheet) {
  const int row = sheet.picker()->selectedRowInComponent(0);
  if (row >= 0 && static_cast<size_t>(row) < fontList_.size())
    selectedFontName_ = fontList_[static_cast<size_t>(row)];
  closeFontSheet();
}

void TextEditView::pickerAlertViewCancel(PickerAlertView&) {
  textView_->setFont(gfx::Font::named(selectedFontName_, gfx::kSystemFontSize));
  closeFontSheet();
}

}  // namespace quilt
