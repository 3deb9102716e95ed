// Posting the collage with a caption to the social network. The login is its OAuth 2 implicit grant in
// the user's browser: the access token's middle piece is the session key, kept in the table "renren";
// the upload is a call of its REST method "photos.upload", signed with an MD5 digest of the sorted
// parameters and the secret key.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "share/form/caption_share_view.h"
#include "share/signin/renren_oauth_dialog.h"

namespace quilt {

class RenRen : public CaptionShareView, public RenRenOAuthDialogDelegate {
 public:
  static constexpr const char* kTable = "renren";
  static constexpr double kRequestTimeout = 15;

  explicit RenRen(const gfx::Rect& frame);

  bool isLogined() const override { return oauthToken_.has_value(); }
  void loginClicked() override;
  void clearLogin();
  void setToken(const std::optional<std::string>& sessionKey);
  const std::optional<std::string>& oauthToken() const { return oauthToken_; }
  const std::shared_ptr<RenRenOAuthDialog>& dialog() const { return dialog_; }

  // RenRenOAuthDialogDelegate
  void RenRenOAuthDialogDidGetAccessToken(const std::shared_ptr<RenRenOAuthDialog>& dialog,
                                          const std::string& token) override;
  void RenRenOAuthDialogDidDisappeared(const std::shared_ptr<RenRenOAuthDialog>& dialog) override;

 protected:
  void initProperty() override { setNeedInitialKeyboardOpen(true); }
  void getDatabase() override;
  std::function<int()> uploadWork(const std::string& caption) override;

 private:
  std::optional<std::string> oauthToken_;
  std::shared_ptr<RenRenOAuthDialog> dialog_;
};

// The authorise address for the redirect address (written as it is).
std::string renrenAuthorizeURL(const std::string& redirectURI);
// The session key of an access token as the browser brought it: percent-decoded, the piece after the
// first "|" up to the next; a token without "|" is the key as a whole. Nothing for a malformed escape or
// an empty key.
std::optional<std::string> renrenSessionKey(const std::string& accessToken);
// The text the signature digests: the parameters sorted by name, each name=value with no separator,
// then the secret key.
std::string renrenSignatureText(const std::string& apiKey, const std::string& callId,
                                const std::string& caption, const std::string& sessionKey,
                                const std::string& secretKey);
net::HttpRequest renrenUploadRequest(const std::string& sessionKey, const std::string& caption,
                                     const std::string& callId, const std::string& boundary,
                                     std::span<const uint8_t> jpeg);
// The new photo's id of an upload reply, in either form the service writes it: the non-empty "pid" of a
// whole XML photos_upload_response document (its answer when the call names no format), or the "pid" (a
// number or a string, as text) of a JSON object. Nothing for any other reply: the service's refusal in
// either form (an error_response, an "error_code"), an empty or cut reply, a page, whatever words it holds.
std::optional<std::string> renrenPhotoId(std::span<const uint8_t> reply);
// The result of an upload the service answered with a 2xx status (any other status is 400 before this
// is asked): 201 when the reply names the new photo's id, 400 for anything else.
int renrenUploadResult(std::span<const uint8_t> reply);

}  // namespace quilt
