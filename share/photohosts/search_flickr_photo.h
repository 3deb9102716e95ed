// The photo service's import into the tray: with a stored token the service still takes, the list of the
// account's photo sets opens at once, followed by "Other Archives" (the photos in no set) when there are
// any; otherwise the web login comes first (a frob, the page in the user's browser, "ACCEPT_LOGIN" when
// the user has logged in). A set opens in the online photo grid with the service's signed pages. The
// token is kept in the account table "flickr", shared with the upload view. Main thread only; every call
// of the service runs on a worker.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "share/kit/flickr_call.h"
#include "share/photohosts/photo_import_screen.h"
#include "share/signin/web_login_panel.h"

namespace quilt {

class SearchFlickrPhoto : public PhotoImportScreen {
 public:
  static constexpr const char* kTable = "flickr";
  static constexpr const char* kTokenKey = "authtoken";
  // The pseudo set of the photos in no set: its title, and an id no set of the service can have (theirs
  // are digits only).
  static constexpr const char* kOtherArchivesTitle = "Other Archives";
  static constexpr const char* kOtherArchivesId = "-not-in-set-";
  // The grid's title.
  static constexpr const char* kGridTitle = "ALBUM";

  static std::shared_ptr<SearchFlickrPhoto> create();
  SearchFlickrPhoto();  // use create()

  void initPage() override;

  const std::optional<std::string>& authToken() const { return authToken_; }
  const std::vector<PhotoSet>& photoSets() const { return photoSetArray_; }
  const std::shared_ptr<WebLoginPanel>& loginView() const { return loginView_; }
  // A call of the service is under way.
  bool busy() const { return busy_; }

 protected:
  void openAlbum(int row) override;
  void forgetAccount() override;

 private:
  using TokenResult = FlickrResult<std::optional<std::string>>;
  struct SetList {
    std::vector<PhotoSet> sets;
    std::optional<PhotoSet> otherArchives;
  };

  FlickrCalls calls() const;
  void tokenChecked(TokenResult result);
  void initLoginPage();
  void frobGranted(const FlickrResult<std::string>& result);
  void acceptLoginFromFlickr();
  void tokenGranted(TokenResult result);
  void cancelLoginFromFlickr();
  void initFlickrPhotoPage();
  void setDataList(SetList list);
  void clearCookies() const;

  std::optional<std::string> authToken_;
  std::optional<std::string> strFrob_;
  std::vector<PhotoSet> photoSetArray_;
  std::shared_ptr<WebLoginPanel> loginView_;
  bool busy_ = false;
};

}  // namespace quilt
