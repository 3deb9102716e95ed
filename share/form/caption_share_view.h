// The status views of the services that post the collage with one caption and sign in on the service's
// web page (the microblog, the social network, the photo blogs): the form with its caption, cut at 140
// characters, a login button titled "LOGIN" or "LOGOUT", and the send that needs a login and no other
// check. A service gives its table (captionLayout() and its own rows), says whether it is signed in,
// handles the login button and sends its upload for a copy of the caption.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/controls/button.h"
#include "share/form/form_share_view.h"

namespace quilt {

class CaptionShareView : public FormShareView {
 public:
  static constexpr const char* kCaptionField = "caption";
  // The caption's length limit, in UTF-16 code units as the service counts them.
  static constexpr size_t kCaptionLimit = 140;

  // The table of a caption view: the background, the account table and the caption with its label at y.
  static FormLayout captionLayout(std::string background, std::string table, double captionY,
                                  double backgroundTopCap = kBackgroundTopCap);

  CaptionShareView(const gfx::Rect& frame, FormLayout layout);

  virtual bool isLogined() const = 0;
  // The login button: signs out when signed in, else signs in.
  virtual void loginClicked() = 0;
  const std::shared_ptr<ui::Button>& loginButton() const { return loginButton_; }
  std::string caption() const;

  void showKeyboard(bool show) override;
  // Without a login the "WARNING_LOGIN_MSG" alert; otherwise the upload runs under the overlay with the
  // caption as it is now.
  void sendUpload() override;
  void textViewDidChange(ui::TextView& view) override;
  // The form's controls and the login button: a sign-out cannot come while a call runs.
  void sleepView(bool enable) override;

 protected:
  void createUI() override;
  // Titles the login button by isLogined().
  void setLoginTitle();
  // On the main thread at the send: the upload the worker runs for the caption, holding copies of what
  // it needs (the login, never the views); it answers the result code.
  virtual std::function<int()> uploadWork(const std::string& caption) = 0;
  int upload(const FormValues& values) override { return uploadWork(values.text(kCaptionField))(); }

 private:
  std::shared_ptr<ui::Button> loginButton_;
};

// The first `limit` UTF-16 code units of UTF-8 text, never splitting a character (one that would need
// more units than are left is dropped with the rest).
std::string firstUTF16Units(const std::string& text, size_t limit);

}  // namespace quilt
