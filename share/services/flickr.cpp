// The form of the photo service's view, its privacy choice and its three lists with the tag search strip.
#include "share/services/flickr.h"

#include "foundation/localized_text.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/image_helpers.h"
#include "platform/graphics/font.h"
#include "platform/ui/controls/image_view.h"
#include "share/form/default_caption.h"
#include "share/form/overlay_work.h"
#include "share/kit/account_store.h"

namespace quilt {

namespace {

// The captions' colour: each channel at one third, fully opaque.
const gfx::Color kDarkGrey{1.0 / 3, 1.0 / 3, 1.0 / 3, 1};
constexpr double kFontSize = 12;
// The privacy rows: buttons at x 60, their captions at x 90, 25 points apart from y 310.
constexpr double kPrivacyButtonX = 60, kPrivacyCaptionX = 90, kPrivacyTop = 310, kPrivacyStep = 25;
// Indexed by a privacy button's tag minus one, so tag 1 (the top row) is public and tag 5 private.
constexpr const char* kPrivacyKeys[Flickr::kPrivacyLevels] = {
    "FLICKR_PRIVACY_PUBLIC", "FLICKR_PRIVACY_FRIENDS", "FLICKR_PRIVACY_FAMILY",
    "FLICKR_PRIVACY_FRIENDS_AND_FAMILY", "FLICKR_PRIVACY_PRIVATE"};
// The tag panel's search strip under the bar.
constexpr double kStripTop = 44, kStripHeight = 45;
// The set rows' titles stand a little further in than the group rows'.
constexpr double kSetTitleX = 85;

// A plain text field row; every member not set here keeps its default.
FormField textRow(std::string name, std::string labelKey, gfx::Rect labelFrame, gfx::Rect frame) {
  FormField field;
  field.kind = FormFieldKind::TextField;
  field.name = std::move(name);
  field.labelKey = std::move(labelKey);
  field.labelFrame = labelFrame;
  field.frame = frame;
  return field;
}

// A text row made a label with a 30-point square button at x 273, its top at buttonY (178 for the
// sets, 212 for the tags).
FormField listRow(std::string name, std::string labelKey, gfx::Rect labelFrame, gfx::Rect frame,
                  double buttonY) {
  FormField field = textRow(std::move(name), std::move(labelKey), labelFrame, frame);
  field.kind = FormFieldKind::LabelButton;
  field.secondFrame = gfx::Rect(273, buttonY, 30, 30);
  return field;
}

// Bold 12-point, left-aligned dark grey text on a clear background, looked up by its localization
// key.
std::shared_ptr<ui::Label> caption(const gfx::Rect& frame, const std::string& key) {
  return makeLabel(frame, localizedText(key), gfx::Font::boldSystemFont(kFontSize), gfx::TextAlignment::Left,
                   kDarkGrey, gfx::Color::clear());
}

}  // namespace

// Five rows: the title and description text fields, then the sets, tags and groups list rows,
// stacked about 34 points apart from y 110.
FormLayout flickrFormLayout() {
  FormLayout layout;
  layout.background = "Flickr";
  layout.backgroundTopCap = 295;
  layout.table = Flickr::kTable;
  FormField title = textRow("title", "FLICKR_TITLE", {25, 110, 70, 30}, {80, 119, 220, 23});
  title.placeholderKey = "FLICKR_INPUT_TITLE";
  // The description's caption ends where its field begins, 12 points short of the 70 the others have.
  FormField description = textRow("description", "FLICKR_DESCRIPTION", {25, 143, 58, 30}, {85, 152, 240, 23});
  // The description starts out holding the shared created-with caption.
  description.initialText = createdWithCaption();
  // The text fields stay editable while a request runs.
  title.sleeps = description.sleeps = false;
  layout.fields = {title, description,
                   listRow("sets", "FLICKR_SETS", {25, 176, 75, 30}, {70, 176, 200, 30}, 178),
                   listRow("tags", "FLICKR_TAGS", {25, 210, 65, 30}, {70, 209, 200, 30}, 212),
                   listRow("groups", "FLICKR_GROUPS", {25, 244, 70, 30}, {90, 244, 180, 30}, 246)};
  return layout;
}

// The base class shows kUploadOK as the success and "ERROR_FAIL" as a failure's alert title.
Flickr::Flickr(const gfx::Rect& frame)
    : FormShareView(frame, flickrFormLayout(), {.successCode = kUploadOK, .failureLabel = "ERROR_FAIL"}) {}

FlickrCalls Flickr::calls() const {
  // An empty boundary from the view falls back to a fixed one, so the multipart body always has a
  // separator.
  return FlickrCalls(FlickrKeys::fromSettings(), boundary().empty() ? "Larkstone_Boundary" : boundary());
}

// --- the form ---

void Flickr::createUI() {
  // The base builds the form rows first; textField and captionLabel below find nothing before it.
  FormShareView::createUI();
  for (const char* name : {"title", "description"}) {
    const auto field = textField(name);
    field->setFont(gfx::Font::boldSystemFont(kFontSize));
  }
  // A caption longer than its 70 points shrinks rather than run into its field.
  for (const char* name : {"title", "description", "sets", "tags", "groups"})
    if (auto label = captionLabel(name)) label->setAdjustsFontSizeToFitWidth(true);
  addSubview(caption({25, 275, 200, 30}, "FLICKR_PRIVACY_LEVEL"));
  addPrivacyButtons();
  addLoginButton();
  loginView_ = WebLoginPanel::create(WebLoginPanelLayout::withPromptAndClose(bounds().size.height),
                                     bounds().size.height);
  // The panel's accept callback holds the view weakly, so the panel does not keep the view alive
  // and acceptLogin runs only while it lives.
  const auto weak = std::weak_ptr<Flickr>(std::static_pointer_cast<Flickr>(self()));
  loginView_->setOnAccept([weak] {
    if (auto view = weak.lock()) view->acceptLogin();
  });
  addSubview(loginView_);
}

void Flickr::addPrivacyButtons() {
  const auto weak = std::weak_ptr<Flickr>(std::static_pointer_cast<Flickr>(self()));
  const gfx::ImagePtr off = loadImage("nonePublic.png"), on = loadImage("checkPublic.png");
  // Without the image the buttons are 22 by 22 points.
  const gfx::Size size = off ? off->size() : gfx::Size{22, 22};
  for (int tag = 1; tag <= kPrivacyLevels; ++tag) {
    // Tag 3, for example, sits at 310 + 25 × 2 = 360.
    const double y = kPrivacyTop + kPrivacyStep * (tag - 1);
    auto button = buttonWithTagFrame(tag, gfx::Rect(kPrivacyButtonX, y, size.width, size.height));
    button->setImage(off, ui::ControlStateNormal);
    button->setImage(on, ui::ControlStateSelected);
    // Only tag 1 starts selected, matching _publicId's starting value of 1.
    button->setSelected(tag == 1);
    setButtonAction(*button, this, [weak, tag](ui::Control&, const ui::Event*) {
      if (auto view = weak.lock()) view->clickedPrivacyLevel(tag);
    });
    addSubview(button);
    privacyButtonArray_.push_back(button);
    // The caption sits one point above its button's row.
    addSubview(caption({kPrivacyCaptionX, y - 1, 150, 20}, kPrivacyKeys[tag - 1]));
  }
}

void Flickr::addLoginButton() {
  loginButton_ = FormShareView::addLoginButton(
      gfx::Rect(100, 440, 120, 28), [](FormShareView& view) { static_cast<Flickr&>(view).logInOrOut(); });
  setLoginTitle();
}

void Flickr::setLoginTitle() {
  // The title follows _bHaveAccessToken, so it must be set again whenever that flag changes.
  loginButton_->setTitle(localizedText(_bHaveAccessToken ? "LOG_OUT" : "LOG_IN"));
}

// Radio behaviour: the tapped tag alone stays selected, and _publicId becomes that tag (1–5).
void Flickr::clickedPrivacyLevel(int tag) {
  for (const auto& button : privacyButtonArray_) button->setSelected(button->tag() == tag);
  _publicId = tag;
}

// Zero-based where _publicId is one-based: with tag 1 selected this answers "0". "-1" when no
// button is selected.
std::string Flickr::getStringPrivacyLevel() const {
  for (size_t i = 0; i < privacyButtonArray_.size(); ++i)
    if (privacyButtonArray_[i]->isSelected()) return std::to_string(i);
  return "-1";
}

void Flickr::getDatabase() {
  // The token is checked before the stored privacy choice is shown.
  checkAuthentification();
  loadFromDatabase();
}

void Flickr::loadFromDatabase() {
  const AccountStore store(databasePath());
  // A missing row reads as "0", which selects the public button.
  const std::string stored = store.getFromDB(kTable, kPrivacyKey, false).value_or("0");
  int index = -1;
  try {
    size_t used = 0;
    index = std::stoi(stored, &used);
    // Trailing text such as "2x" leaves no button selected, as does a value outside 0–4.
    if (used != stored.size()) index = -1;
  } catch (const std::exception&) {
    index = -1;  // a row that is no number selects nothing
  }
  for (int i = 0; i < kPrivacyLevels; ++i)
    privacyButtonArray_[static_cast<size_t>(i)]->setSelected(i == index);
  // A stored "3" selects the button at index 3 (tag 4) and sets _publicId to 4; an unusable value
  // leaves _publicId as it was.
  if (index >= 0 && index < kPrivacyLevels) _publicId = index + 1;
}

void Flickr::sleepView(bool enable) {
  // The row buttons sleep too, so no list is opened while a request runs; a missing button is
  // skipped.
  for (const auto& button :
       {loginButton_, sendButton(), closeButton(), rowButton("sets"), rowButton("tags"), rowButton("groups")})
    if (button) button->setEnabled(enable);
}

void Flickr::showKeyboard(bool show) {
  // Only hiding does anything; showing is left to the fields themselves.
  if (show) return;
  for (const char* name : {"title", "description"})
    if (auto field = textField(name)) field->resignFirstResponder();
  if (searchField_) searchField_->resignFirstResponder();
}

bool Flickr::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                           const std::string& replacement) {
  if (&field == searchField_.get()) {
    std::string text = field.text();
    // The field has not applied the edit yet, so the filter gets the text as it will be; a range
    // past the end leaves the text unchanged.
    if (range.location <= text.size()) text.replace(range.location, range.length, replacement);
    // The picker's current checks are taken first, so filtering the rows keeps what the user
    // checked.
    tagController_.takeChecks(picker() ? picker()->rows() : std::vector<PickerRow>{});
    tagController_.filter(text);
    refreshTagRows();
    return true;
  }
  if (&field == textField("description").get()) {
    // Full: no more insertions, but a selection may still be replaced.
    size_t characters = 0;
    // Counts UTF-8 lead bytes, so "é" (two bytes) counts as one character.
    for (char c : field.text()) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // At the limit only pure insertions are refused; deleting (empty replacement) or replacing a
    // selection still goes through.
    if (characters >= kFormDescriptionLimit && range.length == 0 && !replacement.empty()) return false;
  }
  return true;
}

