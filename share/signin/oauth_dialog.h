// The OAuth 1.0 authorise step: opens the authorise page for a request token and hands the verifier of
// the browser's return to the delegate.
#pragma once

#include <memory>
#include <string>

#include "share/kit/reply_parsing.h"
#include "share/signin/web_auth_dialog.h"

namespace quilt {

class OAuthDialog;

class OAuthDialogDelegate {
 public:
  virtual ~OAuthDialogDelegate() = default;
  virtual void OAuthDialogDidGetVerifier(const std::shared_ptr<OAuthDialog>& dialog,
                                         const std::string& verifier) = 0;
  virtual void OAuthDialogDidDisappeared(const std::shared_ptr<OAuthDialog>&) {}
  virtual void OAuthDialogDidCancel(const std::shared_ptr<OAuthDialog>&) {}
  virtual void OAuthDialogDidFailWithError(const std::shared_ptr<OAuthDialog>&, const AuthDialogError&) {}
};

class OAuthDialog : public WebAuthDialog {
 public:
  // Reads verifiers for token() and tells the delegate.
  OAuthDialog();

  std::shared_ptr<OAuthDialogDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<OAuthDialogDelegate>& delegate) { delegate_ = delegate; }
  const std::string& token() const { return token_; }
  void setToken(std::string token) { token_ = std::move(token); }
  // Kept for the services that ask for it; the user's browser lays out the page itself.
  bool scalePageToFit() const { return scalePageToFit_; }
  void setScalePageToFit(bool scale) { scalePageToFit_ = scale; }

  // Splits at "&" and each piece at "="; pieces of exactly two parts give name -> value.
  static ReplyFields parseToken(const std::string& text);

 protected:
  // URL?oauth_token=TOKEN&oauth_callback=<the loopback callback address, escaped>
  std::string pageAddress() override;

 private:
  void tellDelegate(const SignInOutcome& outcome);

  std::weak_ptr<OAuthDialogDelegate> delegate_;
  std::string token_;
  bool scalePageToFit_ = false;
};

}  // namespace quilt
