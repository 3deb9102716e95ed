// The older Tumblr view: the collage posted as a photo with a caption, the account's e-mail address and
// password sent with every post as form fields of one multipart request. The login is kept in the account
// store's uploadsite rows ('tumblr'), written only after a successful post. Nothing on the share screen
// opens this view (the Tumblr button opens the OAuth view); it is kept as the service's password form.
#pragma once

#include <string>
#include <string_view>

#include "share/form/form_share_view.h"

namespace quilt {

class Tumblr : public FormShareView {
 public:
  static constexpr const char* kSite = "tumblr";
  static constexpr const char* kWritePath = "/api/write";
  static constexpr const char* kFileName = "larkstone.jpg";
  static constexpr const char* kInvalidCredentials = "Invalid credentials.";

  explicit Tumblr(const gfx::Rect& frame);
  static FormLayout tumblrLayout();

  // A stored 'tumblr' row was found when the view was made.
  bool hadStoredLogin() const { return haveAccessToken_; }

  void sendUpload() override;
  void showKeyboard(bool show) override;

 protected:
  void createUI() override;
  void getDatabase() override;
  int upload(const FormValues& values) override;

 private:
  bool haveAccessToken_ = false;
};

// The service's reply to a post is the new post's number: one decimal integer, optionally signed, with
// nothing but blanks, tabs and line breaks around it.
bool checkIfResonseIsPhotoId(std::string_view reply);

}  // namespace quilt
