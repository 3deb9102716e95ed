/*
 * Builds the login panel and carries a login through. build() lays out the bar, the fields, the
 * note and the sign-up button, and wires each control to the popup through a weak pointer, so a
 * control that outlives the panel does nothing. clickedApplyButton checks the fields and the
 * network, sets busy_ and runs the sign-in on a detached worker, which posts the outcome back to
 * the main thread. loginEnded then clears busy_ and either shows a refusal or stores the account
 * and passes the token to the delegate. The delegate is held weakly and is told of a success or a
 * close.
 */
#include "share/photohosts/google_login_popup.h"

#include "foundation/localized_text.h"
#include "foundation/network_checks.h"
#include "foundation/service_endpoints.h"
#include "foundation/service_settings.h"
#include "foundation/ui/alerts.h"
#include "foundation/ui/control_factories.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"
#include "platform/graphics/font.h"
#include "platform/net/web_auth_session.h"
#include "platform/ui/controls/bar_button_item.h"
#include "platform/ui/controls/label.h"
#include "share/kit/account_store.h"
#include "share/pickers/list_parts.h"

namespace quilt {

namespace {

// The panel's grey and the link's light orange: the link reads at 4.5:1 on the panel.
const gfx::Color kPanelGrey = gfx::Color::fromRGB255(0x5C, 0x5C, 0x5C);
const gfx::Color kLinkColor = gfx::Color::fromRGB255(0xFF, 0xCB, 0xAD);

// An alert with one OK button; both texts are looked up by key.
void warn(const char* titleKey, const char* messageKey) {
  showAlert(0, localizedText(titleKey), localizedText(messageKey), nullptr, localizedText("OK"));
}

// Both fields share this look; the callers add the keyboard type or the secure entry.
std::shared_ptr<ui::TextField> makeField(const gfx::Rect& frame, const char* placeholderKey) {
  auto field = std::make_shared<ui::TextField>(frame);
  field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  field->setFont(gfx::Font::boldSystemFont(13));
  field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  field->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
  field->setPlaceholder(localizedText(placeholderKey));
  return field;
}

}  // namespace

std::shared_ptr<GoogleLoginPopup> GoogleLoginPopup::initWithFrameWithDatabase(const gfx::Rect& frame,
                                                                              std::string databasePath) {
  // build() runs once the popup is owned by the shared pointer, since it calls self().
  auto popup = std::make_shared<GoogleLoginPopup>(frame, std::move(databasePath));
  popup->build();
  return popup;
}

GoogleLoginPopup::GoogleLoginPopup(const gfx::Rect& frame, std::string databasePath)
    : ui::View(frame), databasePath_(std::move(databasePath)) {}

std::shared_ptr<GoogleLoginPopup> GoogleLoginPopup::self() {
  return std::static_pointer_cast<GoogleLoginPopup>(sharedView());
}

void GoogleLoginPopup::build() {
  setBackgroundColor(kPanelGrey);
  std::weak_ptr<GoogleLoginPopup> weak = self();
  // Turns a member function into a bar button action that holds the popup weakly and does nothing
  // once the popup is gone.
  const auto action = [weak](void (GoogleLoginPopup::*method)()) {
    return [weak, method](ui::BarButtonItem&) {
      if (auto popup = weak.lock()) ((*popup).*method)();
    };
  };
  bar_ =
      makeListBar(localizedText("LOG_IN"),
                  ui::BarButtonItem::withTitle(localizedText("CLOSE"), ui::BarButtonItemStyle::Plain,
                                               action(&GoogleLoginPopup::clickedCancelButton)),
                  ui::BarButtonItem::withTitle(localizedText("SAVE_ACCOUNT"), ui::BarButtonItemStyle::Plain,
                                               action(&GoogleLoginPopup::clickedApplyButton)));
  addSubview(bar_);

  auto heading = makeLabel({25, 60, 270, 30}, "Google Account", gfx::Font::boldSystemFont(16),
                           gfx::TextAlignment::Left, gfx::Color::white(), gfx::Color::clear());
  heading->setShadowColor(gfx::Color{1.0 / 3, 1.0 / 3, 1.0 / 3, 1});
  heading->setShadowOffset({0, 1});
  addSubview(heading);

  userNameField_ = makeField({25, 98, 270, 30}, "ENTER_USERNAME");
  userNameField_->setKeyboardType(ui::KeyboardType::EmailAddress);
  userPasswordField_ = makeField({25, 140, 270, 30}, "ENTER_PASSWORD");
  userPasswordField_->setSecureTextEntry(true);
  // The popup is the delegate of both fields, so Return in either of them reaches
  // textFieldShouldReturn.
  for (const auto& field : {userNameField_, userPasswordField_}) {
    field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self()));
    addSubview(field);
  }

  auto note =
      makeLabel({35, 180, 250, 50}, localizedText("GOOGLE_NEW_ACCOUNT_TEXT"), gfx::Font::systemFont(12),
                gfx::TextAlignment::Left, gfx::Color::white(), gfx::Color::clear());
  // Two word-wrapped lines, so the note fits its 50-point height.
  note->setNumberOfLines(2);
  note->setLineBreakMode(gfx::LineBreakMode::WordWrap);
  addSubview(note);

  createAccount_ = ui::Button::create(ui::ButtonType::Custom, {25, 225, 150, 20});
  createAccount_->setTitle("Create an account");
  createAccount_->setTitleColor(kLinkColor);
  createAccount_->setFont(gfx::Font::systemFont(12));
  createAccount_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  // This action also holds the popup weakly.
  setButtonAction(*createAccount_, this, [weak](ui::Control&, const ui::Event*) {
    if (auto popup = weak.lock()) popup->clickedCreateAccount();
  });
  addSubview(createAccount_);
  // The name field takes the keyboard as soon as the panel is built.
  userNameField_->becomeFirstResponder();
}

