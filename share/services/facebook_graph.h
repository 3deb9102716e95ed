// The social network's posting view: the collage posted as a photo with a message to the user's wall or
// to one of the user's groups. The login is the service's user-agent sign-in in the pop-in panel
// (FacebookGraphDialog); its token is kept in the account table "facebookgraph" and checked with the
// service each time the view opens (a token the service refuses is ignored but stays stored until the
// next login replaces it). The group list is fetched when the target row's button is tapped.
//
// Every call runs on a worker under the busy overlay (the check at creation, the groups, the post); the
// token and the list change on the main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "share/form/form_share_view.h"
#include "share/services/facebook_graph_calls.h"
#include "share/signin/facebook_graph_dialog.h"

namespace quilt {

class FacebookGraph : public FormShareView, public FacebookGraphDialogDelegate {
 public:
  static constexpr const char* kTable = "facebookgraph";
  static constexpr const char* kTokenKey = "authtoken";

  explicit FacebookGraph(const gfx::Rect& frame);

  // --- the login ---
  bool haveAccessToken() const { return _bHaveAccessToken; }
  const std::string& accessToken() const { return _accessToken; }
  const std::shared_ptr<ui::Button>& loginButton() const { return loginButton_; }
  const std::shared_ptr<FacebookGraphDialog>& dialog() const { return dialog_; }
  // The login button: signs in or out by its title.
  void logInOrOut();

  // --- the target ---
  // The list the picker showed last: the wall first, then the groups.
  const std::vector<FacebookGroup>& groupArray() const { return _groupArray; }
  // The id of the first entry of the list with that name ("" when none has it).
  std::string getGroupId(const std::string& name) const;

  void showKeyboard(bool show) override;
  void sendUpload() override;
  void sleepView(bool enable) override;
  // The message has no limit of its own.
  void textViewDidChange(ui::TextView& view) override;

  // FacebookGraphDialogDelegate
  void dialogDidSucceedWithData(const std::shared_ptr<FacebookGraphDialog>& dialog,
                                const std::string& accessToken) override;
  void dialogDidCancel(const std::shared_ptr<FacebookGraphDialog>& dialog) override;
  void dialogDidDisappear(const std::shared_ptr<FacebookGraphDialog>& dialog) override;

 protected:
  void initProperty() override;
  void createUI() override;
  void getDatabase() override;
  void serviceButtonTapped(const std::string& fieldName) override;
  // The message takes the keyboard again once the group list has gone.
  void pickerDidClose() override { showKeyboard(true); }
  // The post, on the worker, to the target chosen at the send.
  int upload(const FormValues& values) override;

 private:
  void addLoginButton();
  void tokenChecked(const std::string& token, bool valid);
  void initDefaultSetting();
  void showLoginDialog();
  void groupsFetched(const std::optional<std::vector<FacebookGroup>>& groups);

  std::string _accessToken;
  bool _bHaveAccessToken = false;
  std::vector<FacebookGroup> _groupArray;
  std::shared_ptr<ui::Button> loginButton_;
  std::shared_ptr<FacebookGraphDialog> dialog_;
  // What the post's worker takes besides the form's values: settled on the main thread at the send and
  // left alone until the post has ended (the buttons sleep meanwhile).
  struct UploadOrder {
    std::string path;  // the target's
    std::string token;
  };
  UploadOrder order_;
};

// The rows of the form (exposed for the tests).
FormLayout facebookGraphFormLayout();

}  // namespace quilt
