// The photo service's login: the stored token checked at creation, the web login (a frob, the page in the
// user's browser, the token asked for when the user says the login is done) and the log-out. The calls run
// on a worker under the busy overlay; the token and the frob change on the main thread only.
#include "foundation/localized_text.h"
#include "platform/core/log.h"
#include "share/kit/account_store.h"
#include "share/kit/web_request.h"
#include "share/services/flickr.h"
#include "share/signin/sign_out.h"

namespace quilt {

namespace {

using TokenResult = FlickrResult<std::optional<std::string>>;

// The address whose cookies the application's requests carry for the service.
std::string uploadEndpointForCookies() {
  return FlickrCalls::uploadEndpoint();
}

}  // namespace

void Flickr::checkAuthentification() {
  const AccountStore store(databasePath());
  store.checkDB(kTable, AccountStore::kNarrowObjectWidth);
  _authToken = store.getFromDB(kTable, kTokenKey, false);
  if (_authToken && _authToken->empty()) _authToken.reset();
  core::log("Flickr Auth Token load From Database: %s", _authToken ? "found" : "none");
  _bHaveAccessToken = false;
  if (!_authToken) return;
  callUnderOverlay<std::optional<std::string>>(
      [flickr = calls(), token = *_authToken] { return flickr.checkToken(token); },
      [](Flickr& view, TokenResult result) { view.tokenChecked(std::move(result)); });
}

void Flickr::tokenChecked(TokenResult result) {
  if (result && *result) {
    _authToken = **result;  // the service's copy
    _bHaveAccessToken = true;
  } else if (result) {
    popupAlertView(localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE"),
                   localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"), localizedText("OK"));
  } else if (result.error().isRefusal()) {
    // The service no longer takes the token: its row goes (the token stays in memory and still signs the
    // list fetches, which then fail). A reply that is not the service's (an error page of a proxy, an
    // outage) says nothing about the token, which stays stored, as after a transport failure.
    deleteCookiesForURL(uploadEndpointForCookies());
    AccountStore(databasePath()).setToDB(kTable, kTokenKey, std::nullopt, false);
  }
  setLoginTitle();
}

void Flickr::logInOrOut() {
  if (loginButton_->titleForState(ui::ControlStateNormal) == localizedText("LOG_OUT"))
    logOut();
  else
    logIn();
}

void Flickr::logIn() {
  showKeyboard(false);
  callUnderOverlay<std::string>(
      [flickr = calls()] { return flickr.getFrob(); },
      [](Flickr& view, FlickrResult<std::string> result) { view.frobGranted(result); });
}

void Flickr::frobGranted(const FlickrResult<std::string>& result) {
  if (result) {
    _strFrob = *result;
  } else {
    _strFrob.reset();
    if (!result.error().isTransport())
      popupAlertView(localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE"),
                     localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"), localizedText("OK"));
  }
  // The page opens even without a frob: the service's page then tells what went wrong.
  loginView_->open(calls().authorizationPageURL(_strFrob.value_or("")));
}

void Flickr::acceptLogin() {
  callUnderOverlay<std::optional<std::string>>(
      [flickr = calls(), frob = _strFrob.value_or("")] { return flickr.getToken(frob); },
      [](Flickr& view, TokenResult result) { view.tokenGranted(std::move(result)); });
}

void Flickr::tokenGranted(TokenResult result) {
  if (!result) {
    // Not granted yet (the page stays, so the user can finish and press again); a transport failure has
    // shown its mark.
    if (!result.error().isTransport())
      popupAlertView(localizedText("ERROR_LOGIN_ERROR_TITLE"), localizedText("ERROR_LOGIN_ACCEPT_MSG"),
                     localizedText("OK"));
    return;
  }
  if (!*result) {
    popupAlertView(localizedText("ERROR_LOGIN_ERROR_TITLE"), localizedText("ERROR_LOGIN_ERROR_MSG"),
                   localizedText("OK"));
    return;
  }
  _authToken = **result;
  _bHaveAccessToken = true;
  setLoginTitle();
  loginView_->slideOut();
  alertUnlessLoginStored(AccountStore(databasePath()).setToDB(kTable, kTokenKey, *_authToken, false));
}

void Flickr::logOut() {
  _bHaveAccessToken = false;
  _authToken.reset();
  setLoginTitle();
  signOut(AccountStore(databasePath()), ServiceLogin{kTable, {kTokenKey}, "", uploadEndpointForCookies()});
  for (const char* row : {"sets", "tags", "groups"})
    if (auto label = valueLabel(row)) label->setText("");
}

}  // namespace quilt
