/*
 * Runs the sign-in panel from showing to removal. show() or showAtView() builds the panel, adds
 * it, slides it up and, on a later turn of the main loop, opens the page through a session made on
 * first use that listens for the callback address. The session answers through
 * webAuthSessionDidReceiveCallback or webAuthSessionDidTimeOut. Every outcome passes through
 * tell() to the one completion callback. Each closing path ends in dismiss(), which cancels the
 * session and, once the slide-out ends, removes the panel and reports Disappeared.
 */
#include "share/signin/web_auth_dialog.h"

#include <strings.h>

#include "foundation/service_settings.h"
#include "foundation/ui/app_windows.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/image_helpers.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/graphics/font.h"
#include "platform/ui/animations.h"

namespace quilt {

WebAuthDialog::WebAuthDialog() : ui::View(keyWindowBounds()) {
  setBackgroundColor(gfx::Color{0.5, 0.5, 0.5, 1});
}

WebAuthDialog::~WebAuthDialog() {
  // Drops the page load that present() queued under this object as its key.
  core::RunLoop::main().cancelDelayedCalls(this);
}

void WebAuthDialog::setCallbackURL(std::string url) {
  callbackURL_ = std::move(url);
  session_.reset();  // a session listens for one callback address
}

net::WebAuthSession& WebAuthDialog::session() {
  // The session takes the timeout setting and resultIn_ when it is made, so setCallbackReader
  // after this point does not change where the session looks for the result.
  if (!session_)
    session_ = std::make_unique<net::WebAuthSession>(
        callbackURL_, serviceNumberSetting(kWebSignInTimeoutSetting), resultIn_);
  return *session_;
}

std::string WebAuthDialog::redirectURI() {
  return session().redirectURI();
}

void WebAuthDialog::setPanelParts(std::shared_ptr<ui::View> pageArea, std::shared_ptr<ui::Button> cancelBar,
                                  std::shared_ptr<ui::ActivityIndicatorView> spinner) {
  pageArea_ = std::move(pageArea);
  cancelBar_ = std::move(cancelBar);
  spinner_ = std::move(spinner);
}

void WebAuthDialog::buildPanel() {
  const gfx::Rect b = bounds();
  // The page area is the full height less the cancel bar. For example, a 480-high dialog gets a
  // 436-high page area and a bar from y 436 to 480.
  pageArea_ = std::make_shared<ui::View>(gfx::Rect(0, 0, b.size.width, b.size.height - kCancelBarHeight));
  addSubview(pageArea_);

  cancelBar_ =
      buttonWithFrame(gfx::Rect(0, b.size.height - kCancelBarHeight, b.size.width, kCancelBarHeight));
  if (auto art = loadImage("contentClearButton.png")) setButtonImage(*cancelBar_, art);
  cancelBar_->setTitleColor(gfx::Color::fromRGB255(167, 184, 216), ui::ControlStateNormal);
  cancelBar_->setTitleColor(gfx::Color::white(), ui::ControlStateHighlighted);
  cancelBar_->setFont(gfx::Font::boldSystemFont(12));
  cancelBar_->setShowsTouchWhenHighlighted(true);
  // The action holds the dialog weakly, so its own button does not keep it alive.
  std::weak_ptr<WebAuthDialog> weak = std::static_pointer_cast<WebAuthDialog>(sharedView());
  setButtonAction(*cancelBar_, this, [weak](ui::Control&, const ui::Event*) {
    if (auto dialog = weak.lock()) dialog->cancel();
  });
  addSubview(cancelBar_);

  spinner_ = makeActivityIndicator(pageArea_->bounds(), ui::ActivityIndicatorViewStyle::Gray, 1);
  pageArea_->addSubview(spinner_);
}

void WebAuthDialog::show() {
  present([this] { addToTopView(sharedView()); });
}

void WebAuthDialog::showAtView(const std::shared_ptr<ui::View>& view) {
  present([this, view] { view->addSubview(sharedView()); });
}

void WebAuthDialog::present(const std::function<void()>& addToHierarchy) {
  buildPanel();
  addToHierarchy();
  if (spinner_) spinner_->startAnimating();
  animateIn();
  std::weak_ptr<WebAuthDialog> weak = std::static_pointer_cast<WebAuthDialog>(sharedView());
  // A delay of 0 runs loadPage on a later turn of the main loop, after the panel is in the
  // hierarchy and its slide has begun. The weak pointer skips the call if the dialog is gone, and
  // the key `this` lets the destructor cancel it.
  core::RunLoop::main().performAfterDelay(
      0,
      [weak] {
        if (auto dialog = weak.lock()) dialog->loadPage();
      },
      this);
}

void WebAuthDialog::animateIn() {
  // The panel starts one full height below its place and animates back to identity, so it rises
  // from below.
  setTransform(gfx::AffineTransform::translation(0, bounds().size.height));
  ui::beginAnimations();
  ui::setAnimationDuration(kSlideDuration);
  setTransform(gfx::AffineTransform::identity());
  ui::commitAnimations();
}

void WebAuthDialog::animateOut(std::function<void()> gone) {
  ui::beginAnimations();
  ui::setAnimationDuration(kSlideDuration);
  // `gone` runs when the slide-down stops, which is where dismiss() removes the panel.
  ui::setAnimationDidStop(
      [gone = std::move(gone)](const std::string&, bool, const ui::AnimationContext&) { gone(); });
  setTransform(gfx::AffineTransform::translation(0, bounds().size.height));
  ui::commitAnimations();
}

void WebAuthDialog::loadPage() {
  // The page address holds the request token: it is never logged.
  const std::string address = pageAddress();
  std::weak_ptr<net::WebAuthSession::Delegate> listener =
      std::static_pointer_cast<WebAuthDialog>(sharedView());
  if (!session().open(address, listener)) {
    dismissWithErrorAnimated(
        {AuthDialogError::NoBrowser, "The sign-in page could not be opened in a browser."}, true);
  }
}

void WebAuthDialog::webAuthSessionDidReceiveCallback(const std::string& callbackURL) {
  if (spinner_) spinner_->stopAnimating();
  if (callbackURL.size() < callbackURL_.size() ||
      strncasecmp(callbackURL.c_str(), callbackURL_.c_str(), callbackURL_.size()) != 0)
    return;
  // A refusal keeps the panel open; the user leaves with the cancel bar.
  if (callbackURL.find("oauth_problem=") != std::string::npos || !reader_) return;
  const CallbackReading reading = reader_(callbackURL);
  // NoResult keeps waiting. Result and Refused are only reported, so the panel stays up until its
  // owner calls dismiss(). Malformed reports a failure and closes.
  switch (reading.kind) {
    case CallbackReading::NoResult:
      return;
    case CallbackReading::Result:
      return tell({SignInOutcome::Result, reading.value, {}});
    case CallbackReading::Refused:
      return tell({SignInOutcome::Cancelled, {}, {}});
    case CallbackReading::Malformed:
      return failCallback(reading.value);
  }
}

void WebAuthDialog::tell(const SignInOutcome& outcome) {
  if (completion_) completion_(outcome);
}

void WebAuthDialog::webAuthSessionDidTimeOut() {
  dismissWithErrorAnimated({AuthDialogError::TimedOut, "The sign-in in the browser took too long."}, true);
}

void WebAuthDialog::failCallback(const std::string& reason) {
  core::log("sign-in: unusable callback: %s", reason.c_str());
  dismissWithErrorAnimated({AuthDialogError::MalformedCallback, reason}, true);
}

void WebAuthDialog::cancel() {
  tell({SignInOutcome::Cancelled, {}, {}});
  dismiss();
}

void WebAuthDialog::dismissWithErrorAnimated(const AuthDialogError& error, bool) {
  tell({SignInOutcome::Failed, {}, error});
  dismiss();
}

void WebAuthDialog::dismiss() {
  // The slide-out and the Disappeared report happen once, however many paths call dismiss().
  if (dismissing_) return;
  dismissing_ = true;
  if (session_) session_->cancel();
  // The animation callback holds a shared owner, so the dialog outlives its slide-out even if
  // every other owner lets it go.
  const auto keepAlive = std::static_pointer_cast<WebAuthDialog>(sharedView());
  animateOut([keepAlive] { keepAlive->postDismissCleanup(); });
}

void WebAuthDialog::postDismissCleanup() {
  const auto keepAlive = sharedView();  // the superview held the last reference
  removeFromSuperview();
  // Disappeared is always the last outcome, told after the panel has left the hierarchy.
  tell({SignInOutcome::Disappeared, {}, {}});
}

}  // namespace quilt
