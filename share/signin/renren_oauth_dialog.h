// The OAuth 2 implicit grant: opens a complete authorise address and hands the access token of the
// browser's return to the delegate, still percent-encoded as it came.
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
  std::shared_ptr<RenRenOAuthDialogDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<RenRenOAuthDialogDelegate>& delegate) { delegate_ = delegate; }
  // Never read: the authorise address carries everything.
  const std::string& token() const { return token_; }
  void setToken(std::string token) { token_ = std::move(token); }

 protected:
  // The URL as given (its redirect address must be redirectURI()).
  std::string pageAddress() override { return URL(); }
  void handleCallback(const std::string& callbackURL) override;
  void notifyCancel() override;
  void notifyDisappeared() override;
  void notifyFailure(const AuthDialogError& error) override;

 private:
  std::shared_ptr<RenRenOAuthDialog> self() {
    return std::static_pointer_cast<RenRenOAuthDialog>(sharedView());
  }

  std::weak_ptr<RenRenOAuthDialogDelegate> delegate_;
  std::string token_;
};

}  // namespace quilt
