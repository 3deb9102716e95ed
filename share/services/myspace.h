// The music network's posting view: the collage posted as a photo, with a title, into one of the user's
// albums. The login is OAuth 1.0 in the user's browser (a request token, the sign-in page, the callback
// caught on the loopback address in place of the service's own "quiltorama://" address, the access
// token); the token and its secret are kept in the account table "myspace" and checked with the service's
// profile call each time the view opens. The share screen offers no button for it; the view is complete
// all the same.
//
// Every call runs on a worker under the busy overlay (the check at opening, the token steps, the album
// list, the upload); the login and the album list change on the main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "share/form/form_share_view.h"
#include "share/services/myspace_calls.h"
#include "share/signin/web_auth_dialog.h"

namespace quilt {

class Myspace : public FormShareView {
 public:
  static constexpr const char* kTable = "myspace";
  static constexpr const char* kTokenKey = "oauth_token";
  static constexpr const char* kSecretKey = "oauth_token_secret";
  static constexpr const char* kDefaultTitle = "Quiltorama! Photo";
  // The alert's message when the service refused a token step outright.
  static constexpr const char* kOAuthProblem = "oAuth Problem";

  explicit Myspace(const gfx::Rect& frame);

  // --- the login ---
  bool msHaveAccessToken() const { return _msHaveAccessToken; }
  // As the access-token reply spelled them.
  const std::string& oauthToken() const { return _oauthToken; }
  const std::string& oauthTokenSecret() const { return _oauthTokenSecret; }
  const std::shared_ptr<ui::Button>& loginButton() const { return loginButton_; }
  const std::shared_ptr<WebAuthDialog>& loginView() const { return loginView_; }
  void logInOrOut();

  // --- the album ---
  // Caption -> id of every album listed since the view opened (a later caption wins).
  const std::map<std::string, std::string>& ablumInfoIdCaption() const { return ablumInfoIdCaption_; }
  // The id of the caption's album, "0" when none has it.
  std::string checkAlbumId(const std::string& caption) const;

  void showKeyboard(bool show) override;
  void sendUpload() override;
  void sleepView(bool enable) override;

 protected:
  void createUI() override;
  void getDatabase() override;
  void serviceButtonTapped(const std::string& fieldName) override;
  int upload(const FormValues& values) override;

 private:
  struct UploadOrder {
    std::string token, tokenSecret, albumId, caption;
  };

  void addLoginButton();
  void setLoginTitle();
  void tokenChecked(const std::optional<std::string>& personId);
  void forgetLogin();
  void requestTokenGranted(const MyspaceTokenReply& reply);
  void openLoginPage();
  void callbackRead(const SignInOutcome& outcome);
  void accessTokenGranted(const MyspaceTokenReply& reply);
  void stopLoginView();
  void albumsFetched(const std::vector<MyspaceAlbum>& albums);

  std::string _oauthToken, _oauthTokenSecret;
  bool _msHaveAccessToken = false;
  ReplyFields _authData;  // the request token's pairs, as sent
  std::map<std::string, std::string> ablumInfoIdCaption_;
  std::shared_ptr<ui::Button> loginButton_;
  std::shared_ptr<WebAuthDialog> loginView_;
  UploadOrder order_;
};

// The rows of the form (exposed for the tests).
FormLayout myspaceFormLayout();

}  // namespace quilt
