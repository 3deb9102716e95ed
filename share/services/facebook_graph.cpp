/*
 * Runs the posting view's main-thread side: it lays out the message and target rows, restores and
 * checks the stored token, drives the login panel and sign-out, fetches the groups for the target
 * picker and queues the photo post. The login state lives in the login button's title, which
 * logInOrOut reads, and in _accessToken, which sendUpload and serviceButtonTapped require. Network
 * work goes to a worker through runUnderOverlay or startUpload; results of the former come back
 * through a weak pointer, and the post reads the order_ fixed at the send.
 */
#include "share/services/facebook_graph.h"

#include "foundation/localized_text.h"
#include "foundation/service_settings.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/image_helpers.h"
#include "platform/core/log.h"
#include "platform/graphics/font.h"
#include "share/form/default_caption.h"
#include "share/form/overlay_work.h"
#include "share/kit/account_store.h"
#include "share/kit/web_request.h"
#include "share/signin/sign_out.h"

namespace quilt {

namespace {

const gfx::Color kDarkGrey{1.0 / 3, 1.0 / 3, 1.0 / 3, 1};
// Field name of the target row; the same string keys its value label, its row button and the
// picker.
constexpr const char* kTargetRow = "group";
constexpr double kPickerSlideSeconds = 0.5;

std::string webHostForCookies() {
  return serviceSetting(kFacebookWebHostSetting);
}

}  // namespace

FormLayout facebookGraphFormLayout() {
  FormLayout layout;
  layout.background = "FacebookGraph";
  layout.backgroundTopCap = 295;
  layout.table = FacebookGraph::kTable;
  // These frames are laid out for a width of 320; createUI widens the message to the view's real
  // bounds.
  layout.fields = {
      {.kind = FormFieldKind::TextView,
       .name = "message",
       .frame = gfx::Rect(25, 102, 320 - 50, 75),
       .initialText = createdWithCaption(),
       .sleeps = false},
      {.kind = FormFieldKind::LabelButton,
       .name = kTargetRow,
       .labelKey = "FLICKR_GROUPS",
       .labelFrame = gfx::Rect(25, 193, 60, 23),
       .frame = gfx::Rect(55, 193, 180, 23),
       .secondFrame = gfx::Rect(275, 191, 30, 30)},
  };
  return layout;
}

FacebookGraph::FacebookGraph(const gfx::Rect& frame)
    : FormShareView(frame, facebookGraphFormLayout(),
                    {.successCode = kUploadOK, .failureLabel = "ERROR_FAIL"}) {}

void FacebookGraph::initProperty() {
  setNeedInitialKeyboardOpen(true);
}

void FacebookGraph::createUI() {
  FormShareView::createUI();
  const auto message = textView("message");
  // The width follows the view: bounds 320 wide give 270, the layout's value, and bounds 480 wide
  // give 430.
  message->setFrame(gfx::Rect(25, 102, bounds().size.width - 50, 75));
  message->setFont(gfx::Font::boldSystemFont(12));
  message->setTextColor(kDarkGrey);
  message->setAlpha(1);
  if (const auto clear = clearCaptionButton()) {
    const gfx::ImagePtr art = loadImage("contentClearButton.png");
    // Falls back to 30 by 30 when the image is missing, so the button still gets a size.
    clear->setFrame(gfx::Rect({275, 162}, art ? art->size() : gfx::Size{30, 30}));
  }
  valueLabel(kTargetRow)->setTextAlignment(gfx::TextAlignment::Center);
  addLoginButton();
}

void FacebookGraph::addLoginButton() {
  // The handler is given the base view, so it casts back to reach logInOrOut.
  loginButton_ = FormShareView::addLoginButton(gfx::Rect(100, 231, 120, 28), [](FormShareView& view) {
    static_cast<FacebookGraph&>(view).logInOrOut();
  });
  loginButton_->setTitle(localizedText("LOG_IN"));
}

// --- the stored token ---

void FacebookGraph::getDatabase() {
  const AccountStore store(databasePath());
  store.checkDB(kTable);
  const std::string stored = store.getFromDB(kTable, kTokenKey, false).value_or("");
  // With no stored token there is nothing to check, and the button keeps the "log in" title set in
  // addLoginButton.
  if (stored.empty()) return;
  // Weak pointer: if the view is gone by the time the check ends, the result is dropped.
  const auto weak = std::weak_ptr<FacebookGraph>(std::static_pointer_cast<FacebookGraph>(self()));
  runUnderOverlay<bool>(
      self(), kLoadingLabelKey, [stored] { return facebookTokenIsValid(stored); },
      [weak, stored](bool valid) {
        if (auto view = weak.lock()) view->tokenChecked(stored, valid);
      });
}

void FacebookGraph::tokenChecked(const std::string& token, bool valid) {
  // A refused token is only ignored: its row stays until the next login replaces it.
  if (!valid) return;
  _accessToken = token;
  _bHaveAccessToken = true;
  loginButton_->setTitle(localizedText("LOG_OUT"));
}

// --- signing in and out ---

void FacebookGraph::logInOrOut() {
  // The title is the login state. "Log out" means a token is held, so a tap signs out: the stored
  // token row and the web host's cookies are cleared, then the in-memory token and the target.
  if (loginButton_->titleForState(ui::ControlStateNormal) == localizedText("LOG_OUT")) {
    loginButton_->setTitle(localizedText("LOG_IN"));
    signOut(AccountStore(databasePath()), ServiceLogin{kTable, {kTokenKey}, "", webHostForCookies()});
    initDefaultSetting();
    return;
  }
  // When offline, alertUnlessOnline alerts and the login stops; otherwise the keyboard is dropped
  // before the panel shows.
  if (!alertUnlessOnline()) return;
  showKeyboard(false);
  showLoginDialog();
}

void FacebookGraph::initDefaultSetting() {
  deleteCookiesForURL(webHostForCookies());
  _bHaveAccessToken = false;
  _accessToken.clear();
  valueLabel(kTargetRow)->setText("");
}

void FacebookGraph::showLoginDialog() {
  // The old token and target are cleared first, even when a panel is already open and no new one
  // is made.
  initDefaultSetting();
  if (dialog_) return;  // one panel at a time
  dialog_ = std::make_shared<FacebookGraphDialog>(false);
  dialog_->setDelegate(std::static_pointer_cast<FacebookGraph>(self()));
  dialog_->show();
}

void FacebookGraph::dialogDidSucceedWithData(const std::shared_ptr<FacebookGraphDialog>& dialog,
                                             const std::string& accessToken) {
  dialog->dismiss();
  _accessToken = accessToken;
  // The token is in memory before the write is tried, so a failed write, which
  // alertUnlessLoginStored reports, still leaves this view able to post.
  alertUnlessLoginStored(AccountStore(databasePath()).setToDB(kTable, kTokenKey, accessToken, false));
  loginButton_->setTitle(localizedText("LOG_OUT"));
}

void FacebookGraph::dialogDidCancel(const std::shared_ptr<FacebookGraphDialog>& dialog) {
  dialog->dismiss();
}

void FacebookGraph::dialogDidDisappear(const std::shared_ptr<FacebookGraphDialog>& dialog) {
  // Only the panel this view holds is released, so a late call from another panel does not drop
  // the current one.
  if (dialog_ == dialog) dialog_.reset();
  showKeyboard(true);
}

// --- the target ---

std::string FacebookGraph::getGroupId(const std::string& name) const {
  // The first match wins. The wall entry carries its localized name as its id, so sendUpload tests
  // for the wall before calling this.
  for (const FacebookGroup& group : _groupArray)
    if (group.name == name) return group.id;
  return {};
}

void FacebookGraph::serviceButtonTapped(const std::string&) {
  if (!alertUnlessOnline()) return;
  if (_accessToken.empty()) {
    popupAlertView(localizedText("WARNING"), localizedText("WARNING_LOGIN_MSG"), localizedText("OK"));
    return;
  }
  showKeyboard(false);
  // The list is emptied first, so a lookup by name made while it loads finds nothing.
  _groupArray.clear();
  const auto weak = std::weak_ptr<FacebookGraph>(std::static_pointer_cast<FacebookGraph>(self()));
  runUnderOverlay<std::optional<std::vector<FacebookGroup>>>(
      self(), kLoadingLabelKey, [token = _accessToken] { return fetchFacebookGroups(token); },
      [weak](std::optional<std::vector<FacebookGroup>> groups) {
        if (auto view = weak.lock()) view->groupsFetched(groups);
      });
}

void FacebookGraph::groupsFetched(const std::optional<std::vector<FacebookGroup>>& groups) {
  // A failed fetch opens no picker and leaves the list empty.
  if (!groups) return;  // logged; no list
  const std::string wall = localizedText("UPLOAD_MY_WALL");
  // The wall comes first, its name doubling as its id, so the picker's first row is always the
  // wall.
  _groupArray = {{wall, wall}};
  _groupArray.insert(_groupArray.end(), groups->begin(), groups->end());
  std::vector<PickerRow> rows;
  for (const FacebookGroup& group : _groupArray) rows.push_back({.text = group.name});
  openPicker(kTargetRow, std::move(rows),
             {.titleKey = "CATEGORY", .leftKey = "CLOSE", .slideSeconds = kPickerSlideSeconds});
}

// --- the post ---

void FacebookGraph::sendUpload() {
  if (!alertUnlessOnline()) return;
  if (_accessToken.empty()) {
    popupAlertView(localizedText("WARNING"), localizedText("WARNING_LOGIN_MSG"), localizedText("OK"));
    return;
  }
  const std::string target = valueLabel(kTargetRow)->text();
  // Example: an empty label or the wall's text gives "/me/photos"; a group whose id is 42 gives
  // "/42/photos".
  order_.path = target.empty() || target == localizedText("UPLOAD_MY_WALL")
                    ? facebookPhotosPath(std::nullopt)
                    : facebookPhotosPath(getGroupId(target));
  // The path and token are fixed here on the main thread; the worker reads only order_ and the
  // values copied at this point.
  order_.token = _accessToken;
  startUpload([view = std::static_pointer_cast<FacebookGraph>(self()), values = currentValues()] {
    return view->upload(values);
  });
}

int FacebookGraph::upload(const FormValues& values) {
  // An empty boundary from the base view falls back to a fixed one.
  const std::string boundary = this->boundary().empty() ? "Larkstone_Boundary" : this->boundary();
  const net::HttpRequest post =
      facebookPhotoPost(order_.path, boundary, values.text("message"), photoJPEG(), order_.token);
  if (sendFacebookPost(post)) return kUploadOK;
  postAlert("ERROR_FAIL", "ERROR_UPLOAD_FAIL_MSG");
  return 0;  // the alert says it; no mark
}

void FacebookGraph::sleepView(bool enable) {
  // A button the view lacks comes back null and is skipped.
  for (const auto& button : {sendButton(), closeButton(), loginButton_, rowButton(kTargetRow)})
    if (button) button->setEnabled(enable);
}

void FacebookGraph::showKeyboard(bool show) {
  // Hiding goes through the base view; showing only gives the message the focus.
  if (!show) return FormShareView::showKeyboard(false);
  if (const auto message = textView("message")) message->becomeFirstResponder();
}

void FacebookGraph::textViewDidChange(ui::TextView&) {}

}  // namespace quilt
