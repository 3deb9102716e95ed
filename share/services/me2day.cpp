/*
 * Runs the Me2Day posting view: a caption form with a live character counter, a login button
 * backed by a login panel, the three-step token login, and the post itself. Each network step is
 * handed to runUnderOverlay, whose completion holds the view only through a weak pointer, so a
 * view that has gone away ignores the reply. The login is held in authToken_ and userId_, with
 * token_ carrying the one-time token from fetching the sign-in page until the user accepts. The
 * button's "LOG_OUT" title is what logInOrOut and sendUpload read as signed in. The table rows are
 * written only after a post the service answered with a photo address.
 */
#include "share/services/me2day.h"

#include "foundation/localized_text.h"
#include "foundation/service_endpoints.h"
#include "foundation/service_settings.h"
#include "foundation/ui/control_factories.h"
#include "platform/core/log.h"
#include "platform/graphics/font.h"
#include "share/form/default_caption.h"
#include "share/form/login_button.h"
#include "share/form/overlay_work.h"
#include "share/kit/account_store.h"
#include "share/kit/reply_status.h"
#include "share/kit/text_length.h"
#include "share/kit/url_encoding.h"
#include "share/kit/web_error.h"
#include "share/kit/web_request.h"
#include "share/kit/xml_events.h"
#include "share/kit/xpath_query.h"
#include "share/signin/sign_out.h"

