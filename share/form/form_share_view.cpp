/*
 * Builds a posting form from its FormLayout table and runs it: the view adds the background and
 * the top-band buttons, then each field in table order. Each caption is first given room by
 * withRoomForCaption, and its control is filed by name in controls_, rowButtons_, captions_ or
 * radios_. Those maps are the state that the lookups, currentValues, the checks, sleepView and the
 * keyboard code all read. getDatabase fills the login fields from the account table.
 * setReadyForUpload checks the connection, then the empty fields, and then hands a copy of the
 * values to the worker, where the login is stored only on the style's success code. Editing a
 * login field slides the panel up, ending an edit slides it back, and a label+button row opens a
 * ListPicker whose chosen text lands in the row's label.
 */
#include "share/form/form_share_view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/localized_text.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/image_helpers.h"
#include "foundation/ui/text_fitting.h"
#include "platform/graphics/font.h"
#include "platform/graphics/text.h"
#include "platform/ui/animations.h"
#include "share/form/login_button.h"
#include "share/kit/account_store.h"

namespace quilt {

namespace {

// One third grey at full alpha, shared by the captions, the value labels, the radio choices and
// the description's text.
const gfx::Color kDarkGrey = gfx::Color{1.0 / 3, 1.0 / 3, 1.0 / 3, 1};
constexpr double kRadioCaptionGap = 25;  // from a radio button's left edge to its caption
constexpr double kRadioCaptionWidth = 65;
// A caption wider than its place takes room from the control beside it, at most this part of its width, or
// moves a radio pair along, up to the panel's right margin.
constexpr double kMostRoomTakenFromControl = 1.0 / 3;
constexpr double kPanelRightMargin = 20;
// The least gap between a caption's words and its control's, and how far inside a text view its words start.
constexpr double kCaptionGap = 6;
constexpr double kTextViewInset = 8;

// The first `limit` characters of UTF-8 text (a character is a lead byte and its continuation bytes).
std::string firstCharacters(const std::string& text, size_t limit) {
  size_t characters = 0;
  // A byte is a lead unless its top two bits are 10. When the (limit+1)th lead is met the count
  // equals limit, so the cut falls before it: "aé b" with limit 2 meets the space as its third
  // lead at byte 3 and answers "aé". A limit of 0 answers "" for any non-empty text.
  for (size_t i = 0; i < text.size(); ++i) {
    const bool lead = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (lead && characters++ == limit) return text.substr(0, i);
  }
  // Text of at most `limit` characters comes back whole.
  return text;
}

// Bold at kLabelFontSize, left-aligned, on a clear background. Used for captions, label+button
// values and radio choices alike.
std::shared_ptr<ui::Label> formLabel(const gfx::Rect& frame, const std::string& text) {
  return makeLabel(frame, text, gfx::Font::boldSystemFont(FormShareView::kLabelFontSize),
                   gfx::TextAlignment::Left, kDarkGrey, gfx::Color::clear());
}

}  // namespace

FormShareView::FormShareView(const gfx::Rect& frame, FormLayout layout, SkeletonStyle style)
    : ShareView(frame, std::move(style)), layout_(std::move(layout)) {}

// --- the panel ---

void FormShareView::createUI() {
  addBackground(layout_.background, layout_.backgroundTopCap);
  addCancelButton();
  addUploadButton();
  // The send button stands in the top band, its right edge kSendRightMargin points in.
  const auto send = sendButton();
  gfx::Rect sendFrame = send->frame();
  // Right edge kSendRightMargin in from the panel's right. The y is centred in the bar and
  // truncated to whole points: a 30-point button in a 44-point bar sits 7 points down.
  sendFrame.origin.x = bounds().size.width - kSendRightMargin - sendFrame.size.width;
  sendFrame.origin.y = bounds().origin.y + std::trunc((kBarHeight - sendFrame.size.height) / 2);
  send->setFrame(sendFrame);
  send->setFont(gfx::Font::boldSystemFont(12));
  send->setTitleEdgeInsets({10, 0, 10, 18});
  // Fields go in table order. A name repeated in the table replaces the earlier entry in the maps,
  // though both controls stay in the panel.
  for (const FormField& field : layout_.fields) addField(field);
}

void FormShareView::addCaption(const FormField& field) {
  // No caption key means no caption and no captions_ entry, so captionLabel answers null for that
  // field.
  if (field.labelKey.empty()) return;
  const std::string text = localizedText(field.labelKey);
  auto caption = formLabel(field.labelFrame, text);
  // A one-line caption still wider than its place (after withRoomForCaption) takes a second line where its
  // place is tall enough and its words are larger so.
  const gfx::Size place = field.labelFrame.size;
  const gfx::FontPtr twoLineFont = fontFittingBox(text, caption->font(), place, 2, kCaptionMinimumFontSize);
  // Two lines are used when the table asks for them, or when fontFittingBox answers a larger size
  // for two lines than for one. If it answers 11 for two lines and 9 for one, the caption takes
  // two lines at 11.
  const bool twoLines =
      field.twoLineLabel ||
      twoLineFont->size() > fontFittingBox(text, caption->font(), place, 1, kCaptionMinimumFontSize)->size();
  caption->setNumberOfLines(twoLines ? 2 : 1);
  if (twoLines) {
    // Its words each on one line: a longer one ("Benutzername") sets the caption smaller.
    caption->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    caption->setFont(twoLineFont);
  } else {
    // A one-line caption shrinks to its width, down to kCaptionMinimumFontSize.
    caption->setAdjustsFontSizeToFitWidth(true);
    caption->setMinimumFontSize(kCaptionMinimumFontSize);
  }
  captions_[field.name] = caption;
  addSubview(caption);
}

std::shared_ptr<ui::TextField> FormShareView::makeTextField(const FormField& field) {
  auto textField = std::make_shared<ui::TextField>(field.frame);
  // The view is each field's delegate, so begin, end and Return all come back to the handlers
  // below.
  textField->setDelegate(std::static_pointer_cast<FormShareView>(self()));
  textField->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  textField->setAlpha(kFieldAlpha);
  textField->setBackgroundColor(gfx::Color::clear());
  // An empty key gives an empty placeholder without a lookup.
  textField->setPlaceholder(field.placeholderKey.empty() ? "" : localizedText(field.placeholderKey));
  textField->setKeyboardType(field.keyboard);
  textField->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
  // Both TextField and SecureField rows are built here; only SecureField hides its text.
  textField->setSecureTextEntry(field.kind == FormFieldKind::SecureField);
  textField->setFont(gfx::Font::systemFont(kFieldFontSize));
  textField->setText(field.initialText);
  return textField;
}

FormField FormShareView::withRoomForCaption(FormField field) const {
  if (field.labelKey.empty()) return field;
  const gfx::Rect caption = field.labelFrame, control = field.frame;
  // Beside means the control starts right of the caption's left edge and their vertical spans
  // overlap strictly. A caption at y 10–30 above a control at y 30–60 is not beside it and is left
  // alone.
  const bool beside =
      control.minX() > caption.minX() && control.minY() < caption.maxY() && caption.minY() < control.maxY();
  if (!beside) return field;
  const std::string text = localizedText(field.labelKey);
  const gfx::FontPtr font = gfx::Font::boldSystemFont(kLabelFontSize);
  const int lines = field.twoLineLabel ? 2 : 1;
  // Words that already fit their place at the caption size in their lines change nothing.
  if (textFitsBox(text, *font, caption.size, lines)) return field;
  // Where the control's own words start: a text view's a few points inside it.
  const double controlWordsX = control.minX() + (field.kind == FormFieldKind::TextView ? kTextViewInset : 0);
  // A radio pair moves along whole, as far as the panel's margin lets its second caption go; a field or a
  // list's label gives up its left part.
  const double room = field.kind == FormFieldKind::RadioPair
                          ? bounds().width() - kPanelRightMargin -
                                (field.secondFrame.minX() + kRadioCaptionGap + kRadioCaptionWidth)
                          : control.width() * kMostRoomTakenFromControl;
  // The least room in which the words fit at the caption size and keep a gap before the control's words.
  const auto fitsWith = [&](double taken) {
    const gfx::Size place{caption.width() + taken, caption.height()};
    if (!textFitsBox(text, *font, place, lines)) return false;
    // The width of the widest wrapped line, which must end kCaptionGap before the control's words
    // once they have moved right by `taken`.
    const double wordsWidth =
        gfx::wrapText(text, *font, place.width, gfx::LineBreakMode::WordWrap).size.width;
    return caption.minX() + wordsWidth + kCaptionGap <= controlWordsX + taken;
  };
  double taken = 0;
  while (taken < room && !fitsWith(taken)) taken = std::min(room, taken + 1);
  // `taken` stays 0 when the first check fits or the room is not positive.
  if (taken <= 0) return field;
  field.labelFrame.size.width += taken;
  // The control starts `taken` further right. A radio pair moves both buttons and keeps their
  // sizes; any other control narrows by the same amount, so its right edge stays.
  field.frame.origin.x += taken;
  if (field.kind == FormFieldKind::RadioPair)
    field.secondFrame.origin.x += taken;
  else
    field.frame.size.width -= taken;
  return field;
}

void FormShareView::addField(const FormField& tableField) {
  // A copy is adjusted; layout_ keeps the table's own frames.
  const FormField field = withRoomForCaption(tableField);
  addCaption(field);
  // The button actions hold only this weak pointer, so a tap after the view is gone does nothing.
  const auto weak = std::weak_ptr<FormShareView>(std::static_pointer_cast<FormShareView>(self()));
  switch (field.kind) {
    case FormFieldKind::TextField:
    case FormFieldKind::SecureField: {
      auto textField = makeTextField(field);
      controls_[field.name] = textField;
      addSubview(textField);
      break;
    }
    case FormFieldKind::TextView: {
      auto view = std::make_shared<ui::TextView>(field.frame);
      view->setTextViewDelegate(std::static_pointer_cast<FormShareView>(self()));
      view->setTextColor(kDarkGrey);
      view->setFont(gfx::Font::systemFont(kFieldFontSize));
      view->setEditable(true);
      view->setAlpha(kDescriptionAlpha);
      view->setBackgroundColor(gfx::Color::clear());
      // The initial text is cut to the same limit that textViewDidChange keeps.
      view->setText(firstCharacters(field.initialText, kFormDescriptionLimit));
      controls_[field.name] = view;
      addSubview(view);
      // The clear button at the description's right edge.
      addDeleteCaptionButton(gfx::Rect(field.frame.maxX(), field.frame.origin.y, 30, 30));
      break;
    }
    case FormFieldKind::LabelButton: {
      // The row's value lives in this label. listPickerDidChoose overwrites it and currentValues
      // reads it back.
      auto label = formLabel(field.frame, field.initialText);
      controls_[field.name] = label;
      addSubview(label);
      auto button = buttonWithFrame(field.secondFrame);
      setButtonImageNamed(*button, "pagearrowgrey.png");
      setButtonAction(*button, this, [weak, name = field.name](ui::Control&, const ui::Event*) {
        // The tap hands the row's name to serviceButtonTapped.
        if (auto view = weak.lock()) view->serviceButtonTapped(name);
      });
      rowButtons_[field.name] = button;
      addSubview(button);
      break;
    }
    case FormFieldKind::RadioPair:
      addRadioPair(field);
      break;
  }
}

void FormShareView::addRadioPair(const FormField& field) {
  const auto weak = std::weak_ptr<FormShareView>(std::static_pointer_cast<FormShareView>(self()));
  const gfx::ImagePtr off = loadImage("nonePublic.png"), on = loadImage("checkPublic.png");
  // The off image sets both buttons' size, 22×22 when it is missing.
  const gfx::Size size = off ? off->size() : gfx::Size{22, 22};
  const std::array<gfx::Rect, 2> places = {field.frame, field.secondFrame};
  std::vector<std::shared_ptr<ui::Button>> pair;
  for (size_t i = 0; i < 2; ++i) {
    auto button = buttonWithFrame(gfx::Rect(places[i].origin, size));
    button->setImage(off, ui::ControlStateNormal);
    button->setImage(on, ui::ControlStateSelected);
    // The first button has tag 1 and starts selected; the second has tag 0. An untouched pair
    // therefore reports choice 1.
    const int tag = i == 0 ? 1 : 0;
    button->setTag(tag);
    button->setSelected(tag == 1);
    setButtonAction(*button, this, [weak, name = field.name, tag](ui::Control&, const ui::Event*) {
      if (auto view = weak.lock()) view->selectRadio(name, tag);
    });
    addSubview(button);
    pair.push_back(button);
    // A choice caption is added only for a non-empty key. It is not filed in any map, so no lookup
    // finds it.
    if (!field.choiceKeys[i].empty()) {
      auto choice = formLabel(gfx::Rect(places[i].origin.x + kRadioCaptionGap, places[i].origin.y,
                                        kRadioCaptionWidth, size.height),
                              localizedText(field.choiceKeys[i]));
      fitLabelFont(*choice, kCaptionMinimumFontSize);
      addSubview(choice);
    }
  }
  radios_[field.name] = std::move(pair);
}

void FormShareView::selectRadio(const std::string& name, int tag) {
  // Selects only the button whose tag was tapped and clears the other. An unknown name yields no
  // buttons and changes nothing.
  for (const auto& button : radioButtons(name)) button->setSelected(button->tag() == tag);
}

// --- the controls and their values ---

std::shared_ptr<ui::TextField> FormShareView::textField(const std::string& name) const {
  const auto found = controls_.find(name);
  // The cast answers null when the name holds another kind of control, so textField on a
  // description's name is null.
  return found == controls_.end() ? nullptr : std::dynamic_pointer_cast<ui::TextField>(found->second);
}

std::shared_ptr<ui::TextView> FormShareView::textView(const std::string& name) const {
  const auto found = controls_.find(name);
  return found == controls_.end() ? nullptr : std::dynamic_pointer_cast<ui::TextView>(found->second);
}

std::shared_ptr<ui::Label> FormShareView::valueLabel(const std::string& name) const {
  const auto found = controls_.find(name);
  return found == controls_.end() ? nullptr : std::dynamic_pointer_cast<ui::Label>(found->second);
}

std::shared_ptr<ui::Button> FormShareView::rowButton(const std::string& name) const {
  const auto found = rowButtons_.find(name);
  return found == rowButtons_.end() ? nullptr : found->second;
}

std::shared_ptr<ui::Label> FormShareView::captionLabel(const std::string& name) const {
  const auto found = captions_.find(name);
  return found == captions_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<ui::Button>> FormShareView::radioButtons(const std::string& name) const {
  const auto found = radios_.find(name);
  // A copy of the pair, or an empty vector for a name with no radios.
  return found == radios_.end() ? std::vector<std::shared_ptr<ui::Button>>{} : found->second;
}

FormValues FormShareView::currentValues() const {
  FormValues values;
  for (const FormField& field : layout_.fields) {
    // The first of text field, text view or value label found gives the text. A field with none of
    // them has no text entry.
    if (auto textField = this->textField(field.name))
      values.texts[field.name] = textField->text();
    else if (auto view = textView(field.name))
      values.texts[field.name] = view->text();
    else if (auto label = valueLabel(field.name))
      values.texts[field.name] = label->text();
    for (const auto& button : radioButtons(field.name))
      if (button->isSelected()) values.choices[field.name] = button->tag();
  }
  return values;
}

// --- the login in the account table ---

void FormShareView::getDatabase() {
  const AccountStore store(databasePath());
  store.checkDB(layout_.table);
  for (const FormField& field : layout_.fields) {
    const auto textField = this->textField(field.name);
    // Only rows with a store key and a text field (plain or secure) are filled.
    if (field.storeKey.empty() || !textField) continue;
    std::string text = store.getFromDB(layout_.table, field.storeKey, field.enciphered).value_or("");
    // A missing or empty stored value shows the row's emptyStoredText instead.
    textField->setText(text.empty() ? field.emptyStoredText : text);
  }
}

bool FormShareView::storeLogin(const FormValues& values) const {
  const AccountStore store(databasePath());
  bool stored = true;
  for (const FormField& field : layout_.fields)
    if (!field.storeKey.empty())
      stored =
          store.setToDB(layout_.table, field.storeKey, values.text(field.name), field.enciphered) && stored;
  return stored;
}

std::shared_ptr<ui::Button> FormShareView::addLoginButton(const gfx::Rect& frame,
                                                          std::function<void(FormShareView&)> tapped) {
  auto button = makeLoginButton(frame);
  const auto weak = std::weak_ptr<FormShareView>(std::static_pointer_cast<FormShareView>(self()));
  setButtonAction(*button, this, [weak, tapped = std::move(tapped)](ui::Control&, const ui::Event*) {
    // The closure owns `tapped` and runs it only while the view lives.
    if (auto view = weak.lock()) tapped(*view);
  });
  addSubview(button);
  return button;
}

bool FormShareView::alertUnlessOnline() {
  if (getInternetConnectionState()) return true;
  popupAlertView(localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE"),
                 localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"), localizedText("OK"));
  return false;
}

// --- the checks and the send ---

int FormShareView::setLoginData(bool titleRequired) const {
  const FormValues values = currentValues();
  for (const FormField& field : layout_.fields)
    if (field.checkCode > kFormTitleMissing && values.text(field.name).empty()) return field.checkCode;
  if (titleRequired)
    for (const FormField& field : layout_.fields)
      if (field.checkCode == kFormTitleMissing && values.text(field.name).empty()) return field.checkCode;
  return kFormReady;
}

std::optional<FormValues> FormShareView::setReadyForUpload(bool forCategories) {
  if (!alertUnlessOnline()) return std::nullopt;
  // The title is required only for a send; a category fetch skips it.
  const int code = setLoginData(!forCategories);
  if (code != kFormReady) {
    for (const FormField& field : layout_.fields)
      if (field.checkCode == code) {
        popupAlertView(localizedText("WARNING"), localizedText(field.alertKey), localizedText("OK"));
        break;
      }
    return std::nullopt;
  }
  // The values are copied into the closure, so the worker reads no views. The captured shared
  // pointer keeps the view alive until the work ends.
  FormValues values = currentValues();
  if (!forCategories) {
    startUpload([view = std::static_pointer_cast<FormShareView>(self()), values] {
      const int result = view->upload(values);
      // The login is stored only after the success code, and alertUnlessLoginStored learns whether
      // every write succeeded.
      if (result == view->style().successCode) view->alertUnlessLoginStored(view->storeLogin(values));
      return result;
    });
  }
  return values;
}

void FormShareView::sendUpload() {
  showKeyboard(false);
  // The answered values are dropped; a ready form has already started its upload.
  setReadyForUpload(false);
}

void FormShareView::deleteCaption() {
  // Empties every text view in the form, not one chosen by name.
  for (const FormField& field : layout_.fields)
    if (auto view = textView(field.name)) view->setText("");
}

std::vector<std::shared_ptr<ui::View>> FormShareView::sleepingControls() const {
  std::vector<std::shared_ptr<ui::View>> controls = {closeButton(), sendButton()};
  // Close and send always sleep; the clear button sleeps only where it exists and the layout asks
  // for it.
  if (clearCaptionButton() && layout_.clearButtonSleeps) controls.push_back(clearCaptionButton());
  for (const FormField& field : layout_.fields) {
    if (!field.sleeps) continue;
    // A sleeping field brings its control, row button and radio buttons along; captions never
    // sleep.
    if (const auto found = controls_.find(field.name); found != controls_.end())
      controls.push_back(found->second);
    if (auto button = rowButton(field.name)) controls.push_back(button);
    for (const auto& button : radioButtons(field.name)) controls.push_back(button);
  }
  return controls;
}

void FormShareView::sleepView(bool enable) {
  for (const auto& control : sleepingControls()) {
    // Text views toggle editing and other controls toggle enabling; a view that is neither stays
    // as it is.
    if (auto view = std::dynamic_pointer_cast<ui::TextView>(control))
      view->setEditable(enable);
    else if (auto button = std::dynamic_pointer_cast<ui::Control>(control))
      button->setEnabled(enable);
  }
}

// --- the list of a label+button row ---

void FormShareView::openPicker(const std::string& fieldName, std::vector<PickerRow> rows,
                               ListPickerStyle style) {
  // An empty list with a style that does not open empty opens nothing and leaves any current
  // picker as it is.
  if (rows.empty() && !style.opensEmpty) return;
  picker_ = ListPicker::create(std::move(style));
  // Records which row receives the chosen text.
  pickerField_ = fieldName;
  picker_->setDelegate(std::static_pointer_cast<FormShareView>(self()));
  picker_->initData(std::move(rows));
  picker_->presentOver(self());
}

void FormShareView::closePicker() {
  if (!picker_) return;
  const auto weak = std::weak_ptr<FormShareView>(std::static_pointer_cast<FormShareView>(self()));
  picker_->dismiss([weak, closing = picker_.get()] {
    // Comparing with the picker being closed means a picker opened during the slide-out is neither
    // reset nor reported closed.
    if (auto view = weak.lock(); view && view->picker_.get() == closing) {
      view->picker_.reset();
      view->pickerDidClose();
    }
  });
}

void FormShareView::listPickerDidChoose(ListPicker&, const std::string& text, int) {
  // The chosen text goes to the recorded row's label; the index is not used.
  if (auto label = valueLabel(pickerField_)) label->setText(text);
  closePicker();
}

void FormShareView::listPickerDidCancel(ListPicker&) {
  closePicker();
}

// --- the keyboard and the slides ---

const FormField* FormShareView::fieldFor(const ui::View& control) const {
  // A linear search by control identity. With a repeated name, the first table field of that name
  // is the one found.
  for (const FormField& field : layout_.fields)
    if (const auto found = controls_.find(field.name);
        found != controls_.end() && found->second.get() == &control)
      return &field;
  return nullptr;
}

std::weak_ptr<ui::View> FormShareView::editingControl() const {
  for (const auto& [name, control] : controls_)
    if (control->isFirstResponder()) return control;
  return {};
}

void FormShareView::slideTo(double y, double seconds, const char* animationId) {
  ui::beginAnimations(animationId);
  ui::setAnimationDuration(seconds);
  ui::setAnimationBeginsFromCurrentState(true);
  if (std::string(animationId) == kSlideBack) {
    const auto weak = std::weak_ptr<FormShareView>(std::static_pointer_cast<FormShareView>(self()));
    // Back in place, the keyboard goes; a slide cut short by a new one leaves the focus where it is, and so
    // does a field whose edit began after the slide did (the one tapped while another was being edited).
    ui::setAnimationDidStop(
        [weak, editing = editingControl()](const std::string&, bool finished, const ui::AnimationContext&) {
          auto view = weak.lock();
          if (!view || !finished) return;
          const auto now = view->editingControl().lock();
          if (now && now != editing.lock()) return;
          view->showKeyboard(false);
        });
  }
  gfx::Rect moved = frame();
  moved.origin.y = y;
  // Only y changes, and the frame change inside begin/commit is what animates.
  setFrame(moved);
  ui::commitAnimations();
}

void FormShareView::fitSizeView(bool up) {
  if (up)
    slideTo(layout_.editingOffset, layout_.editingSlideSeconds, kSlideUp);
  else
    slideTo(0, layout_.editingSlideSeconds, kSlideBack);
}

void FormShareView::showKeyboard(bool show) {
  // Showing does nothing here; the keyboard comes up from the control that was tapped.
  if (show) return;
  for (const auto& [name, control] : controls_) {
    // Every field and text view resigns; value labels are neither and are skipped.
    if (auto textField = std::dynamic_pointer_cast<ui::TextField>(control)) textField->resignFirstResponder();
    if (auto view = std::dynamic_pointer_cast<ui::TextView>(control)) view->resignFirstResponder();
  }
}

void FormShareView::textFieldDidBeginEditing(ui::TextField& textField) {
  const FormField* field = fieldFor(textField);
  // Only fields marked loginField slide the panel up; a field outside the table has no entry and
  // does not slide.
  if (field && field->loginField) fitSizeView(true);
}

void FormShareView::textFieldDidEndEditing(ui::TextField&) {
  // Any field's end slides back, even one that never slid up.
  fitSizeView(false);
}

bool FormShareView::textFieldShouldReturn(ui::TextField& textField) {
  const FormField* field = fieldFor(textField);
  if (field && !field->returnGoesTo.empty()) {
    if (auto next = this->textField(field->returnGoesTo)) {
      // Focus moves before the slide, so the field that ends its edit does not drop the keyboard.
      // A returnGoesTo naming no text field falls through to the slide back.
      next->becomeFirstResponder();
      slideTo(layout_.returnOffset, layout_.returnSlideSeconds, kSlideUp);
      return true;
    }
  }
  fitSizeView(false);
  return true;
}

void FormShareView::textViewDidChange(ui::TextView& view) {
  const std::string cut = firstCharacters(view.text(), kFormDescriptionLimit);
  // The cut is a prefix, so a shorter byte size means the text was over the limit: with limit 3,
  // "abcd" becomes "abc".
  if (cut.size() != view.text().size()) view.setText(cut);
}

void FormShareView::touchesBegan(const ui::TouchSet&, const ui::Event&) {
  // A touch on the panel slides it back; the keyboard goes when that slide finishes.
  fitSizeView(false);
}

}  // namespace quilt
