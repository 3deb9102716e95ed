// Posting the collage with a status text to the microblog. The login is OAuth 1.0 in the user's browser
// (request token, the authorise page, the access token), kept in the table "weibo" until the user signs
// out; the upload is a signed multipart post whose status and source also travel in the address, and its
// XML reply says whether the status was taken, refused, or refused as one the service already has.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "share/form/caption_share_view.h"
#include "share/kit/oauth_token_steps.h"
#include "share/signin/oauth_login.h"

namespace quilt {

class Weibo : public CaptionShareView, public OAuthDialogDelegate {
 public:
  static constexpr const char* kTable = "weibo";
  static constexpr double kRequestTimeout = 15;
  static constexpr const char* kDuplicateError = "40093";

  explicit Weibo(const gfx::Rect& frame);

  bool isLogined() const override { return credentials_.has_value(); }
  void loginClicked() override;
  void clearLogin();
  // Sets the login (all three or none), writes it to the store and retitles the login button.
  void setToken(const std::optional<OAuthCredentials>& credentials);
  const std::optional<OAuthCredentials>& credentials() const { return credentials_; }

  // The access token came: it is stored (and the first blog chosen where the service has blogs).
  void signedIn(const OAuthCredentials& credentials);

  // OAuthDialogDelegate
  void OAuthDialogDidGetVerifier(const std::shared_ptr<OAuthDialog>& dialog,
                                 const std::string& verifier) override;
  void OAuthDialogDidDisappeared(const std::shared_ptr<OAuthDialog>& dialog) override;
  const std::shared_ptr<OAuthDialog>& dialog() const { return login_.dialog(); }

 protected:
  void initProperty() override { setNeedInitialKeyboardOpen(true); }
  void getDatabase() override;
  std::function<int()> uploadWork(const std::string& caption) override;

 private:
  OAuthLogin login_;
  std::optional<OAuthCredentials> credentials_;
};

// The consumer and the token endpoints of the settings.
OAuthService weiboService();

// The upload for the credentials and the status, signed with this nonce and time.
net::HttpRequest weiboUploadRequest(const OAuthCredentials& credentials, const std::string& status,
                                    const std::string& boundary, std::span<const uint8_t> jpeg,
                                    const std::string& nonce, const std::string& timestamp);

// The result code of an upload reply: any "error" node gives 999 when the text before its first ":" of
// one of them is the duplicate code, else 400; without errors, a whole XML document whose first "id" node
// (the status's own) holds its value gives 201; anything else (nothing, a reply cut short, a page that is no
// XML) 400.
int weiboUploadResult(std::span<const uint8_t> reply);

}  // namespace quilt
