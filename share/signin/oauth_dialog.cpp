#include "share/signin/oauth_dialog.h"

#include "share/kit/url_encoding.h"

namespace quilt {

ReplyFields OAuthDialog::parseToken(const std::string& text) {
  return parseAmpersandQuery(text);
}

std::string OAuthDialog::pageAddress() {
  return URL() + "?oauth_token=" + token_ + "&oauth_callback=" + encode_url(redirectURI());
}

void OAuthDialog::handleCallback(const std::string& callbackURL) {
  if (callbackURL.find("oauth_verifier=") == std::string::npos) return;
  const size_t start = callbackURL.find("oauth_token=");
  if (start == std::string::npos) return failCallback("the verifier came without its token");
  const ReplyFields fields = parseToken(callbackURL.substr(start));
  const auto token = fields.find("oauth_token");
  const auto verifier = fields.find("oauth_verifier");
  if (token == fields.end() || verifier == fields.end())
    return failCallback("the token or the verifier is malformed");
  // The browser must come back for the request token this panel opened the page for.
  if (token->second != token_ && decode_url(token->second) != token_)
    return failCallback("the verifier is for another request token");
  if (auto listener = delegate()) listener->OAuthDialogDidGetVerifier(self(), verifier->second);
}

void OAuthDialog::notifyCancel() {
  if (auto listener = delegate()) listener->OAuthDialogDidCancel(self());
}

void OAuthDialog::notifyDisappeared() {
  if (auto listener = delegate()) listener->OAuthDialogDidDisappeared(self());
}

void OAuthDialog::notifyFailure(const AuthDialogError& error) {
  if (auto listener = delegate()) listener->OAuthDialogDidFailWithError(self(), error);
}

}  // namespace quilt