void GoogleLoginPopup::showKeyboard(bool show) {
  if (show) {
    userNameField_->becomeFirstResponder();
    return;
  }
  userNameField_->resignFirstResponder();
  userPasswordField_->resignFirstResponder();
}

bool GoogleLoginPopup::textFieldShouldReturn(ui::TextField& field) {
  // Return in the name field moves to the password field; in the password field it acts as
  // SAVE_ACCOUNT.
  if (&field == userNameField_.get())
    userPasswordField_->becomeFirstResponder();
  else
    clickedApplyButton();
  return true;
}

void GoogleLoginPopup::clickedApplyButton() {
  // A second tap during a login is ignored until loginEnded clears busy_.
  if (busy_) return;
  const std::string email = userNameField_->text(), password = userPasswordField_->text();
  // Empty fields are refused before the network is checked, and each warning names the field that
  // is missing.
  if (email.empty()) return warn("WARNING", "ENTER_USERNAME");
  if (password.empty()) return warn("WARNING", "ENTER_PASSWORD");
  // Only Wi-Fi or mobile reachability of the configured host lets the login start; any other
  // status warns and leaves busy_ unset.
  const int status = reachabilityStatusForHost(serviceSetting(kReachabilityHostSetting));
  if (status != kReachableViaWiFi && status != kReachableViaWWAN)
    return warn("ERROR_INTERNET_CONNECTION_CHECK_TITLE", "ERROR_INTERNET_CONNECTION_CHECK_MSG");
  busy_ = true;
  std::weak_ptr<GoogleLoginPopup> weak = self();
  // The password stays in this worker's copy and the form body; it is never logged.
  core::detachThread("web album login", [weak, email, password] {
    ClientLogin login(kWebAlbumLoginService);
    const ClientLogin::Outcome outcome = login.login(email, password);
    // The token is read on the worker and posted with the outcome; if the panel has gone, the weak
    // pointer drops the result and nothing is stored.
    core::RunLoop::main().post([weak, outcome, email, password, token = login.token()] {
      if (auto popup = weak.lock()) popup->loginEnded(outcome, email, password, token);
    });
  });
}

void GoogleLoginPopup::loginEnded(const ClientLogin::Outcome& outcome, const std::string& email,
                                  const std::string& password, const std::optional<std::string>& token) {
  busy_ = false;
  // A refusal shows its own message key and keeps the panel open; nothing is stored.
  if (outcome.refusal) {
    showAlert(0, localizedText("ERROR"), localizedText(outcome.refusal->messageKey), nullptr,
              localizedText("OK"));
    return;
  }
  if (!outcome.signedIn || !token) return;  // no reply: the panel stays
  // A failure to store only warns; the delegate still gets the token.
  if (!storeClientLoginAccount(databasePath_, kTable, email, password))
    warn("WARNING", kLoginNotSavedMessageKey);
  if (auto delegate = delegate_.lock()) delegate->successLoginWithToken(*this, *token);
}

void GoogleLoginPopup::clickedCancelButton() {
  // Closing only tells the delegate; a login under way is not stopped, and its result still
  // arrives while the panel lives.
  if (auto delegate = delegate_.lock()) delegate->canceledLogin(*this);
}

void GoogleLoginPopup::clickedCreateAccount() {
  // The address is built from the configured account host and kSignUpPath.
  net::browserOpener()->openURL(serviceEndpoint(kGoogleAccountHostSetting, kSignUpPath));
}

}  // namespace quilt
