/*
 * Runs MySpace's posting view: a title field, an album row with a picker button, a login button
 * and an information label. The login passes through three replies: fetchMyspaceRequestToken, a
 * WebAuthDialog sign-in in the browser whose callback gives a verifier, then
 * fetchMyspaceAccessToken, whose token and secret go to the "myspace" table at once. At opening, a
 * stored pair is checked with checkMyspaceToken and forgotten if the check fails. The token, the
 * secret and _authData keep the form-encoded spelling of the replies and are decoded only when
 * passed to a call. sendUpload copies everything the post needs into order_, which upload alone
 * reads.
 */
#include "share/services/myspace.h"

#include "foundation/localized_text.h"
#include "foundation/service_endpoints.h"
#include "foundation/service_settings.h"
#include "foundation/ui/control_factories.h"
#include "platform/core/log.h"
#include "platform/core/system_language.h"
#include "platform/graphics/font.h"
#include "share/form/overlay_work.h"
#include "share/kit/account_store.h"
#include "share/kit/reply_parsing.h"
#include "share/signin/sign_out.h"

namespace quilt {

namespace {

// Grey for the information text under the login button.
const gfx::Color kDarkGrey{1.0 / 3, 1.0 / 3, 1.0 / 3, 1};
// The album row's name: the field, its row button, its picker and its value in FormValues all use
// it.
constexpr const char* kAlbumRow = "album";
constexpr double kFontSize = 12;

// A token or secret as the replies spell it (form-encoded), decoded for signing.
std::string decoded(const std::string& spelled) {
  // Decoded copies are what the signing calls receive; the members and the table keep the spelled
  // form.
  return decodedFormValue(spelled);
}

}  // namespace

FormLayout myspaceFormLayout() {
  FormLayout layout;
  layout.background = "Myspace";
  layout.backgroundTopCap = 295;
  layout.table = Myspace::kTable;
  // The title starts as kDefaultTitle and carries kFormTitleMissing as its check code. The album
  // row is a label plus a button at secondFrame, the button that opens the picker.
  layout.fields = {
      {.name = "title",
       .labelKey = "FLICKR_TITLE",
       .labelFrame = gfx::Rect(25, 135, 65, 30),
       .frame = gfx::Rect(95, 143, 200, 30),
       .placeholderKey = "FLICKR_INPUT_TITLE",
       .keyboard = ui::KeyboardType::ASCIICapable,
       .initialText = Myspace::kDefaultTitle,
       .checkCode = kFormTitleMissing,
       .alertKey = "FLICKR_INPUT_TITLE"},
      {.kind = FormFieldKind::LabelButton,
       .name = kAlbumRow,
       .labelKey = "CYWORLD_ALBUMS",
       .labelFrame = gfx::Rect(25, 170, 60, 30),
       .frame = gfx::Rect(85, 170, 200, 30),
       .secondFrame = gfx::Rect(270, 170, 30, 30)},
  };
  return layout;
}

Myspace::Myspace(const gfx::Rect& frame) : FormShareView(frame, myspaceFormLayout()) {}

void Myspace::createUI() {
  FormShareView::createUI();
  textField("title")->setFont(gfx::Font::boldSystemFont(kFontSize));
  addLoginButton();
  auto information = makeLabel(gfx::Rect(25, 238, 270, 55), localizedText("MYSPACE_INFORMATION_CONTENTS"),
                               gfx::Font::boldSystemFont(kFontSize), gfx::TextAlignment::Center, kDarkGrey,
                               gfx::Color::clear());
  // Zero lines lets the information text wrap over as many lines as its 55-point height holds.
  information->setNumberOfLines(0);
  addSubview(information);
}

void Myspace::addLoginButton() {
  loginButton_ = FormShareView::addLoginButton(
      gfx::Rect(100, 215, 120, 28), [](FormShareView& view) { static_cast<Myspace&>(view).logInOrOut(); });
  // The title is set from the login state as soon as the button exists.
  setLoginTitle();
}

void Myspace::setLoginTitle() {
  loginButton_->setTitle(localizedText(_msHaveAccessToken ? "LOG_OUT" : "LOG_IN"));
}

// --- the stored login ---

void Myspace::getDatabase() {
  const AccountStore store(databasePath());
  store.checkDB(kTable, AccountStore::kNarrowObjectWidth);
  const std::string token = store.getFromDB(kTable, kTokenKey, false).value_or("");
  const std::string secret = store.getFromDB(kTable, kSecretKey, false).value_or("");
  // Both values are needed; with either missing no check runs, and _msHaveAccessToken stays false.
  if (token.empty() || secret.empty()) return;
  _oauthToken = token;
  _oauthTokenSecret = secret;
  const auto weak = std::weak_ptr<Myspace>(std::static_pointer_cast<Myspace>(self()));
  runUnderOverlay<std::optional<std::string>>(
      self(), kLoadingLabelKey,
      [token = decoded(token), secret = decoded(secret)] { return checkMyspaceToken(token, secret); },
      [weak](std::optional<std::string> personId) {
        if (auto view = weak.lock()) view->tokenChecked(personId);
      });
}

void Myspace::tokenChecked(const std::optional<std::string>& personId) {
  // The person's id is present only when the profile call succeeded with a 2xx status and named a
  // non-empty id.
  if (personId) {
    core::log("myspace: signed in as %s", personId->c_str());
    _msHaveAccessToken = true;
  } else {
    // A failed check also erases the stored rows, so the next opening does not check them again.
    forgetLogin();
  }
  setLoginTitle();
}

void Myspace::forgetLogin() {
  _msHaveAccessToken = false;
  _oauthToken.clear();
  _oauthTokenSecret.clear();
  // Clears the login in memory and signs out the token and secret rows of the "myspace" table.
  signOut(AccountStore(databasePath()),
          ServiceLogin{kTable, {kTokenKey, kSecretKey}, "", serviceSetting(kMyspaceAPIHostSetting)});
}

// --- signing in and out ---

void Myspace::logInOrOut() {
  // The title is the state: "LOG_OUT" forgets the login, and any other title starts a new one.
  if (loginButton_->titleForState(ui::ControlStateNormal) == localizedText("LOG_OUT")) {
    forgetLogin();
    setLoginTitle();
    return;
  }
  showKeyboard(false);
  const auto weak = std::weak_ptr<Myspace>(std::static_pointer_cast<Myspace>(self()));
  runUnderOverlay<MyspaceTokenReply>(
      self(), kLoadingLabelKey, [] { return fetchMyspaceRequestToken(); },
      [weak](MyspaceTokenReply reply) {
        if (auto view = weak.lock()) view->requestTokenGranted(reply);
      });
}

void Myspace::requestTokenGranted(const MyspaceTokenReply& reply) {
  if (!reply.fields) {
    // No usable pair came back: no reply, a non-2xx status, or a missing or empty token or secret.
    popupAlertView(localizedText("ERROR_LOGIN_ERROR_TITLE"), kOAuthProblem, localizedText("OK"));
    // Also forgets any earlier login, stored rows included.
    return stopLoginView();
  }
  // Kept as spelled; the sign-in page address takes the token in that form.
  _authData = *reply.fields;
  openLoginPage();
}

void Myspace::openLoginPage() {
  // A second tap while a dialog is up opens nothing; the reference is dropped only when the dialog
  // disappears.
  if (loginView_) return;  // one sign-in at a time
  loginView_ = std::make_shared<WebAuthDialog>();
  loginView_->setCallbackURL(serviceSetting(kMyspaceCallbackURLSetting));
  const std::string requestToken = decoded(_authData["oauth_token"]);
  // The browser comes back to the loopback callback: with a verifier for this request token, or (the
  // service's older form) with none, when the token is exchanged without one.
  loginView_->setCallbackReader(
      [requestToken](const std::string& callbackURL) -> CallbackReading {
        // An empty verifier makes fetchMyspaceAccessToken leave oauth_verifier out of the
        // exchange.
        if (callbackURL.find("oauth_verifier=") == std::string::npos) return {CallbackReading::Result, {}};
        return readOAuthVerifier(callbackURL, requestToken);
      },
      net::WebAuthSession::ResultIn::Query);
  const auto weak = std::weak_ptr<Myspace>(std::static_pointer_cast<Myspace>(self()));
  loginView_->setCompletion([weak](const SignInOutcome& outcome) {
    if (auto view = weak.lock()) view->callbackRead(outcome);
  });
  // The sign-in page in the desktop locale's language, as the phone's locale gave it.
  loginView_->setURL(myspaceAuthorizePage(_authData["oauth_token"], loginView_->redirectURI(),
                                          myspaceLanguageTag(core::messagesLocale())));
  loginView_->show();
}

void Myspace::callbackRead(const SignInOutcome& outcome) {
  switch (outcome.kind) {
    case SignInOutcome::Result: {
      const auto weak = std::weak_ptr<Myspace>(std::static_pointer_cast<Myspace>(self()));
      runUnderOverlay<MyspaceTokenReply>(
          self(), kLoadingLabelKey,
          [token = decoded(_authData["oauth_token"]), secret = decoded(_authData["oauth_token_secret"]),
           verifier = outcome.result] { return fetchMyspaceAccessToken(token, secret, verifier); },
          [weak](MyspaceTokenReply reply) {
            if (auto view = weak.lock()) view->accessTokenGranted(reply);
          });
      return;
    }
    // A cancelled or failed sign-in forgets any login, stored rows included, and dismisses the
    // dialog.
    case SignInOutcome::Cancelled:
    case SignInOutcome::Failed:
      return stopLoginView();
    case SignInOutcome::Disappeared:
      // Only the reference goes, which lets a new sign-in open; the login state is left alone.
      loginView_.reset();
      return;
  }
}

void Myspace::accessTokenGranted(const MyspaceTokenReply& reply) {
  if (!reply.fields) {
    // An empty text (no reply at all) or one naming oauth_problem gets kOAuthProblem; any other
    // refusal or error page gets the generic login message.
    const bool problem = reply.text.empty() || reply.text.find("oauth_problem=") != std::string::npos;
    popupAlertView(localizedText("ERROR_LOGIN_ERROR_TITLE"),
                   problem ? kOAuthProblem : localizedText("ERROR_LOGIN_ERROR_MSG"), localizedText("OK"));
    return stopLoginView();
  }
  // Both keys exist here: fields is set only when both pairs are present and non-empty.
  _oauthToken = reply.fields->at(kTokenKey);
  _oauthTokenSecret = reply.fields->at(kSecretKey);
  // The login holds for this view even when the table writes fail; alertUnlessLoginStored then
  // tells the user.
  _msHaveAccessToken = true;
  setLoginTitle();
  const AccountStore store(databasePath());
  const bool tokenStored = store.setToDB(kTable, kTokenKey, _oauthToken, false);
  // Both writes always run, because the token's result is saved before the secret write is
  // evaluated.
  alertUnlessLoginStored(store.setToDB(kTable, kSecretKey, _oauthTokenSecret, false) && tokenStored);
  if (loginView_) loginView_->dismiss();
}

void Myspace::stopLoginView() {
  forgetLogin();
  setLoginTitle();
  if (loginView_) loginView_->dismiss();
}

// --- the album ---

std::string Myspace::checkAlbumId(const std::string& caption) const {
  const auto found = ablumInfoIdCaption_.find(caption);
  // "0" is the answer for any caption no fetched album has.
  return found == ablumInfoIdCaption_.end() ? "0" : found->second;
}

void Myspace::serviceButtonTapped(const std::string&) {
  showKeyboard(false);
  // Without a login the album list is not asked for.
  if (!_msHaveAccessToken) {
    popupAlertView(localizedText("WARNING"), localizedText("WARNING_LOGIN_MSG"), localizedText("OK"));
    return;
  }
  // The connection check only tells; the list is asked for all the same, and a failed one shows nothing.
  alertUnlessOnline();
  const auto weak = std::weak_ptr<Myspace>(std::static_pointer_cast<Myspace>(self()));
  runUnderOverlay<std::vector<MyspaceAlbum>>(
      self(), kLoadingLabelKey,
      [token = decoded(_oauthToken), secret = decoded(_oauthTokenSecret)] {
        return fetchMyspaceAlbums(token, secret);
      },
      [weak](std::vector<MyspaceAlbum> albums) {
        if (auto view = weak.lock()) view->albumsFetched(albums);
      });
}

void Myspace::albumsFetched(const std::vector<MyspaceAlbum>& albums) {
  std::vector<PickerRow> rows;
  // Each album's caption becomes a picker row; the map only grows, so with duplicate captions the
  // later id wins.
  for (const MyspaceAlbum& album : albums) {
    rows.push_back({.text = album.caption});
    ablumInfoIdCaption_[album.caption] = album.id;
  }
  openPicker(kAlbumRow, std::move(rows));  // an empty list opens nothing
}

// --- the upload ---

void Myspace::sendUpload() {
  showKeyboard(false);
  // Checks run in order: connection, then login, then title; the first that fails alerts and
  // stops.
  if (!alertUnlessOnline()) return;
  if (!_msHaveAccessToken || _oauthToken.empty() || _oauthTokenSecret.empty()) {
    popupAlertView(localizedText("WARNING"), localizedText("WARNING_LOGIN_MSG"), localizedText("OK"));
    return;
  }
  const FormValues values = currentValues();
  if (values.text("title").empty()) {
    popupAlertView(localizedText("WARNING"), localizedText("FLICKR_INPUT_TITLE"), localizedText("OK"));
    return;
  }
  const std::string album = values.text(kAlbumRow);
  // An empty album choice is looked up as "0", which no fetched caption normally matches, so the
  // id is "0".
  order_ = {decoded(_oauthToken), decoded(_oauthTokenSecret), checkAlbumId(album.empty() ? "0" : album),
            values.text("title")};
  // upload ignores these values and reads order_, filled just above on the calling side.
  startUpload([view = std::static_pointer_cast<Myspace>(self()), values] { return view->upload(values); });
}

int Myspace::upload(const FormValues&) {
  // The JPEG is taken at upload time; everything else comes from order_.
  const net::HttpRequest post =
      myspacePhotoPost(order_.token, order_.tokenSecret, order_.albumId, order_.caption, photoJPEG());
  // Success is kUploadCreated, given only when the reply was 2xx and carried a statusLink.
  return sendMyspacePhoto(post) ? kUploadCreated : kUploadFailed;
}

void Myspace::sleepView(bool enable) {
  for (const auto& button : {rowButton(kAlbumRow), closeButton(), sendButton(), loginButton_})
    if (button) button->setEnabled(enable);
  if (const auto title = textField("title")) title->setEnabled(enable);
}

void Myspace::showKeyboard(bool show) {
  // Showing does nothing: no field takes the focus by itself.
  if (!show) FormShareView::showKeyboard(false);
}

}  // namespace quilt
