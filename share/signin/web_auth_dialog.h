// The sign-in panel of the services that log in on their own web page. It slides up over everything,
// opens the service's authorisation page in the user's browser (an embedded browser is not what native
// applications use for sign-in), and waits on a loopback port for the browser to come back to the
// callback address, which it reads as the page's redirect would have been read. It only reports: its
// owner closes it with dismiss() once it has what it needs; the cancel bar and the time-out (the setting
// "ShareWebSignInTimeout") close it on their own. Main thread only.
//
// What the browser brings back is read by the dialog's callback reader (callback_readers.h, one per kind
// of sign-in), and everything the dialog has to tell goes to its one completion callback. OAuthDialog
// (OAuth 1.0 verifiers) and RenRenOAuthDialog (OAuth 2 implicit-grant tokens) adapt both to the delegate
// methods their services know.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/net/web_auth_session.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/view.h"
#include "share/signin/callback_readers.h"

namespace quilt {

struct AuthDialogError {
  enum Kind { TimedOut, NoBrowser, MalformedCallback };
  Kind kind;
  std::string description;
};

// What the dialog tells its owner, in the order it happens: a result (or a cancel, or a failure), then,
// once it has slid out, that it disappeared.
struct SignInOutcome {
  enum Kind { Result, Cancelled, Failed, Disappeared };
  Kind kind;
  std::string result;     // Result: the verifier or the token
  AuthDialogError error;  // Failed
};

class WebAuthDialog : public ui::View, public net::WebAuthSession::Delegate {
 public:
  static constexpr double kCancelBarHeight = 44;
  static constexpr double kSlideDuration = 0.3;
  using Completion = std::function<void(const SignInOutcome&)>;

  // Over the key window's bounds, grey.
  WebAuthDialog();
  ~WebAuthDialog() override;

  // How the browser's return is read and where the service puts it (the query or the fragment), and who
  // hears the outcome: set before redirectURI() and show().
  void setCallbackReader(CallbackReader reader, net::WebAuthSession::ResultIn resultIn) {
    reader_ = std::move(reader);
    resultIn_ = resultIn;
  }
  void setCompletion(Completion completion) { completion_ = std::move(completion); }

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
  // The address the browser opens: URL() unless a kind builds it.
  virtual std::string pageAddress() { return URL(); }

  // The panel's chrome, built as it is shown: by default a grey sheet over the key window with the page
  // area above a cancel bar. A kind that draws its own calls setPanelParts with its page area, its cancel
  // control (whose action it connects to cancel()) and the spinner over the page area.
  virtual void buildPanel();
  void setPanelParts(std::shared_ptr<ui::View> pageArea, std::shared_ptr<ui::Button> cancelBar,
                     std::shared_ptr<ui::ActivityIndicatorView> spinner);
  // How the panel comes on screen (by default it slides up) and leaves it (slides down); `gone` runs once
  // it has left.
  virtual void animateIn();
  virtual void animateOut(std::function<void()> gone);

 private:
  void tell(const SignInOutcome& outcome);
  // Fails with a malformed callback: logged without its content, reported, and the panel closes.
  void failCallback(const std::string& reason);
  void present(const std::function<void()>& addToHierarchy);
  void loadPage();
  void postDismissCleanup();
  net::WebAuthSession& session();

  std::string url_, callbackURL_;
  CallbackReader reader_;
  net::WebAuthSession::ResultIn resultIn_ = net::WebAuthSession::ResultIn::Query;
  Completion completion_;
  std::unique_ptr<net::WebAuthSession> session_;
  std::shared_ptr<ui::View> pageArea_;
  std::shared_ptr<ui::Button> cancelBar_;
  std::shared_ptr<ui::ActivityIndicatorView> spinner_;
  bool dismissing_ = false;
};

}  // namespace quilt
