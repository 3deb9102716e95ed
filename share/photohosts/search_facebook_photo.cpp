/*
 * Runs the social network's import: initPage reads the stored token and checks it on a worker
 * under the overlay. If there is no token, or the token is refused, the login dialog opens
 * instead. A valid or new token leads to getAlbums, and the fetched albums become the list rows. A
 * tapped row opens a grid over that album's photos, which were fetched along with the album, so no
 * further call is needed. OTHER ACCOUNT signs out of the stored login.
 */
#include "share/photohosts/search_facebook_photo.h"

#include "foundation/localized_text.h"
#include "foundation/service_endpoints.h"
#include "foundation/service_settings.h"
#include "foundation/ui/alerts.h"
#include "share/kit/account_store.h"
#include "share/photohosts/photo_list_pages.h"
#include "share/services/facebook_graph_calls.h"
#include "share/signin/sign_out.h"

namespace quilt {

namespace {

const gfx::Rect kOverlayFrame{60, 140, 200, 200};
constexpr const char* kGridBackKey = "Album";

}  // namespace

std::shared_ptr<SearchFacebookGraphPhoto> SearchFacebookGraphPhoto::create() {
  return std::make_shared<SearchFacebookGraphPhoto>();
}

SearchFacebookGraphPhoto::SearchFacebookGraphPhoto() : PhotoImportScreen("Photos") {}

void SearchFacebookGraphPhoto::initPage() {
  view();
  const AccountStore store(databasePath());
  store.checkDB(kTable);
  // A missing key reads as "", which sends the user to the login.
  const std::string stored = store.getFromDB(kTable, kTokenKey, false).value_or("");
  if (stored.empty()) {
    showLoginDialog();
    return;
  }
  underOverlay<SearchFacebookGraphPhoto, bool>(
      kOverlayFrame, [stored] { return facebookTokenIsValid(stored); },
      [stored](SearchFacebookGraphPhoto& screen, bool valid) { screen.storedTokenChecked(stored, valid); });
}

void SearchFacebookGraphPhoto::storedTokenChecked(const std::string& token, bool valid) {
  if (!valid) {
    // A token the service refuses (expired, revoked) is replaced by a new sign-in.
    showLoginDialog();
    return;
  }
  authToken_ = token;
  // The list follows once this overlay has gone.
  std::weak_ptr<SearchFacebookGraphPhoto> weak = std::static_pointer_cast<SearchFacebookGraphPhoto>(self());
  // getAlbums is posted rather than called here because underOverlay hides and clears progress_
  // only after this handler returns. Called directly, getAlbums would reuse that overlay, which
  // would then be hidden while the albums were still loading.
  core::RunLoop::main().post([weak] {
    if (auto screen = weak.lock()) screen->getAlbums();
  });
}

void SearchFacebookGraphPhoto::showLoginDialog() {
  if (dialog_) return;  // one panel at a time
  dialog_ = std::make_shared<FacebookGraphDialog>(true);
  dialog_->setDelegate(std::static_pointer_cast<SearchFacebookGraphPhoto>(self()));
  dialog_->show();
}

void SearchFacebookGraphPhoto::dialogDidSucceedWithData(const std::shared_ptr<FacebookGraphDialog>& dialog,
                                                        const std::string& accessToken) {
  dialog->dismiss();
  authToken_ = accessToken;
  // If the token cannot be saved, the user only sees a warning; the token is still used for this
  // session.
  if (!AccountStore(databasePath()).setToDB(kTable, kTokenKey, accessToken, false))
    showAlert(0, localizedText("WARNING"), localizedText(kLoginNotSavedMessageKey), nullptr,
              localizedText("OK"));
  getAlbums();
}

void SearchFacebookGraphPhoto::dialogDidCancel(const std::shared_ptr<FacebookGraphDialog>& dialog) {
  // The empty list stays; CLOSE ends the import.
  dialog->dismiss();
}

void SearchFacebookGraphPhoto::dialogDidDisappear(const std::shared_ptr<FacebookGraphDialog>& dialog) {
  // Only the dialog this screen holds is forgotten, so a stale report cannot clear a newer panel.
  if (dialog_ == dialog) dialog_.reset();
}

void SearchFacebookGraphPhoto::getAlbums() {
  // With no token, nothing is fetched.
  if (!authToken_) return;
  underOverlay<SearchFacebookGraphPhoto, std::vector<FacebookAlbum>>(
      kOverlayFrame, [token = *authToken_] { return fetchFacebookAlbums(token); },
      [](SearchFacebookGraphPhoto& screen, std::vector<FacebookAlbum> albums) {
        screen.showAlbums(std::move(albums));
      });
}

void SearchFacebookGraphPhoto::showAlbums(std::vector<FacebookAlbum> albums) {
  albums_ = std::move(albums);
  std::vector<ImportAlbumRow> rows;
  for (const FacebookAlbum& album : albums_)
    rows.push_back({album.name, album.count, album.photos.empty() ? "" : album.photos.front().thumbnailURL});
  setAlbumRows(std::move(rows));
}

void SearchFacebookGraphPhoto::openAlbum(int row) {
  // rows_ holds one row per album, and the tap was already checked against it.
  const FacebookAlbum& album = albums_.at(static_cast<size_t>(row));
  showGrid(OnlinePhotoGrid::create(
      std::make_shared<PhotoListPages>(album.photos, PhotoListPages::LastPage::WithTheLastPhoto), album.name,
      kGridBackKey));
}

void SearchFacebookGraphPhoto::forgetAccount() {
  signOut(AccountStore(databasePath()),
          ServiceLogin{kTable, {kTokenKey}, "", serviceSetting(kFacebookWebHostSetting)});
}

}  // namespace quilt
