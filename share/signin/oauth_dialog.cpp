/*
 * Fits the OAuth 1.0 authorise step onto WebAuthDialog. The constructor installs a verifier reader
 * tied to the current request token and a completion that forwards each outcome to the delegate.
 */
#include "share/signin/oauth_dialog.h"

#include "share/kit/url_encoding.h"

namespace quilt {

OAuthDialog::OAuthDialog() {
  // token_ is read when each callback arrives, so a setToken made after construction still decides
  // which return is accepted.
  setCallbackReader([this](const std::string& callbackURL) { return readOAuthVerifier(callbackURL, token_); },
                    net::WebAuthSession::ResultIn::Query);
  setCompletion([this](const SignInOutcome& outcome) { tellDelegate(outcome); });
}

ReplyFields OAuthDialog::parseToken(const std::string& text) {
  return parseAmpersandQuery(text);
}

std::string OAuthDialog::pageAddress() {
  // Only the callback is escaped; the token goes in exactly as stored.
  return URL() + "?oauth_token=" + token_ + "&oauth_callback=" + encode_url(redirectURI());
}

void OAuthDialog::tellDelegate(const SignInOutcome& outcome) {
  const auto listener = delegate();
  // When no delegate is alive, the outcome is dropped.
  if (!listener) return;
  const auto self = std::static_pointer_cast<OAuthDialog>(sharedView());
  switch (outcome.kind) {
    case SignInOutcome::Result:
      return listener->OAuthDialogDidGetVerifier(self, outcome.result);
    case SignInOutcome::Cancelled:
      return listener->OAuthDialogDidCancel(self);
    case SignInOutcome::Failed:
      return listener->OAuthDialogDidFailWithError(self, outcome.error);
    case SignInOutcome::Disappeared:
      return listener->OAuthDialogDidDisappeared(self);
  }
}

}  // namespace quilt
