// The web albums' import into the tray: signs in with the account stored in the table "picasa" (shared
// with the album upload view) or, without one or when it is refused, through the login panel; lists the
// account's albums ("Web Album"); and opens an album's photos, fetched whole, in the online photo grid
// as pages of 20, which slides in from the right and leaves downwards. Every call runs on a worker under
// the busy overlay. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "share/kit/client_login.h"
#include "share/kit/google_feeds.h"
#include "share/photohosts/google_login_popup.h"
#include "share/photohosts/photo_import_screen.h"
#include "share/photohosts/photo_page_source.h"

namespace quilt {

class SearchGooglePhoto : public PhotoImportScreen, public GoogleLoginDelegate {
 public:
  static constexpr const char* kTable = "picasa";
  static constexpr const char* kAlbumFeedPath = "/data/feed/api/user/default";

  static std::shared_ptr<SearchGooglePhoto> create();
  SearchGooglePhoto();  // use create()

  void initPage() override;

  void successLoginWithToken(GoogleLoginPopup& popup, const std::string& token) override;
  void canceledLogin(GoogleLoginPopup& popup) override;

  const std::shared_ptr<GoogleLoginPopup>& loginView() const { return loginView_; }
  const std::vector<WebAlbumRecord>& albums() const { return albums_; }
  // An album's photos are being fetched (further row taps are ignored).
  bool opening() const { return bCalled_; }

  // The grid's photos of an album's feed: each address with its 72-pixel thumbnail.
  static std::vector<OnlinePhoto> photosOfFeed(const std::vector<std::string>& urls);

 protected:
  void openAlbum(int row) override;
  void forgetAccount() override;

 private:
  struct Login {
    ClientLogin::Outcome outcome;
    std::optional<std::string> token;
  };
  struct AlbumList {
    bool signedIn = false;
    std::vector<WebAlbumRecord> albums;
  };

  void storedLoginEnded(Login login);
  void showLoginPanel();
  void getAlbumList();
  void showAlbumList(std::vector<WebAlbumRecord> albums);
  void showPhotoList(const std::string& title, std::vector<std::string> urls);

  std::optional<std::string> strAuth_;
  std::vector<WebAlbumRecord> albums_;
  std::shared_ptr<GoogleLoginPopup> loginView_;
  bool bCalled_ = false;
};

}  // namespace quilt
