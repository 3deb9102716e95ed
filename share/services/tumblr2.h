// Posting the collage as a photo post to one of the user's blogs on the photo blog service. The login is
// OAuth 1.0 in the user's browser on the service's web host, kept in the table "tumblr2" with the chosen
// blog; the blogs come from the signed user information call (JSON) and are picked from a list; the post
// is a signed multipart request whose caption and type are signed with the OAuth entries.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "share/form/caption_share_view.h"
#include "share/kit/oauth_token_steps.h"
#include "share/signin/oauth_login.h"

namespace quilt {

class Tumblr2 : public CaptionShareView, public OAuthDialogDelegate {
 public:
  static constexpr const char* kTable = "tumblr2";
  static constexpr const char* kBlogField = "blog";
  static constexpr double kRequestTimeout = 15;
  static constexpr double kPickerSlideSeconds = 0.5;

  explicit Tumblr2(const gfx::Rect& frame);

  bool isLogined() const override { return credentials_.has_value(); }
  void loginClicked() override;
  void clearLogin();
  void setToken(const std::optional<OAuthCredentials>& credentials);
  const std::optional<OAuthCredentials>& credentials() const { return credentials_; }
  // Stores the blog's host name and shows it.
  void setBlog(const std::string& blog);
  std::string blog() const;
  // The arrow button: the blog list, then the picker (or the "Get Blog Lists Failed." alert).
  void getBlogData();

  // The access token came: it is stored (and the first blog chosen where the service has blogs).
  void signedIn(const OAuthCredentials& credentials);

  // OAuthDialogDelegate
  void OAuthDialogDidGetVerifier(const std::shared_ptr<OAuthDialog>& dialog,
                                 const std::string& verifier) override;
  void OAuthDialogDidDisappeared(const std::shared_ptr<OAuthDialog>& dialog) override;
  const std::shared_ptr<OAuthDialog>& dialog() const { return login_.dialog(); }
  // ListPickerDelegate
  void listPickerDidChoose(ListPicker& picker, const std::string& text, int index) override;

 protected:
  void initProperty() override { setNeedInitialKeyboardOpen(true); }
  void createUI() override;
  void getDatabase() override;
  void serviceButtonTapped(const std::string& fieldName) override;
  std::function<int()> uploadWork(const std::string& caption) override;

 private:
  OAuthLogin login_;
  std::optional<OAuthCredentials> credentials_;
};

OAuthService tumblrService();

// The blog list call for the credentials, signed with this nonce and time.
net::HttpRequest tumblrBlogListRequest(const OAuthCredentials& credentials, const std::string& nonce,
                                       const std::string& timestamp);
// The blogs' host names of a user information reply ("name" + "." + the blog domain, in reply order);
// nothing unless "meta"."status" is 200 and the list holds a blog.
std::optional<std::vector<std::string>> tumblrBlogList(std::string_view reply);
// The blog list on the calling worker; nothing on any failure (a status outside 2xx too).
std::optional<std::vector<std::string>> fetchTumblrBlogs(const OAuthCredentials& credentials);

net::HttpRequest tumblrPostRequest(const OAuthCredentials& credentials, const std::string& blog,
                                   const std::string& caption, const std::string& boundary,
                                   std::span<const uint8_t> jpeg, const std::string& nonce,
                                   const std::string& timestamp);
// The result of a post the service answered with a 2xx status (any other status is 400 before this is
// asked): 201 only for a JSON object whose "meta"."status" is 201; 400 for anything else (an empty or cut
// reply, content that is no JSON, another status or none).
int tumblrPostResult(std::string_view reply);

}  // namespace quilt
