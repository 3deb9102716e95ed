/*
 * Runs the photo service's import screen as a chain of worker calls, each started on the main
 * thread and answered by a callback there. initPage reads the stored token and, if there is one,
 * checks it with tokenChecked; a good token leads to initFlickrPhotoPage, whose sets reach
 * setDataList as the album rows. Without a usable token, initLoginPage adds the web login panel
 * and asks for a frob; frobGranted opens the authorization page, and acceptLoginFromFlickr trades
 * the frob for a token in tokenGranted, which stores it and loads the sets. busy_ is set before
 * each call and cleared in its callback, and acceptLoginFromFlickr and openAlbum ignore taps while
 * it is set.
 */
#include "share/photohosts/search_flickr_photo.h"

#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "platform/core/log.h"
#include "share/kit/account_store.h"
#include "share/kit/web_request.h"
#include "share/photohosts/flickr_photo_pages.h"
#include "share/services/flickr_pickers.h"

namespace quilt {

namespace {

// The boundary of the screen's own signed calls.
constexpr const char* kBoundary = "Larkstone";

// The two arguments are keys into the localized text, not the text itself; the alert has only an
// OK button.
void alert(const char* titleKey, const char* messageKey) {
  showAlert(0, localizedText(titleKey), localizedText(messageKey), nullptr, localizedText("OK"));
}

}  // namespace

std::shared_ptr<SearchFlickrPhoto> SearchFlickrPhoto::create() {
  return std::make_shared<SearchFlickrPhoto>();
}

SearchFlickrPhoto::SearchFlickrPhoto() : PhotoImportScreen("FLICKR IMPORT") {}

// Built anew from the current settings on each use, so each worker lambda captures its own value
// and shares no state with the screen.
FlickrCalls SearchFlickrPhoto::calls() const {
  return FlickrCalls(FlickrKeys::fromSettings(), kBoundary);
}

// Called each time the screen falls back to the login page, and when the account is forgotten.
void SearchFlickrPhoto::clearCookies() const {
  deleteCookiesForURL(FlickrCalls::uploadEndpoint());
}

void SearchFlickrPhoto::initPage() {
  // Forces the view to load before any path below adds to it.
  view();
  const AccountStore store(databasePath());
  // Makes sure the table exists before it is read.
  store.checkDB(kTable, AccountStore::kNarrowObjectWidth);
  authToken_ = store.getFromDB(kTable, kTokenKey, false);
  // An empty stored token counts as none, so it goes straight to the login page instead of being
  // sent for checking.
  if (authToken_ && authToken_->empty()) authToken_.reset();
  if (!authToken_) {
    core::log("token is not exist");
    clearCookies();
    initLoginPage();
    return;
  }
  // Cleared again in tokenChecked, whatever the check's outcome.
  busy_ = true;
  runOffMain<TokenResult>([flickr = calls(), token = *authToken_] { return flickr.checkToken(token); },
                          [](PhotoImportScreen& screen, TokenResult result) {
                            static_cast<SearchFlickrPhoto&>(screen).tokenChecked(std::move(result));
                          });
}

void SearchFlickrPhoto::tokenChecked(TokenResult result) {
  busy_ = false;
  // The result has two levels: whether the call got a reply from the service, and whether that
  // reply held a token. Only both together sign in.
  if (result && *result) {
    authToken_ = **result;  // the service's copy
    initFlickrPhotoPage();
    core::log("Log in Succeed");
    return;
  }
  // A reply without a token keeps the stored token and only asks the user to check the connection.
  if (result) {
    alert("ERROR_INTERNET_CONNECTION_CHECK_TITLE", "ERROR_INTERNET_CONNECTION_CHECK_MSG");
  } else if (result.error().isRefusal()) {
    // The service no longer takes the token. A reply that is not the service's, or none, says nothing
    // about the token, which stays stored.
    AccountStore(databasePath()).setToDB(kTable, kTokenKey, std::nullopt, false);
  }
  // Each failed check ends on the login page, with the cookies cleared first.
  core::log("token is not valid");
  clearCookies();
  initLoginPage();
}

void SearchFlickrPhoto::initLoginPage() {
  auto root = view();
  const double height = root->bounds().size.height;
  WebLoginPanelLayout layout = WebLoginPanelLayout::withPromptAndClose(height);
  layout.closeButtonOrigin.reset();
  loginView_ = WebLoginPanel::create(layout, height);
  // The panel's handlers hold the screen weakly, so the panel the screen owns makes no cycle with
  // it; a press after the screen has gone does nothing.
  std::weak_ptr<SearchFlickrPhoto> weak = std::static_pointer_cast<SearchFlickrPhoto>(self());
  loginView_->setOnAccept([weak] {
    if (auto screen = weak.lock()) screen->acceptLoginFromFlickr();
  });
  loginView_->setOnCancel([weak] {
    if (auto screen = weak.lock()) screen->cancelLoginFromFlickr();
  });
  root->addSubview(loginView_);
  // The frob is requested while the panel is already showing; frobGranted opens the page in it
  // once the frob arrives.
  busy_ = true;
  runOffMain<FlickrResult<std::string>>([flickr = calls()] { return flickr.getFrob(); },
                                        [](PhotoImportScreen& screen, FlickrResult<std::string> result) {
                                          static_cast<SearchFlickrPhoto&>(screen).frobGranted(result);
                                        });
}

void SearchFlickrPhoto::frobGranted(const FlickrResult<std::string>& result) {
  busy_ = false;
  if (result) {
    strFrob_ = *result;
  } else {
    // A failed request drops any earlier frob, so a later accept sends an empty one.
    strFrob_.reset();
    if (!result.error().isTransport())
      alert("ERROR_INTERNET_CONNECTION_CHECK_TITLE", "ERROR_INTERNET_CONNECTION_CHECK_MSG");
  }
  // The page opens even without a frob: the service's page then tells what went wrong.
  if (loginView_) loginView_->open(calls().authorizationPageURL(strFrob_.value_or("")));
}

void SearchFlickrPhoto::acceptLoginFromFlickr() {
  // A press while any call is under way, including the frob request, is ignored.
  if (busy_) return;
  busy_ = true;
  runOffMain<TokenResult>([flickr = calls(), frob = strFrob_.value_or("")] { return flickr.getToken(frob); },
                          [](PhotoImportScreen& screen, TokenResult result) {
                            static_cast<SearchFlickrPhoto&>(screen).tokenGranted(std::move(result));
                          });
}

void SearchFlickrPhoto::tokenGranted(TokenResult result) {
  busy_ = false;
  if (!result) {
    // Not granted (yet): the page stays, so that the user can finish and press again.
    if (!result.error().isTransport()) alert("ERROR_LOGIN_ERROR_TITLE", "ERROR_LOGIN_ACCEPT_MSG");
    return;
  }
  if (!*result) {
    alert("ERROR_LOGIN_ERROR_TITLE", "ERROR_LOGIN_ERROR_MSG");
    return;
  }
  authToken_ = **result;
  // A failed save still signs in for this session; only the warning tells the user that the token
  // was not kept for next time.
  if (!AccountStore(databasePath()).setToDB(kTable, kTokenKey, *authToken_, false))
    alert("WARNING", kLoginNotSavedMessageKey);
  // authToken_ is set just above, which initFlickrPhotoPage requires. The sets are requested
  // before the panel slides out.
  initFlickrPhotoPage();
  if (loginView_) loginView_->slideOut();
}

void SearchFlickrPhoto::cancelLoginFromFlickr() {
  // The screen goes by itself; the tray hears nothing.
  if (auto presenting = presentingViewController()) presenting->dismissViewController(true);
}

void SearchFlickrPhoto::initFlickrPhotoPage() {
  // Without a token nothing is fetched and busy_ stays as it was.
  if (!authToken_) return;
  busy_ = true;
  runOffMain<SetList>(
      [flickr = calls(), token = *authToken_] {
        SetList list;
        // Both fetches run on the same worker. A failed set list leaves the sets empty, and the
        // loose photos are still tried.
        if (auto sets = flickr.getPhotoSets(token)) list.sets = std::move(*sets);
        const auto loose = flickr.getPhotosNotInSet(token);
        // The pseudo set appears only if the service reports a positive total and returns at least
        // one photo. Its cover is the first loose photo, and its count is the reported total: a
        // total of 130 shows "130" even when fewer photos came back.
        if (loose && loose->total > 0 && !loose->photos.empty()) {
          const PhotoSet& first = loose->photos.front();
          PhotoSet other;
          other._title = kOtherArchivesTitle;
          other._id = kOtherArchivesId;
          other._photos = std::to_string(loose->total);
          other._primary = first._id;
          other._secret = first._secret;
          other._farm = first._farm;
          other._server = first._server;
          list.otherArchives = std::move(other);
        }
        return list;
      },
      [](PhotoImportScreen& screen, SetList list) {
        static_cast<SearchFlickrPhoto&>(screen).setDataList(std::move(list));
      });
}

void SearchFlickrPhoto::setDataList(SetList list) {
  busy_ = false;
  photoSetArray_ = std::move(list.sets);
  // The pseudo set goes after every real set, so a row's index is also its index in
  // photoSetArray_, which openAlbum relies on.
  if (list.otherArchives) photoSetArray_.push_back(std::move(*list.otherArchives));
  std::vector<ImportAlbumRow> rows;
  for (const PhotoSet& set : photoSetArray_) rows.push_back({set._title, set._photos, photoSetIconURL(set)});
  setAlbumRows(std::move(rows));
}

void SearchFlickrPhoto::openAlbum(int row) {
  if (!authToken_ || busy_) return;
  // at() throws for a row outside the list.
  const PhotoSet& set = photoSetArray_.at(static_cast<size_t>(row));
  std::optional<std::string> setId;
  // The pseudo set is recognised by its id and opened with no set id.
  if (set._id != kOtherArchivesId) setId = set._id;
  showGrid(OnlinePhotoGrid::create(
      std::make_shared<FlickrPhotoPages>(FlickrKeys::fromSettings(), *authToken_, setId), kGridTitle));
}

void SearchFlickrPhoto::forgetAccount() {
  // Clears the stored token and the cookies; authToken_ and the listed sets stay in memory.
  AccountStore(databasePath()).setToDB(kTable, kTokenKey, std::nullopt, false);
  clearCookies();
}

}  // namespace quilt
