/*
 * Adapts the web sign-in dialog to the implicit grant. The access token is read from the fragment
 * of the browser's return, and each outcome from the one completion callback becomes the matching
 * delegate call, or none once the delegate is gone.
 */
#include "share/signin/renren_oauth_dialog.h"

namespace quilt {

RenRenOAuthDialog::RenRenOAuthDialog() {
  setCallbackReader(readImplicitGrantToken, net::WebAuthSession::ResultIn::Fragment);
  setCompletion([this](const SignInOutcome& outcome) { tellDelegate(outcome); });
}

void RenRenOAuthDialog::tellDelegate(const SignInOutcome& outcome) {
  const auto listener = delegate();
  if (!listener) return;
  // The downcast holds because sharedView() is this dialog.
  const auto self = std::static_pointer_cast<RenRenOAuthDialog>(sharedView());
  switch (outcome.kind) {
    case SignInOutcome::Result:
      return listener->RenRenOAuthDialogDidGetAccessToken(self, outcome.result);
    case SignInOutcome::Cancelled:
      return listener->RenRenOAuthDialogDidCancel(self);
    case SignInOutcome::Failed:
      return listener->RenRenOAuthDialogDidFailWithError(self, outcome.error);
    case SignInOutcome::Disappeared:
      return listener->RenRenOAuthDialogDidDisappeared(self);
  }
}

}  // namespace quilt
