// The sign-in panel of the services that log in on their own web page. It slides up over everything,
// opens the service's authorisation page in the user's browser (an embedded browser is not what native
// applications use for sign-in), and waits on a loopback port for the browser to come back to the
// callback address, which it reads as the page's redirect would have been read. It only reports: its
// owner closes it with dismiss() once it has what it needs; the cancel bar and the time-out (the setting
// "ShareWebSignInTimeout") close it on their own. Main thread only.
//
// OAuthDialog (OAuth 1.0 verifiers) and RenRenOAuthDialog (OAuth 2 implicit-grant tokens) are its two
// kinds.
#pragma once

#include <memory>
#include <string>

#include "platform/net/web_auth_session.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/view.h"

namespace quilt {

struct AuthDialogError {
  enum Kind { TimedOut, NoBrowser, MalformedCallback };
  Kind kind;
  std::string description;
};

class WebAuthDialog : public ui::View, public net::WebAuthSession::Delegate {
 public:
  static constexpr double kCancelBarHeight = 44;
  static constexpr double kSlideDuration = 0.3;

  // Over the key window's bounds, grey.
  WebAuthDialog();
  ~WebAuthDialog() override;

  const std::string& URL() const { return url_; }
  void setURL(std::string url) { url_ = std::move(url); }
  const std::string& callbackURL() const { return callbackURL_; }
  void setCallbackURL(std::string url);

  // The callback address to give the service: the loopback address the browser comes back to, with the
  // callback address's path. Empty when no port can be bound.
  std::string redirectURI();

  // Builds the panel, puts it over everything shown (or into the view), slides it up and opens the page.
  void show();
  void showAtView(const std::shared_ptr<ui::View>& view);
  // The cancel bar: reports the cancel, then slides out.
  void cancel();
  // Slides out; when gone, the owner hears that it disappeared.
  void dismiss();
  // Reports the failure, then slides out (the flag is not consulted).
  void dismissWithErrorAnimated(const AuthDialogError& error, bool animated);

  const std::shared_ptr<ui::View>& pageArea() const { return pageArea_; }
  const std::shared_ptr<ui::Button>& cancelBar() const { return cancelBar_; }
  const std::shared_ptr<ui::ActivityIndicatorView>& spinner() const { return spinner_; }

  // net::WebAuthSession::Delegate
  void webAuthSessionDidReceiveCallback(const std::string& callbackURL) override;
  void webAuthSessionDidTimeOut() override;

 protected:
  // The address the browser opens.
  virtual std::string pageAddress() = 0;
  // The callback as the browser brought it, already known to begin with the callback address and to
  // hold no "oauth_problem=".
  virtual void handleCallback(const std::string& callbackURL) = 0;
  virtual void notifyCancel() = 0;
  virtual void notifyDisappeared() = 0;
  virtual void notifyFailure(const AuthDialogError& error) = 0;

  // Fails with a malformed callback: logged without its content, reported, and the panel closes.
  void failCallback(const std::string& reason);

 private:
  void viewWillAppear();
  void present(const std::function<void()>& addToHierarchy);
  void loadPage();
  void postDismissCleanup();
  net::WebAuthSession& session();

  std::string url_, callbackURL_;
  std::unique_ptr<net::WebAuthSession> session_;
  std::shared_ptr<ui::View> pageArea_;
  std::shared_ptr<ui::Button> cancelBar_;
  std::shared_ptr<ui::ActivityIndicatorView> spinner_;
  bool dismissing_ = false;
};

}  // namespace quilt
