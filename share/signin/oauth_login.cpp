#include "share/signin/oauth_login.h"

#include <optional>

#include "platform/core/log.h"
#include "share/form/overlay_work.h"
#include "share/signin/spelled_tokens.h"

namespace quilt {

namespace {

// A field of the credentials for its row; nothing (which deletes the row) without credentials.
std::optional<std::string> rowValue(const std::optional<OAuthCredentials>& credentials,
                                    std::string OAuthCredentials::*field) {
  return credentials ? std::optional((*credentials).*field) : std::nullopt;
}

// The token and the secret as issued, marked so. Both rows are tried, also after one failed; the mark is
// written only when both were stored and removed otherwise, so that it never stands over a value the store
// did not take (a login read back without it is taken for an earlier version's and read as spelled).
bool storeIssuedTokens(const AccountStore& store, const std::string& table,
                       const std::optional<OAuthCredentials>& credentials) {
  bool stored = store.setToDB(table, "token", rowValue(credentials, &OAuthCredentials::token), false);
  stored = store.setToDB(table, "secret", rowValue(credentials, &OAuthCredentials::secret), false) && stored;
  const auto mark = credentials && stored ? std::optional<std::string>(kTokenFormIssued) : std::nullopt;
  return store.setToDB(table, kTokenFormKey, mark, false) && stored;
}

// A login an earlier version stored, as its token reply spelled the token and the secret: decoded once
// and stored again as issued. One whose spelling cannot be told from issued values is dropped (logged), so
// the view is signed out and asks for a sign-in instead of signing every call wrongly. A login decoded but
// not stored again still serves, with `stored` false.
LoadedOAuthLogin takeEarlierLogin(const AccountStore& store, const std::string& table,
                                  OAuthCredentials credentials) {
  const auto token = issuedFromSpelling(credentials.token);
  const auto secret = issuedFromSpelling(credentials.secret);
  if (!token || !secret) {
    core::log("%s: a login stored by an earlier version cannot be read; sign in again", table.c_str());
    for (const std::string& key : oauthLoginKeys(true)) store.setToDB(table, key, std::nullopt, false);
    return {};
  }
  credentials.token = *token;
  credentials.secret = *secret;
  const bool stored = storeIssuedTokens(store, table, credentials);
  if (!stored) core::log("%s: a login stored by an earlier version could not be stored again", table.c_str());
  return {std::move(credentials), stored};
}

}  // namespace

LoadedOAuthLogin loadOAuthLogin(const AccountStore& store, const std::string& table) {
  const auto token = store.getFromDB(table, "token", false);
  if (!token) return {};
  OAuthCredentials credentials{*token, store.getFromDB(table, "secret", false).value_or(""),
                               store.getFromDB(table, "verifier", false).value_or("")};
  if (store.getFromDB(table, kTokenFormKey, false) == kTokenFormIssued) return {std::move(credentials), true};
  return takeEarlierLogin(store, table, std::move(credentials));
}

std::optional<OAuthCredentials> loadViewOAuthLogin(ShareView& view, const AccountStore& store,
                                                   const std::string& table) {
  LoadedOAuthLogin login = loadOAuthLogin(store, table);
  view.alertUnlessLoginStored(login.stored);
  return std::move(login.credentials);
}

bool storeOAuthLogin(const AccountStore& store, const std::string& table,
                     const std::optional<OAuthCredentials>& credentials, bool keepsVerifier) {
  bool stored = storeIssuedTokens(store, table, credentials);
  if (keepsVerifier)
    stored =
        store.setToDB(table, "verifier", rowValue(credentials, &OAuthCredentials::verifier), false) && stored;
  return stored;
}

std::vector<std::string> oauthLoginKeys(bool keepsVerifier) {
  if (keepsVerifier) return {"token", "secret", "verifier", kTokenFormKey};
  return {"token", "secret", kTokenFormKey};
}

void OAuthLogin::begin(const std::shared_ptr<ShareView>& view,
                       const std::shared_ptr<OAuthDialogDelegate>& delegate, BeforeDialog beforeDialog) {
  const std::weak_ptr<ShareView> weakView = view;
  const std::weak_ptr<OAuthDialogDelegate> weakDelegate = delegate;
  runUnderOverlay<std::optional<ReplyFields>>(
      view, kLoadingLabelKey, [service = service_] { return requestOAuthToken(service); },
      [this, weakView, weakDelegate, beforeDialog](std::optional<ReplyFields> auths) {
        const auto owner = weakView.lock();
        const auto listener = weakDelegate.lock();
        if (!owner || !listener || !auths) return;
        *auths_ = std::move(*auths);
        if (beforeDialog) beforeDialog();
        dialog_ = std::make_shared<OAuthDialog>();
        dialog_->setDelegate(listener);
        dialog_->setURL(pages_.authorizeURL);
        dialog_->setToken(auths_->at("oauth_token"));
        dialog_->setCallbackURL(pages_.callbackURL);
        dialog_->setScalePageToFit(true);
        dialog_->show();
      });
}

void OAuthLogin::verifierArrived(const std::shared_ptr<ShareView>& view,
                                 const std::shared_ptr<OAuthDialog>& dialog, const std::string& verifier,
                                 SignedIn signedIn) {
  const std::weak_ptr<ShareView> weakView = view;
  const std::weak_ptr<OAuthDialog> weakDialog = dialog;
  runUnderOverlay<std::optional<OAuthCredentials>>(
      view, kLoadingLabelKey,
      [service = service_, auths = *auths_, verifier] {
        return exchangeOAuthVerifier(service, auths, verifier);
      },
      [weakView, weakDialog, signedIn](std::optional<OAuthCredentials> credentials) {
        if (!weakView.lock() || !credentials) return;  // the dialog stays open
        signedIn(*credentials);
        if (const auto open = weakDialog.lock()) open->dismiss();
      });
}

}  // namespace quilt
