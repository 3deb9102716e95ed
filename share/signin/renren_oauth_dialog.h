// The OAuth 2 implicit grant: opens a complete authorise address (URL(), whose redirect address must be
// redirectURI()) and hands the access token of the browser's return to the delegate, still
// percent-encoded as it came.
#pragma once

#include <memory>
#include <string>

#include "share/signin/web_auth_dialog.h"

namespace quilt {

class RenRenOAuthDialog;

class RenRenOAuthDialogDelegate {
 public:
  virtual ~RenRenOAuthDialogDelegate() = default;
  virtual void RenRenOAuthDialogDidGetAccessToken(const std::shared_ptr<RenRenOAuthDialog>& dialog,
                                                  const std::string& token) = 0;
  virtual void RenRenOAuthDialogDidDisappeared(const std::shared_ptr<RenRenOAuthDialog>&) {}
  virtual void RenRenOAuthDialogDidCancel(const std::shared_ptr<RenRenOAuthDialog>&) {}
  virtual void RenRenOAuthDialogDidFailWithError(const std::shared_ptr<RenRenOAuthDialog>&,
                                                 const AuthDialogError&) {}
};

class RenRenOAuthDialog : public WebAuthDialog {
 public:
  // Reads implicit-grant tokens and tells the delegate.
  RenRenOAuthDialog();

  std::shared_ptr<RenRenOAuthDialogDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<RenRenOAuthDialogDelegate>& delegate) { delegate_ = delegate; }
  // Never read: the authorise address carries everything.
  const std::string& token() const { return token_; }
  void setToken(std::string token) { token_ = std::move(token); }

 private:
  void tellDelegate(const SignInOutcome& outcome);

  std::weak_ptr<RenRenOAuthDialogDelegate> delegate_;
  std::string token_;
};

}  // namespace quilt