namespace quilt {

namespace {

// Counter colours: blue while zero or more characters are left, red once the caption is over the
// limit.
const gfx::Color kCounterBlue{0, 0, 1, 1};
const gfx::Color kCounterRed{1, 0, 0, 1};
// The caption field's name, used to look up its text view and to read its text from FormValues.
constexpr const char* kCaption = "caption";

// A POST without a body, as every login step is sent. Only a reply of a 2xx status is read: an error
// page carrying the fields of a step signs nobody in, whatever it holds.
std::vector<uint8_t> post(const std::string& url) {
  net::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.timeoutSeconds = kDefaultRequestTimeout;
  // The request has no body and no authorization header; every parameter travels in the URL query
  // the caller builds.
  return successBodyOrLog(sendWebRequest(request), "me2day");
}

// The one-time token's page and the token; both empty unless the service named both.
struct AuthPage {
  std::string url, token;
};
AuthPage readAuthPage(std::span<const uint8_t> reply) {
  AuthPage page{me2DayReplyValue(reply, "url").value_or(""), me2DayReplyValue(reply, "token").value_or("")};
  // Both values or neither: a reply naming a page but no token yields an empty AuthPage, so
  // logInOrOut's single empty-token check covers both cases.
  if (page.url.empty() || page.token.empty()) return {};
  return page;
}

// The full token and the user id; refused unless the service named both and no refusal.
struct FullToken {
  bool refused = true;
  std::string token, userId;
};
FullToken readFullToken(std::span<const uint8_t> reply) {
  // refused starts as "a description element is present", the element this service uses for its
  // error text, as upload also shows.
  FullToken full{me2DayReplyValue(reply, "description").has_value(),
                 me2DayReplyValue(reply, "full_auth_token").value_or(""),
                 me2DayReplyValue(reply, "user_id").value_or("")};
  // Returning {} resets refused to true, so a reply with a token but no user id, for example,
  // counts as a refusal in requestAccessInformation.
  if (full.refused || full.token.empty() || full.userId.empty()) return {};
  return full;
}

}  // namespace

std::optional<std::string> me2DayReplyValue(std::span<const uint8_t> reply, const std::string& element) {
  // Only a whole document is the service's reply: a cut one or a page would still show elements to a
  // lenient reading.
  if (!isWholeXmlDocument(reply)) return std::nullopt;
  // "//" + element matches the element at any depth; only the first match is read.
  const auto nodes = queryXMLData(reply, "//" + element);
  if (!nodes || nodes->empty()) return std::nullopt;
  // An element with no text still counts as present and gives "", so an empty "description" is
  // still a refusal to the callers.
  return nodes->front().nodeContent.value_or("");
}

FormLayout Me2Day::me2DayLayout() {
  FormLayout layout;
  layout.background = "Me2DAY";
  layout.backgroundTopCap = 295;
  layout.table = kTable;
  // A single field: the caption text view, filled with the default caption.
  layout.fields = {{.kind = FormFieldKind::TextView,
                    .name = kCaption,
                    .frame = gfx::Rect(25, 102, 270, 130),
                    .initialText = createdWithCaption(),
                    .sleeps = false}};
  return layout;
}

Me2Day::Me2Day(const gfx::Rect& frame)
    : FormShareView(
          frame, me2DayLayout(),
          SkeletonStyle{.successCode = kUploadOK, .failureLabel = "ERROR_FAIL", .logsResultCode = true}) {
  // The form opens with the keyboard up; showKeyboard(true) puts it on the caption.
  setNeedInitialKeyboardOpen(true);
}

std::string Me2Day::apiURL(const std::string& path) const {
  return serviceEndpoint(kMe2DayAPIHostSetting, path);
}

void Me2Day::createUI() {
  FormShareView::createUI();
  const double width = bounds().size.width;
  if (const auto caption = textView(kCaption)) {
    // The caption spans the view less 25 on each side; a 320-wide view gives 270, the width in the
    // layout.
    caption->setFrame(gfx::Rect(25, 102, width - 50, 130));
    caption->setFont(gfx::Font::boldSystemFont(kLabelFontSize));
    caption->setAlpha(1);
  }
  if (const auto clear = clearCaptionButton()) clear->setFrame(gfx::Rect(275, 195, 30, 30));
  textLimitLabel_ = std::make_shared<ui::Label>(gfx::Rect(width - 50, 65, 30, 20));
  textLimitLabel_->setBackgroundColor(gfx::Color::clear());
  addSubview(textLimitLabel_);

  loginButton_ = makeLoginButton(gfx::Rect(100, 231, 120, 28));
  loginButton_->setTitle(localizedText("LOG_IN"));
  // The button and panel callbacks hold the view weakly, so the subviews do not keep their own
  // view alive.
  const auto weak = std::weak_ptr<Me2Day>(std::static_pointer_cast<Me2Day>(self()));
  setButtonAction(*loginButton_, this, [weak](ui::Control&, const ui::Event*) {
    if (auto view = weak.lock()) view->logInOrOut();
  });
  addSubview(loginButton_);

  loginPanel_ =
      WebLoginPanel::create(WebLoginPanelLayout::buttonsOnly(bounds().size.height), bounds().size.height);
  loginPanel_->setOnAccept([weak] {
    if (auto view = weak.lock()) view->requestAccessInformation();
  });
  loginPanel_->setOnCancel([weak] {
    if (auto view = weak.lock()) view->cancelLogIn();
  });
  addSubview(loginPanel_);
  // Last, because the counter needs textLimitLabel_ and the send button to exist already.
  setLimitText();
}

// --- the login ---

void Me2Day::getDatabase() {
  const AccountStore store(databasePath());
  store.checkDB(kTable, AccountStore::kNarrowObjectWidth);
  const auto token = store.getFromDB(kTable, kTokenKey, true);
  const auto user = store.getFromDB(kTable, kUserKey, false);
  // With no stored token nothing is checked, and the view starts logged out.
  if (token) {
    // The stored login is checked with the service before it is trusted.
    authToken_ = *token;
    userId_ = user.value_or("");
    const std::string url = apiURL("/api/noop/" + encode_url(userId_) + ".xml?uid=" + encode_url(userId_) +
                                   "&ukey=full_auth_token+" + encode_url(authToken_) +
                                   "&akey=" + encode_url(serviceSetting(kMe2DayApplicationKeySetting)));
    const auto weak = std::weak_ptr<Me2Day>(std::static_pointer_cast<Me2Day>(self()));
    runUnderOverlay<bool>(
        self(), kLoadingLabelKey, [url] { return me2DayReplyValue(post(url), "code") == "0"; },
        [weak](bool valid) {
          auto view = weak.lock();
          if (!view) return;
          view->haveAccessToken_ = valid;
          // An invalid stored login is erased from the table as well as from the view.
          if (!valid) view->clearLoginData();
          view->setLoginTitle();
        });
  }
  // Runs at once, without waiting for the check to finish.
  showKeyboard(true);
}

void Me2Day::setLoginTitle() {
  // Both the token and the user id are needed for "LOG_OUT"; a token without a user id still shows
  // "LOG_IN".
  loginButton_->setTitle(localizedText(!authToken_.empty() && !userId_.empty() ? "LOG_OUT" : "LOG_IN"));
}

void Me2Day::clearLoginData() {
  haveAccessToken_ = false;
  // Removes the token and uid rows from the "me2day" table; token_ is cleared as well, so a
  // one-time token from an earlier attempt cannot be traded later.
  signOut(AccountStore(databasePath()), {kTable, {kTokenKey, kUserKey}, "", ""});
  authToken_.clear();
  userId_.clear();
  token_.clear();
}

void Me2Day::logInOrOut() {
  if (loginButton_->currentTitle() == localizedText("LOG_OUT")) {
    loginButton_->setTitle(localizedText("LOG_IN"));
    clearLoginData();
    // Also drops the cookies kept for the API address, so the next sign-in page starts without
    // them.
    deleteCookiesForURL(apiURL("/api"));
    return;
  }
  textView(kCaption)->resignFirstResponder();
  // A new login first discards any earlier one, so a failed attempt leaves no half-finished login
  // behind.
  clearLoginData();
  const std::string url =
      apiURL("/api/get_auth_url.xml?akey=" + encode_url(serviceSetting(kMe2DayApplicationKeySetting)));
  const auto weak = std::weak_ptr<Me2Day>(std::static_pointer_cast<Me2Day>(self()));
  runUnderOverlay<AuthPage>(
      self(), kLoadingLabelKey, [url] { return readAuthPage(post(url)); },
      [weak](AuthPage page) {
        auto view = weak.lock();
        if (!view) return;
        if (page.token.empty()) {
          // No page to sign in on: the panel stays down.
          view->popupAlertView(localizedText("ERROR_LOGIN_ERROR_TITLE"),
                               localizedText("ERROR_LOGIN_ERROR_MSG"), localizedText("OK"));
          return;
        }
        // Kept until the panel's accept, when requestAccessInformation trades it for the full
        // token.
        view->token_ = page.token;
        view->loginPanel_->open(page.url);
      });
}

void Me2Day::requestAccessInformation() {
  loginPanel_->slideOut();
  textView(kCaption)->becomeFirstResponder();
  // Nothing to trade when no sign-in page was fetched or the login was cleared in the meantime.
  if (token_.empty()) return;
  const std::string url =
      apiURL("/api/get_full_auth_token.xml?akey=" + encode_url(serviceSetting(kMe2DayApplicationKeySetting)) +
             "&token=" + encode_url(token_));
  const auto weak = std::weak_ptr<Me2Day>(std::static_pointer_cast<Me2Day>(self()));
  runUnderOverlay<FullToken>(
      self(), kLoadingLabelKey, [url] { return readFullToken(post(url)); },
      [weak](FullToken full) {
        auto view = weak.lock();
        if (!view) return;
        // Assigned before the refusal check; on a refusal clearLoginData empties both again.
        view->authToken_ = full.token;
        view->userId_ = full.userId;
        // Anything but the service's token and user id, a refusal or an error page alike, is no login.
        if (full.refused) {
          view->loginButton_->setTitle(localizedText("LOG_IN"));
          view->popupAlertView(localizedText("ERROR"), localizedText("ERROR_LOGIN_ACCEPT_BUTTON"),
                               localizedText("OK"));
          view->clearLoginData();
          return;
        }
        view->setLoginTitle();
      });
}

void Me2Day::cancelLogIn() {
  // The one-time token stays set; nothing is traded and nothing is stored.
  textView(kCaption)->becomeFirstResponder();
}

// --- the caption ---

void Me2Day::setLimitText() {
  const auto caption = textView(kCaption);
  // A missing caption counts as empty, leaving 150. With 160 characters left is -10: red, and send
  // disabled; with exactly 150 it is 0, blue, and enabled.
  const long left = kCaptionLimit - static_cast<long>(characterCount(caption ? caption->text() : ""));
  textLimitLabel_->setText(std::to_string(left));
  textLimitLabel_->setTextColor(left >= 0 ? kCounterBlue : kCounterRed);
  sendButton()->setEnabled(left >= 0);
}

void Me2Day::textViewDidChange(ui::TextView&) {
  setLimitText();
}

void Me2Day::textViewDidBeginEditing(ui::TextView&) {
  setLimitText();
}

void Me2Day::deleteCaption() {
  textView(kCaption)->setText("");
  // Recounting re-enables send after an over-long caption is cleared.
  setLimitText();
}

void Me2Day::showKeyboard(bool show) {
  // Showing the keyboard focuses the caption instead of going through the base view.
  if (show)
    textView(kCaption)->becomeFirstResponder();
  else
    FormShareView::showKeyboard(false);
}

// The login, close and send buttons sleep while a request runs.
void Me2Day::sleepView(bool enable) {
  loginButton_->setEnabled(enable);
  closeButton()->setEnabled(enable);
  sendButton()->setEnabled(enable);
  // On waking, the counter re-applies its own rule, so send stays disabled while the caption is
  // over the limit.
  if (enable) setLimitText();
}

// --- the post ---

void Me2Day::sendUpload() {
  // The button title is the login state: anything but "LOG_OUT" means not signed in.
  if (loginButton_->currentTitle() != localizedText("LOG_OUT")) {
    popupAlertView(localizedText("WARNING"), localizedText("WARNING_LOGIN_MSG"), localizedText("OK"));
    return;
  }
  FormValues values = currentValues();
  // The token and user id are copied into the values now, so upload reads this snapshot instead of
  // the view's fields.
  values.texts[kTokenKey] = authToken_;
  values.texts[kUserKey] = userId_;
  // The capture holds a strong pointer, which keeps the view alive until upload returns.
  startUpload([view = std::static_pointer_cast<Me2Day>(self()), values] { return view->upload(values); });
}

int Me2Day::upload(const FormValues& values) {
  if (!getInternetConnectionState()) {
    postAlert("ERROR_INTERNET_CONNECTION_CHECK_TITLE", "ERROR_INTERNET_CONNECTION_CHECK_MSG");
    // Returns 0, not kUploadFailed, after its own alert.
    return 0;
  }
  // Encoded once and used both as the path segment and as the uid parameter.
  const std::string user = encode_url(values.text(kUserKey));
  const std::string url = apiURL("/api/create_post/" + user + ".xml?uid=" + user + "&ukey=full_auth_token+" +
                                 encode_url(values.text(kTokenKey)) +
                                 "&akey=" + encode_url(serviceSetting(kMe2DayApplicationKeySetting)));
  // One multipart request: the caption as "post[body]" and the JPEG under "attachment" with
  // kFileName.
  const WebResult reply = sendWebRequest(photoUploadRequest(url, {{"post[body]", values.text(kCaption)}},
                                                            "attachment", kFileName, kDefaultRequestTimeout));
  if (!reply) {
    // Only "not connected" gets the offline message; any other transport failure is reported as a
    // failed upload.
    const bool offline = reply.error().transportCode == net::kHttpErrorNotConnectedToInternet;
    postAlert(offline ? "ERROR" : "ERROR_FAIL",
              offline ? "ERROR_INTERNET_CONNECTION_OFFLINE_MSG" : "ERROR_UPLOAD_FAIL_MSG");
    return 0;
  }
  core::log("responseString = %s", reply->bodyText().c_str());
  // Any description element is the service's error, shown to the user word for word.
  if (const auto description = me2DayReplyValue(reply->body, "description")) {
    selectIndicator(kUploadFailed);
    postAlert("ERROR", *description);
    return 0;
  }
  // Only the service's answer of success is a post, whatever an error page holds: the new photo's
  // address, with its value.
  const auto photoURL = me2DayReplyValue(reply->body, "photoUrl");
  // A post needs both a 2xx status and a non-empty photoUrl; anything else returns kUploadFailed
  // with no alert from this method.
  if (!isSuccessStatus(*reply) || !photoURL || photoURL->empty()) return kUploadFailed;
  const AccountStore store(databasePath());
  const bool tokenStored = store.setToDB(kTable, kTokenKey, values.text(kTokenKey), true);
  // Both writes always run, because the token's result is saved before the user write is
  // evaluated; if either write fails, one alert is shown.
  alertUnlessLoginStored(store.setToDB(kTable, kUserKey, values.text(kUserKey), false) && tokenStored);
  return kUploadOK;
}

}  // namespace quilt
