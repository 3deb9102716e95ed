/*
 * Shares the collage as a Twitter status from a form view with a caption, an image-host row and
 * login fields, plus a counter label laid over the form. getDatabase fills the login from the
 * 'twitter' uploadsite rows and the host from the 'social' rows, then runs setLimitText. Each
 * caption edit, host choice or wake re-runs setLimitText, which sets the counter's text and colour
 * and the send button's state. sendUpload checks the login and the network on the UI side, then
 * hands a copy of the form values to upload on the worker. upload sends the photo to the chosen
 * host, signs in before or after that step as the host needs, posts the status, and passes the
 * outcome to updateUploadState, which stores the login and host only after a post goes through.
 */
#include "share/services/twitter.h"

#include "foundation/service_endpoints.h"
#include "foundation/service_settings.h"
#include "platform/core/log.h"
#include "platform/graphics/font.h"
#include "share/form/default_caption.h"
#include "share/form/login_fields.h"
#include "share/kit/account_store.h"
#include "share/kit/oauth_signing.h"
#include "share/kit/text_length.h"
#include "share/kit/web_error.h"
#include "share/kit/web_request.h"
#include "share/services/twitter_requests.h"
#include "share/services/uploadsite_login.h"

namespace quilt {

namespace {

// The counter stands on the light band over the form's card: grey, orange and red deep enough for 4.5:1
// there.
const gfx::Color kCounterGrey = gfx::Color::fromRGB255(0x62, 0x62, 0x62);
const gfx::Color kCounterOrange = gfx::Color::fromRGB255(0x96, 0x4B, 0x00);
const gfx::Color kCounterRed = gfx::Color::fromRGB255(0xBE, 0x00, 0x00);
// These names key both the layout's fields and every later lookup through textView, valueLabel and
// rowButton, so all of them must stay equal.
constexpr const char* kCaption = "caption";
constexpr const char* kHost = "host";

// Read from the service settings on each call, so the sign-in and the status request both sign
// with the settings in force at that moment.
TwitterConsumer consumer() {
  return {serviceSetting(kTwitterConsumerKeySetting), serviceSetting(kTwitterConsumerSecretSetting)};
}

// A new nonce and timestamp on each call: the sign-in and the status request each take their own,
// so no two requests share a nonce.
TwitterSigning freshSigning() {
  return {nonce(), timestamp()};
}

}  // namespace

// Static, because the constructor passes its result to the base class before the object exists.
FormLayout Twitter::twitterLayout() {
  FormLayout layout;
  layout.background = "twitter";
  layout.backgroundTopCap = 295;
  FormField user = loginUserField(gfx::Rect(25, 200, 75, 30), gfx::Rect(103, 209, 197, 30), false);
  FormField password = loginPasswordField(gfx::Rect(25, 235, 75, 30), gfx::Rect(103, 244, 217, 30), false);
  // The login lives in uploadsite, not in a table of the service's own.
  user.storeKey = password.storeKey = "";
  // Order of the fields: caption, host row, user, password. The caption has sleeps off, so it
  // stays editable while a post runs.
  layout.fields = {
      {.kind = FormFieldKind::TextView,
       .name = kCaption,
       .frame = gfx::Rect(25, 102, 270, 60),
       .initialText = createdWithCaption(),
       .sleeps = false},
      {.kind = FormFieldKind::LabelButton,
       .name = kHost,
       .labelKey = "THIRDPARTY_TITLE",
       .labelFrame = gfx::Rect(25, 165, 130, 30),
       .twoLineLabel = true,
       .frame = gfx::Rect(150, 165, 200, 30),
       .secondFrame = gfx::Rect(270, 165, 30, 30),
       .initialText = kDefaultImageHost},
      user,
      password,
  };
  return layout;
}

Twitter::Twitter(const gfx::Rect& frame)
    : FormShareView(frame, twitterLayout(), SkeletonStyle{.successCode = kUploadOK}) {
  // The caption takes the keyboard as soon as the view opens (showKeyboard focuses it).
  setNeedInitialKeyboardOpen(true);
}

void Twitter::createUI() {
  FormShareView::createUI();
  const double width = bounds().size.width;
  if (const auto caption = textView(kCaption)) {
    // Widens the caption to the view's width less 25 on each side. With a width of 320 this gives
    // 270, the layout's own width.
    caption->setFrame(gfx::Rect(25, 102, width - 50, 60));
    caption->setFont(gfx::Font::boldSystemFont(kLabelFontSize));
    caption->setAlpha(1);
  }
  if (const auto clear = clearCaptionButton()) clear->setFrame(gfx::Rect(275, 135, 30, 30));
  // The counter label exists only from here on, and setLimitText uses it without a check, so
  // createUI must run before getDatabase or any caption edit. With a width of 320 it sits at x
  // 270.
  textLimitLabel_ = std::make_shared<ui::Label>(gfx::Rect(width - 50, 65, 30, 20));
  textLimitLabel_->setBackgroundColor(gfx::Color::clear());
  addSubview(textLimitLabel_);
}

// --- the stored login and host ---

void Twitter::getDatabase() {
  const AccountStore store(databasePath());
  const UploadSiteLogin login = loadUploadSiteLogin(store, kSite);
  // Set whenever a 'twitter' row exists, even when the user name is missing or the password does
  // not decipher.
  haveAccessToken_ = login.rowFound;
  textField("user")->setText(login.user);
  textField("password")->setText(login.password);
  // The 'social' row keeps the host name as its secret. Every such row with one sets the host, so
  // the last wins, and storedImageHost turns an unknown name into the default host.
  for (const auto& row : store.uploadSiteRows(kSocialSite))
    if (!row.secret.empty()) setImageHost(storedImageHost(row.secret));
  // Counted only after the host is set, because the host's reserve is part of the count.
  setLimitText();
  showKeyboard(true);
}

void Twitter::setImageHost(const std::string& host) {
  valueLabel(kHost)->setText(host);
  // Reset first, so a name outside the list leaves -1 and the picker checks no row. "yfrog" gives
  // 2, its place in imageHosts.
  markedHost_ = -1;
  for (size_t i = 0; i < imageHosts().size(); ++i)
    if (host == imageHosts()[i].name) markedHost_ = static_cast<int>(i);
}

std::string Twitter::imageHost() const {
  return valueLabel(kHost)->text();
}

// --- the counter ---

void Twitter::setLimitText() {
  const auto caption = textView(kCaption);
  // The count subtracts UTF-16 units, so a character outside the Basic Multilingual Plane costs 2,
  // and a missing caption counts as empty. Example: with the default host's reserve of 26 and a
  // 10-unit caption, 140 - 26 - 10 = 104.
  const long remaining = kStatusLimit - imageHostReserve(imageHost()) -
                         static_cast<long>(utf16Length(caption ? caption->text() : ""));
  textLimitLabel_->setText(std::to_string(remaining));
  // From 19 down to 10 the counter is orange and send stays on. Below 10 it turns red, and below 0
  // send turns off. With a reserve of 26 and 120 units, the count is -6: red and off.
  if (remaining < 20) {
    textLimitLabel_->setTextColor(remaining < 10 ? kCounterRed : kCounterOrange);
    // Reaching 20 or more re-enables a send button that an earlier negative count switched off.
    sendButton()->setEnabled(remaining >= 0);
  } else {
    textLimitLabel_->setTextColor(kCounterGrey);
    sendButton()->setEnabled(true);
  }
}

void Twitter::textViewDidChange(ui::TextView&) {
  setLimitText();
}

void Twitter::textViewDidBeginEditing(ui::TextView&) {
  setLimitText();
}

void Twitter::deleteCaption() {
  // Emptying the caption goes through setLimitText, so a send button switched off by an overlong
  // caption comes back on.
  textView(kCaption)->setText("");
  setLimitText();
}

void Twitter::showKeyboard(bool show) {
  if (show) {
    // Showing focuses the caption instead of taking the base class's path; only hiding goes to
    // FormShareView.
    textView(kCaption)->becomeFirstResponder();
    return;
  }
  FormShareView::showKeyboard(false);
}

// The host button, the close and the send button sleep while a post runs; the fields stay editable.
void Twitter::sleepView(bool enable) {
  rowButton(kHost)->setEnabled(enable);
  closeButton()->setEnabled(enable);
  sendButton()->setEnabled(enable);
  // On waking, the count runs after send was switched on, so a caption that is still over the
  // limit switches it off again.
  if (enable) setLimitText();
}

// --- the host picker ---

void Twitter::serviceButtonTapped(const std::string&) {
  showKeyboard(false);
  std::vector<PickerRow> rows;
  // Rows follow imageHosts' order, so a row's index is the host's index, which listPickerDidChoose
  // then keeps as markedHost_.
  for (size_t i = 0; i < imageHosts().size(); ++i)
    rows.push_back({.text = imageHosts()[i].name,
                    .checked = static_cast<int>(i) == markedHost_,
                    .rowImage = imageHosts()[i].rowImage});
  openPicker(kHost, std::move(rows),
             {.titleKey = "CHOOSE_POST",
              .leftKey = "CANCEL",
              .slideSeconds = kPickerSlideSeconds,
              .rowHeight = kPickerRowHeight,
              .marksCheckedRow = true});
}

void Twitter::listPickerDidChoose(ListPicker& picker, const std::string& text, int index) {
  FormShareView::listPickerDidChoose(picker, text, index);
  // The picker's index is taken as is, so the check mark follows the chosen row the next time the
  // picker opens.
  markedHost_ = index;
  textView(kCaption)->becomeFirstResponder();
  // Recounts after the base handler has run, since the reserve depends on the host row's text.
  setLimitText();
}

void Twitter::listPickerDidCancel(ListPicker& picker) {
  FormShareView::listPickerDidCancel(picker);
  textView(kCaption)->becomeFirstResponder();
}

// --- the post ---

void Twitter::sendUpload() {
  const FormValues values = currentValues();
  // On false the alert has already been shown and nothing goes to the worker.
  if (!uploadSiteLoginReady(*this, values)) return;
  // The closure holds a shared pointer to the view, which keeps it alive while the worker runs,
  // and a copy of the values, so edits made during the post do not change it.
  startUpload([view = std::static_pointer_cast<Twitter>(self()), values] { return view->upload(values); });
}

int Twitter::upload(const FormValues& values) {
  const ImageHost* host = imageHostNamed(values.text(kHost));
  // Host text that names no host falls back to the default host, so host is never null after this
  // line.
  if (!host) host = imageHostNamed(kDefaultImageHost);
  const std::vector<uint8_t> photo = photoJPEG();
  if (photo.empty()) {
    postAlert("ERROR", "NO_PHOTO_MSG");
    return 0;
  }
  // Token and secret stay empty unless the host signs in first.
  ImageHostPost post{values.text("user"), values.text("password"), values.text(kCaption), "", ""};
  ReplyFields authData;
  // For a host that signs in first, a failed sign-in ends the post before the photo is sent, and
  // the token pair goes into the upload form.
  if (host->signsInFirst) {
    authData = signIn(values);
    if (!signedIn(authData)) return updateUploadState(kTwitterSignInFailed, values);
    post.token = authData["oauth_token"];
    post.tokenSecret = authData["oauth_token_secret"];
  }
  const net::HttpRequest request =
      photoUploadRequest(serviceEndpoint(host->hostSetting, host->path), host->fields(post), host->photoField,
                         kImageHostFileName, kDefaultRequestTimeout);
  const std::vector<uint8_t> reply = successBodyOrLog(sendWebRequest(request), host->name);
  const auto address = imageHostAddress(*host, reply);
  // With no address, a host that signs in first reports through updateUploadState as a sign-in
  // failure; the other hosts alert directly. The user sees the same login alert either way.
  if (!address) {
    if (host->signsInFirst) return updateUploadState(kTwitterSignInFailed, values);
    postAlert("ERROR_LOGIN_ERROR_TITLE", "ERROR_LOGIN_ERROR_MSG");
    return 0;
  }
  // The other hosts sign in only after their upload gave an address, so the status request always
  // has a token pair from whichever sign-in ran.
  if (!host->signsInFirst) {
    authData = signIn(values);
    if (!signedIn(authData)) return updateUploadState(kTwitterSignInFailed, values);
  }
  return updateUploadState(postStatus(authData, post.caption, *address), values);
}

ReplyFields Twitter::signIn(const FormValues& values) const {
  const net::HttpRequest request =
      twitterSignInRequest(serviceEndpoint(kTwitterAPIHostSetting, kTwitterSignInPath), consumer(),
                           values.text("user"), values.text("password"), freshSigning());
  const std::vector<uint8_t> reply = successBodyOrLog(sendWebRequest(request), "sign-in");
  // Reads the reply's bytes as text in place. An empty reply parses to fields without a token,
  // which signedIn rejects.
  return parsingAccessToken(std::string_view(reinterpret_cast<const char*>(reply.data()), reply.size()));
}

int Twitter::postStatus(const ReplyFields& authData, const std::string& caption,
                        const std::string& address) const {
  // Looks up without inserting, because authData is const; a missing key gives an empty string.
  const auto value = [&](const char* key) {
    const auto found = authData.find(key);
    return found == authData.end() ? std::string() : found->second;
  };
  const net::HttpRequest request = twitterStatusRequest(
      serviceEndpoint(kTwitterAPIHostSetting, kTwitterStatusPath), consumer(), value("oauth_token"),
      value("oauth_token_secret"), caption + " " + address, freshSigning());
  const std::vector<uint8_t> reply = successBodyOrLog(sendWebRequest(request), "status");
  core::log("status reply: %s", std::string(reply.begin(), reply.end()).c_str());
  return twitterStatusOutcome(reply);
}

int Twitter::updateUploadState(int outcome, const FormValues& values) {
  // Turns an outcome code into the view's return code: kUploadOK only for a post; 0 otherwise,
  // with an alert for the three known failures and silence for any other code.
  switch (outcome) {
    case kTwitterSignInFailed:
      postAlert("ERROR_LOGIN_ERROR_TITLE", "ERROR_LOGIN_ERROR_MSG");
      return 0;
    case kTwitterPosted: {
      const AccountStore store(databasePath());
      // The login is stored, with the password enciphered, only here after a post, so a failed
      // attempt never replaces the stored login.
      storeUploadSiteLogin(store, kSite, values.text("user"), values.text("password"));
      // The host name goes in the 'social' row's secret under kSocialKey, which is where
      // getDatabase reads it back.
      store.replaceUploadSite(kSocialSite, kSocialKey, values.text(kHost));
      return kUploadOK;
    }
    case kTwitterRefused:
      postAlert("ERROR_FAIL", "ERROR_UPLOAD_FAIL_MSG");
      return 0;
    case kTwitterDuplicate:
      postAlert("ERROR", "ERROR_SHORT_TIME_MSG");
      return 0;
    default:
      return 0;
  }
}

}  // namespace quilt
