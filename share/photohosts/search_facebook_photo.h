// The social network's photo import into the tray: signs in with the token stored under "importauthtoken"
// in the table "facebookgraph" (checked with the service each time the screen starts) or, without one or
// when the service refuses it, through the sign-in panel asking for the user's photos too; lists the
// user's albums ("Photos") with every album's photos fetched at once, and opens an album in the online
// photo grid as pages of 20 that end with the page of its last photo. Every call runs on a worker under
// the busy overlay. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "share/photohosts/photo_import_screen.h"
#include "share/services/facebook_album_calls.h"
#include "share/signin/facebook_graph_dialog.h"

namespace quilt {

class SearchFacebookGraphPhoto : public PhotoImportScreen, public FacebookGraphDialogDelegate {
 public:
  static constexpr const char* kTable = "facebookgraph";
  static constexpr const char* kTokenKey = "importauthtoken";

  static std::shared_ptr<SearchFacebookGraphPhoto> create();
  SearchFacebookGraphPhoto();  // use create()

  void initPage() override;

  // FacebookGraphDialogDelegate
  void dialogDidSucceedWithData(const std::shared_ptr<FacebookGraphDialog>& dialog,
                                const std::string& accessToken) override;
  void dialogDidCancel(const std::shared_ptr<FacebookGraphDialog>& dialog) override;
  void dialogDidDisappear(const std::shared_ptr<FacebookGraphDialog>& dialog) override;

  const std::shared_ptr<FacebookGraphDialog>& dialog() const { return dialog_; }
  const std::vector<FacebookAlbum>& albums() const { return albums_; }
  const std::optional<std::string>& authToken() const { return authToken_; }

 protected:
  void openAlbum(int row) override;
  void forgetAccount() override;

 private:
  void storedTokenChecked(const std::string& token, bool valid);
  void showLoginDialog();
  void getAlbums();
  void showAlbums(std::vector<FacebookAlbum> albums);

  std::optional<std::string> authToken_;
  std::vector<FacebookAlbum> albums_;
  std::shared_ptr<FacebookGraphDialog> dialog_;
};

}  // namespace quilt
