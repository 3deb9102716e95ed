// Posting the collage to the user's blog on the Korean blog service: the photo goes up as an attachment
// of the blog, then a post shows it above the description, with a title, tags, a category picked from the
// blog's list and three switches (public or private, comments, trackbacks). The login is OAuth 1.0 in the
// user's browser; the access token and its secret are kept in the table "egloos". The blog, attachment
// and post calls are signed with the access token; the category list is read unsigned.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "share/form/form_share_view.h"
#include "share/kit/oauth_token_steps.h"
#include "share/signin/oauth_login.h"

namespace quilt {

class Egloos : public FormShareView, public OAuthDialogDelegate {
 public:
  static constexpr const char* kTable = "egloos";
  static constexpr double kRequestTimeout = 30;
  static constexpr double kTokenTimeout = 15;

  explicit Egloos(const gfx::Rect& frame);
  static FormLayout egloosLayout();

  bool isLogined() const { return credentials_.has_value(); }
  const std::optional<OAuthCredentials>& credentials() const { return credentials_; }
  void loginClicked();
  void clearLogin();
  void setToken(const std::optional<OAuthCredentials>& credentials);
  const std::shared_ptr<ui::Button>& loginButton() const { return loginButton_; }

  // The access token came: it is stored (and the first blog chosen where the service has blogs).
  void signedIn(const OAuthCredentials& credentials);

  // OAuthDialogDelegate
  void OAuthDialogDidGetVerifier(const std::shared_ptr<OAuthDialog>& dialog,
                                 const std::string& verifier) override;
  const std::shared_ptr<OAuthDialog>& dialog() const { return login_.dialog(); }

  void sendUpload() override;

 protected:
  void createUI() override;
  void getDatabase() override;
  void serviceButtonTapped(const std::string& fieldName) override;
  int upload(const FormValues& values) override;

 private:
  void setLoginTitle();

  OAuthLogin login_;
  std::optional<OAuthCredentials> credentials_;
  OAuthCredentials uploadCredentials_;  // copied at the send for the worker
  std::shared_ptr<ui::Button> loginButton_;
};

// The consumer and the token endpoints of the settings.
OAuthService egloosService();

// The signed calls: the blog information, the attachment (the body is not signed) and the post.
struct EgloosPost {
  std::string title{}, description{}, tags{}, categoryNumber{};
  bool isPublic = true, allowComments = true, allowTrackbacks = true;
};
net::HttpRequest egloosBlogInfoRequest(const OAuthCredentials& credentials, const std::string& nonce,
                                       const std::string& timestamp);
net::HttpRequest egloosCategoryRequest(const std::string& domain);
net::HttpRequest egloosAttachRequest(const OAuthCredentials& credentials, const std::string& domain,
                                     const std::string& boundary, std::span<const uint8_t> jpeg,
                                     long long seconds, const std::string& nonce,
                                     const std::string& timestamp);
net::HttpRequest egloosPostRequest(const OAuthCredentials& credentials, const std::string& domain,
                                   const std::string& fileURL, const EgloosPost& post,
                                   const std::string& nonce, const std::string& timestamp);
// The post's content: the image element, then the description with its line breaks as "<br />".
std::string egloosPostContent(const std::string& fileURL, const std::string& description);

// The readers of the replies: the text of the first node of that name under the XPath's nodes ("" when
// none), every such text, the category number of the named category ("" when none), whether the post was
// taken (a "post_url" under "/post/*", with the new post's address in it), and the service's message of a
// refused post.
std::string egloosBlogDomain(std::span<const uint8_t> reply);
std::string egloosFileURL(std::span<const uint8_t> reply);
std::vector<std::string> egloosCategoryNames(std::span<const uint8_t> reply);
std::string egloosCategoryNumber(std::span<const uint8_t> reply, const std::string& categoryName);
bool egloosPostTaken(std::span<const uint8_t> reply);
std::optional<std::string> egloosPostRefusal(std::span<const uint8_t> reply);

}  // namespace quilt
