#include "share/signin/renren_oauth_dialog.h"

#include "share/kit/reply_parsing.h"

namespace quilt {

void RenRenOAuthDialog::handleCallback(const std::string& callbackURL) {
  const size_t start = callbackURL.find("access_token=");
  if (start == std::string::npos) return;
  const ReplyFields fields = parseAmpersandQuery(callbackURL.substr(start));
  const auto token = fields.find("access_token");
  if (token == fields.end() || token->second.empty()) return failCallback("the access token is malformed");
  if (auto listener = delegate()) listener->RenRenOAuthDialogDidGetAccessToken(self(), token->second);
}

void RenRenOAuthDialog::notifyCancel() {
  if (auto listener = delegate()) listener->RenRenOAuthDialogDidCancel(self());
}

void RenRenOAuthDialog::notifyDisappeared() {
  if (auto listener = delegate()) listener->RenRenOAuthDialogDidDisappeared(self());
}

void RenRenOAuthDialog::notifyFailure(const AuthDialogError& error) {
  if (auto listener = delegate()) listener->RenRenOAuthDialogDidFailWithError(self(), error);
}

}  // namespace quilt