void Flickr::textFieldDidBeginEditing(ui::TextField& field) {
  // Only the search field is handled here; the form's own fields go to the base.
  if (&field != searchField_.get()) return FormShareView::textFieldDidBeginEditing(field);
  tagController_.takeChecks(picker() ? picker()->rows() : std::vector<PickerRow>{});
  tagController_.filter(field.text());
  refreshTagRows();
}

void Flickr::textFieldDidEndEditing(ui::TextField& field) {
  if (&field != searchField_.get()) return FormShareView::textFieldDidEndEditing(field);
  // Leaving the search field empty puts the tag controller back into editing mode 0.
  if (field.text().empty()) tagController_.setEditingMode(0);
}

// --- the lists ---

namespace {

// Opens the list fetched, or tells that the fetch failed.
template <class T>
std::function<void(Flickr&, FlickrResult<T>)> openOrAlert(void (Flickr::*open)(const T&)) {
  // Any error, transport or not, shows the same connection alert; only a success reaches the
  // opener.
  return [open](Flickr& view, FlickrResult<T> result) {
    if (result)
      (view.*open)(*result);
    else
      view.popupAlertView(localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE"),
                          localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"), localizedText("OK"));
  };
}

}  // namespace

void Flickr::serviceButtonTapped(const std::string& fieldName) {
  showKeyboard(false);
  // Without a token nothing is fetched, only the login warning shown.
  if (!_authToken) {
    popupAlertView(localizedText("WARNING"), localizedText("WARNING_LOGIN_MSG"), localizedText("OK"));
    return;
  }
  // The worker gets copies made here on the main thread, so it never reads the token or frob while
  // the main thread changes them.
  const FlickrCalls flickr = calls();
  const std::string token = *_authToken;
  const std::optional<std::string> frob = _strFrob;
  // A field name other than the three list rows does nothing.
  if (fieldName == "sets")
    callUnderOverlay<std::vector<PhotoSet>>([flickr, token] { return flickr.getPhotoSets(token); },
                                            openOrAlert(&Flickr::openSets));
  else if (fieldName == "tags")
    callUnderOverlay<std::vector<std::string>>([flickr, token, frob] { return flickr.getTags(token, frob); },
                                               openOrAlert(&Flickr::openTags));
  else if (fieldName == "groups")
    callUnderOverlay<std::vector<PhotoGroup>>([flickr, token, frob] { return flickr.getGroups(token, frob); },
                                              openOrAlert(&Flickr::openGroups));
}

namespace {

// Multiple choice with check images, the count of checked rows shown below the text.
ListPickerStyle flickrPickerStyle(const char* titleKey) {
  ListPickerStyle style;
  style.titleKey = titleKey;
  style.multipleChoice = true;
  style.checkedImage = "checkset.png";
  style.uncheckedImage = "unselected.png";
  style.countBelowText = true;
  return style;
}

// The sets and the groups: the rows of the album lists, the title where the list places it.
ListPickerStyle flickrListStyle(const char* titleKey, double titleX, double titleGrowth) {
  ListPickerStyle style = flickrPickerStyle(titleKey);
  style.albumRows = true;
  style.albumTextX = titleX;
  style.albumTitleGrowth = titleGrowth;
  return style;
}

}  // namespace

void Flickr::openSets(const std::vector<PhotoSet>& sets) {
  // The fetched sets are kept even when empty, before the alert returns.
  _setArray = sets;
  if (sets.empty())
    return popupAlertView(localizedText("WARNING"), localizedText("ERROR_NO_PHOTOSET_MSG"),
                          localizedText("OK"));
  photoController_.initData(sets);
  // Set titles start at x 85 and grow by 2; groups use kAlbumTextX and grow by 4.
  openPicker("sets", photoController_.pickerRows(), flickrListStyle("CHOOSE_SET", kSetTitleX, 2));
}

void Flickr::openGroups(const std::vector<PhotoGroup>& groups) {
  _groupArray = groups;
  if (groups.empty())
    return popupAlertView(localizedText("WARNING"), localizedText("ERROR_NO_GROUP"), localizedText("OK"));
  groupController_.initData(groups);
  openPicker("groups", groupController_.pickerRows(), flickrListStyle("CHOOSE_GROUP", kAlbumTextX, 4));
}

void Flickr::openTags(const std::vector<std::string>& tags) {
  if (tags.empty())
    return popupAlertView(localizedText("WARNING"), localizedText("ERROR_NO_TAG_MSG"), localizedText("OK"));
  tagController_.initData(tags);
  openPicker("tags", tagController_.pickerRows(), flickrPickerStyle("CHOOSE_TAG"));
  // The strip needs the open picker, so it is added only after openPicker.
  addSearchStrip();
}

void Flickr::addSearchStrip() {
  if (!picker()) return;
  const auto root = picker()->view();
  const double height = root->bounds().size.height;
  // The strip spans y 44 to 89 across the picker's root view.
  auto strip = std::make_shared<ui::View>(gfx::Rect(0, kStripTop, ListPicker::kWidth, kStripHeight));
  auto backdrop = imageViewNamedInFrame("bgSearch.png", strip->bounds());
  strip->addSubview(backdrop);
  auto input = imageViewNamedInFrame("inputSearch.png", gfx::Rect(8, 7, 252, 30));
  // The well image's 15-point ends keep their shape while it stretches to 252 points.
  input->setCapInsets({0, 15, 0, 15});
  strip->addSubview(input);
  // In the well, its text on the well's middle.
  searchField_ = std::make_shared<ui::TextField>(gfx::Rect(18, 7, 240, 30));
  searchField_->setTag(kSearchFieldTag);
  searchField_->setKeyboardType(ui::KeyboardType::Default);
  searchField_->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
  searchField_->setFont(gfx::Font::systemFont(14));
  // This view becomes the delegate, so the search edits reach shouldChangeCharactersInRange.
  searchField_->setDelegate(std::static_pointer_cast<Flickr>(self()));
  strip->addSubview(searchField_);
  addTagButton_ = buttonWithFrame(gfx::Rect(280, 7, 31, 31));
  setButtonImageNamed(*addTagButton_, "addTag.png");
  const auto weak = std::weak_ptr<Flickr>(std::static_pointer_cast<Flickr>(self()));
  setButtonAction(*addTagButton_, this, [weak](ui::Control&, const ui::Event*) {
    if (auto view = weak.lock()) view->addTag();
  });
  strip->addSubview(addTagButton_);
  root->addSubview(strip);
  // The table moves under the strip: with a root 460 points high it starts at 89 and is 371 high.
  picker()->tableView()->setFrame(
      gfx::Rect(0, kStripTop + kStripHeight, ListPicker::kWidth, height - kStripTop - kStripHeight));
}

void Flickr::refreshTagRows() {
  // Acts only while the tag strip is up; searchField_ is reset when a list closes.
  if (!picker() || !searchField_) return;
  picker()->initData(tagController_.pickerRows());
  picker()->updateData();
}

void Flickr::addTag() {
  if (!searchField_) return;
  // Checks are taken before the new tag is added, so they survive the rebuilt rows.
  tagController_.takeChecks(picker() ? picker()->rows() : std::vector<PickerRow>{});
  const int added = tagController_.addTag(searchField_->text());
  // An empty or existing tag leaves the rows as they were and only alerts.
  if (added == kTagEmpty)
    return popupAlertView(localizedText("ERROR"), localizedText("ERROR_EMPTY_TAG_MSG"), localizedText("OK"));
  if (added == kTagExists)
    return popupAlertView(localizedText("ERROR"), localizedText("ERROR_EXIST_TAG_MSG"), localizedText("OK"));
  refreshTagRows();
}

void Flickr::listPickerDidChooseIndices(ListPicker& picker, const std::vector<int>& indices) {
  std::vector<std::string> names;
  // The open picker is told apart by its title key; any other title is the tag list.
  if (picker.style().titleKey == std::string("CHOOSE_SET")) {
    names = photoController_.getSelectedCellsText(indices);
    // The ids are kept per row for the upload, since the row's text alone cannot tell two records
    // of one title apart; tags keep only names.
    pickedIds_["sets"] = photoController_.getSelectedIds(indices);
  } else if (picker.style().titleKey == std::string("CHOOSE_GROUP")) {
    names = groupController_.getSelectedCellsText(indices);
    pickedIds_["groups"] = groupController_.getSelectedIds(indices);
  } else {
    tagController_.takeChecks(picker.rows());
    names = tagController_.getSelectedCellsText();
  }
  // Dropping the strip's pointers stops refreshTagRows and addTag once the list has closed.
  searchField_.reset();
  addTagButton_.reset();
  // The row shows the names, and the list slides out.
  listPickerDidChoose(picker, joinPickedNames(names), -1);
}

void Flickr::listPickerDidCancel(ListPicker& picker) {
  // A cancel drops the strip too but leaves pickedIds_ as it was.
  searchField_.reset();
  addTagButton_.reset();
  FormShareView::listPickerDidCancel(picker);
}

}  // namespace quilt
