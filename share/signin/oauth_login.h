// The OAuth 1.0 sign-in of a service view, the same for every toolbox service that has one: the request
// token fetched on a worker under the view's busy overlay, the authorise page for it in the OAuth dialog
// (whose delegate is the view), and, when the verifier comes back, the access token fetched the same way.
// The dialog closes only once the access token came; a refused exchange leaves it open for the user to
// cancel. Main thread only; the calls themselves run on the overlay's worker.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "share/form/share_view.h"
#include "share/kit/account_store.h"
#include "share/kit/oauth_token_steps.h"
#include "share/signin/oauth_dialog.h"

namespace quilt {

struct OAuthLoginPages {
  std::string authorizeURL;  // the authorise page the dialog opens for the request token
  std::string callbackURL;   // the service's callback address (its path is kept on the loopback)
};

// The login rows of a service's table: "token", "secret" and, where the service keeps it, "verifier"
// (the store enciphers them), with the mark that the token and the secret are kept as issued
// (spelled_tokens.h), written only over a token and a secret that were both stored. Nothing when no token
// is stored; storing nothing deletes the rows. Storing answers false when a row could not be written. A
// login stored by an earlier version, without the mark, is read as its token reply spelled it: decoded
// once and stored again marked, or, where its spelling cannot be told from issued values, deleted, so that
// the view starts signed out.
struct LoadedOAuthLogin {
  std::optional<OAuthCredentials> credentials;
  // False when an earlier version's login was read but could not be stored again as issued: it serves
  // for this run, and the view says that the sign-in was not saved.
  bool stored = true;
};
LoadedOAuthLogin loadOAuthLogin(const AccountStore& store, const std::string& table);
// The login a view opens with: loadOAuthLogin's, with the view's alert that the sign-in was not saved when
// an earlier version's login could not be stored again.
std::optional<OAuthCredentials> loadViewOAuthLogin(ShareView& view, const AccountStore& store,
                                                   const std::string& table);
bool storeOAuthLogin(const AccountStore& store, const std::string& table,
                     const std::optional<OAuthCredentials>& credentials, bool keepsVerifier);
// The row keys, for signing out (the mark among them).
std::vector<std::string> oauthLoginKeys(bool keepsVerifier);

class OAuthLogin {
 public:
  // Before the dialog opens (the view puts its keyboard away and clears its old login there).
  using BeforeDialog = std::function<void()>;
  // With the access token (on the main loop); the dialog has been told to close.
  using SignedIn = std::function<void(const OAuthCredentials&)>;

  OAuthLogin(OAuthService service, OAuthLoginPages pages)
      : service_(std::move(service)), pages_(std::move(pages)) {}

  // The login button of a view that is its own dialog delegate and has isLogined(), clearLogin() and
  // signedIn(credentials): signs out when signed in; otherwise, online, the request token, then (the
  // keyboard put away and the old login cleared) the dialog.
  template <class View>
  void loginClicked(const std::shared_ptr<View>& view);
  // The view's OAuthDialogDidGetVerifier: the access token, then view->signedIn(credentials).
  template <class View>
  void verifierArrived(const std::shared_ptr<View>& view, const std::shared_ptr<OAuthDialog>& dialog,
                       const std::string& verifier);

  // The request token, then the dialog over everything with `delegate` as its delegate. A failed request
  // token ends the sign-in without a word.
  void begin(const std::shared_ptr<ShareView>& view, const std::shared_ptr<OAuthDialogDelegate>& delegate,
             BeforeDialog beforeDialog);
  // The delegate's OAuthDialogDidGetVerifier: the access token for the verifier; on success `signedIn`
  // runs and the dialog closes.
  void verifierArrived(const std::shared_ptr<ShareView>& view, const std::shared_ptr<OAuthDialog>& dialog,
                       const std::string& verifier, SignedIn signedIn);

  // The parsed reply of the last request token step.
  const ReplyFields& auths() const { return *auths_; }
  const std::shared_ptr<OAuthDialog>& dialog() const { return dialog_; }

 private:
  OAuthService service_;
  OAuthLoginPages pages_;
  std::shared_ptr<ReplyFields> auths_ = std::make_shared<ReplyFields>();
  std::shared_ptr<OAuthDialog> dialog_;
};

template <class View>
void OAuthLogin::loginClicked(const std::shared_ptr<View>& view) {
  if (view->isLogined()) return view->clearLogin();
  if (!view->checkAndAlertConnectionState()) return;
  const std::weak_ptr<View> weak = view;
  begin(view, view, [weak] {
    if (const auto owner = weak.lock()) {
      owner->showKeyboard(false);
      owner->clearLogin();
    }
  });
}

template <class View>
void OAuthLogin::verifierArrived(const std::shared_ptr<View>& view,
                                 const std::shared_ptr<OAuthDialog>& dialog, const std::string& verifier) {
  const std::weak_ptr<View> weak = view;
  verifierArrived(view, dialog, verifier, [weak](const OAuthCredentials& credentials) {
    if (const auto owner = weak.lock()) owner->signedIn(credentials);
  });
}

}  // namespace quilt
