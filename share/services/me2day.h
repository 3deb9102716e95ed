// Posting the collage with a short text (at most 150 characters) to Me2Day. The login has three steps
// over the service's XML interface: the application key fetches a sign-in page and a one-time token; the
// user signs in on that page (in the browser, from the login panel) and taps "ACCEPT_LOGIN"; the one-time
// token is then traded for a full authentication token and the user id. The login lives in the view until
// a post succeeds, and only then goes to the account table "me2day"; a stored one is checked with the
// service when the view is made. The post is one multipart request with the text and the JPEG.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/ui/controls/label.h"
#include "share/form/form_share_view.h"
#include "share/signin/web_login_panel.h"

namespace quilt {

class Me2Day : public FormShareView {
 public:
  static constexpr const char* kTable = "me2day";
  static constexpr const char* kTokenKey = "full_auth_token";
  static constexpr const char* kUserKey = "uid";
  static constexpr int kCaptionLimit = 150;
  static constexpr const char* kFileName = "Quiltorama.jpg";

  explicit Me2Day(const gfx::Rect& frame);
  static FormLayout me2DayLayout();

  // The login as the view holds it.
  const std::string& authToken() const { return authToken_; }
  const std::string& userId() const { return userId_; }
  const std::string& oneTimeToken() const { return token_; }
  // A stored login passed the check when the view was made.
  bool hadValidStoredLogin() const { return haveAccessToken_; }

  const std::shared_ptr<ui::Button>& loginButton() const { return loginButton_; }
  const std::shared_ptr<WebLoginPanel>& loginPanel() const { return loginPanel_; }
  const std::shared_ptr<ui::Label>& textLimitLabel() const { return textLimitLabel_; }

  // The login button: "LOG_IN" opens the panel and fetches the page, "LOG_OUT" forgets the login.
  void logInOrOut();
  // The counter: 150 less the caption's characters, blue from 0 up and red below; send only while >= 0.
  void setLimitText();

  void sendUpload() override;
  void showKeyboard(bool show) override;
  void sleepView(bool enable) override;
  void textViewDidChange(ui::TextView& view) override;
  void textViewDidBeginEditing(ui::TextView& view) override;
  void deleteCaption() override;

 protected:
  void createUI() override;
  void getDatabase() override;
  int upload(const FormValues& values) override;

 private:
  void requestAccessInformation();
  void cancelLogIn();
  void clearLoginData();
  void setLoginTitle();
  std::string apiURL(const std::string& path) const;

  std::shared_ptr<ui::Button> loginButton_;
  std::shared_ptr<WebLoginPanel> loginPanel_;
  std::shared_ptr<ui::Label> textLimitLabel_;
  std::string authToken_, token_, userId_;
  bool haveAccessToken_ = false;
};

// The text of the first element of that name anywhere in a reply; nothing when none matches or the reply
// is no whole XML document (empty, cut short, a page that is no XML).
std::optional<std::string> me2DayReplyValue(std::span<const uint8_t> reply, const std::string& element);

}  // namespace quilt
