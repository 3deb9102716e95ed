#include "share/signin/oauth_login.h"

#include <optional>

#include "share/form/overlay_work.h"

namespace quilt {

std::optional<OAuthCredentials> loadOAuthLogin(const AccountStore& store, const std::string& table) {
  const auto token = store.getFromDB(table, "token", false);
  if (!token) return std::nullopt;
  return OAuthCredentials{*token, store.getFromDB(table, "secret", false).value_or(""),
                          store.getFromDB(table, "verifier", false).value_or("")};
}

bool storeOAuthLogin(const AccountStore& store, const std::string& table,
                     const std::optional<OAuthCredentials>& credentials, bool keepsVerifier) {
  const auto value = [&](std::string OAuthCredentials::*field) {
    return credentials ? std::optional((*credentials).*field) : std::nullopt;
  };
  // Every row is tried, also after one failed.
  bool stored = store.setToDB(table, "token", value(&OAuthCredentials::token), false);
  stored = store.setToDB(table, "secret", value(&OAuthCredentials::secret), false) && stored;
  if (keepsVerifier)
    stored = store.setToDB(table, "verifier", value(&OAuthCredentials::verifier), false) && stored;
  return stored;
}

std::vector<std::string> oauthLoginKeys(bool keepsVerifier) {
  if (keepsVerifier) return {"token", "secret", "verifier"};
  return {"token", "secret"};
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
