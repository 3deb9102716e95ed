// The login panel of the web-album import: a bar ("CLOSE", "LOG_IN", "SAVE_ACCOUNT"), the user name and
// password fields, a note on new accounts and "Create an account", which opens the account service's
// sign-up page in the user's browser. "SAVE_ACCOUNT" (or Return in the password field) checks the fields
// and the network, signs in on a worker and, after a success, stores the account (the table "picasa":
// "id" plain, "pass" enciphered) and hands the token to the delegate. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/navigation_bar.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/view.h"
#include "share/kit/client_login.h"

namespace quilt {

class GoogleLoginPopup;

class GoogleLoginDelegate {
 public:
  virtual ~GoogleLoginDelegate() = default;
  virtual void successLoginWithToken(GoogleLoginPopup& popup, const std::string& token) = 0;
  virtual void canceledLogin(GoogleLoginPopup& popup) = 0;
};

class GoogleLoginPopup : public ui::View, public ui::TextFieldDelegate {
 public:
  static constexpr const char* kTable = "picasa";
  static constexpr const char* kSignUpPath = "/NewAccount";

  static std::shared_ptr<GoogleLoginPopup> initWithFrameWithDatabase(const gfx::Rect& frame,
                                                                     std::string databasePath);
  GoogleLoginPopup(const gfx::Rect& frame, std::string databasePath);  // use initWithFrameWithDatabase()

  void setDelegate(std::weak_ptr<GoogleLoginDelegate> delegate) { delegate_ = std::move(delegate); }
  // false: both fields give up the keyboard.
  void showKeyboard(bool show);

  // "SAVE_ACCOUNT": the checks, then the login on a worker.
  void clickedApplyButton();
  void clickedCancelButton();
  void clickedCreateAccount();

  bool textFieldShouldReturn(ui::TextField& field) override;

  const std::shared_ptr<ui::TextField>& userNameField() const { return userNameField_; }
  const std::shared_ptr<ui::TextField>& userPasswordField() const { return userPasswordField_; }
  const std::shared_ptr<ui::NavigationBar>& navigationBar() const { return bar_; }
  const std::shared_ptr<ui::Button>& createAccountButton() const { return createAccount_; }
  // A login is under way.
  bool busy() const { return busy_; }

 private:
  std::shared_ptr<GoogleLoginPopup> self();
  void build();
  void loginEnded(const ClientLogin::Outcome& outcome, const std::string& email, const std::string& password,
                  const std::optional<std::string>& token);

  const std::string databasePath_;
  std::weak_ptr<GoogleLoginDelegate> delegate_;
  std::shared_ptr<ui::NavigationBar> bar_;
  std::shared_ptr<ui::TextField> userNameField_, userPasswordField_;
  std::shared_ptr<ui::Button> createAccount_;
  bool busy_ = false;
};

}  // namespace quilt
