/*
 * Runs the web album import as worker calls under the busy overlay. initPage reads the stored id
 * and password and, when both are present, signs in; storedLoginEnded keeps the token and asks for
 * the album list, or else falls back to the login panel. The panel answers through the delegate
 * methods: a token slides the panel away and loads the albums, and a cancel tells the tray.
 * getAlbumList parses the feed into albums_, whose order is the order of the rows, and openAlbum
 * fetches one album's feed into the photo grid. strAuth_ is the token that every feed call sends.
 */
#include "share/photohosts/search_google_photo.h"

#include "foundation/localized_text.h"
#include "foundation/service_endpoints.h"
#include "foundation/ui/alerts.h"
#include "platform/core/log.h"
#include "platform/ui/animations.h"
#include "share/kit/account_store.h"
#include "share/kit/google_data_requests.h"
#include "share/kit/url_encoding.h"
#include "share/kit/web_request.h"
#include "share/photohosts/photo_list_pages.h"

namespace quilt {

namespace {

const gfx::Rect kOverlayFrame{60, 190, 200, 100};

// A feed of the web albums, fetched with the token; its bytes, or nothing.
std::optional<std::vector<uint8_t>> fetchFeed(const std::string& url, const std::string& token) {
  // Any unsuccessful status counts as a failure. It is logged, and the caller gets nothing, which
  // the callers turn into an empty list.
  const WebResult reply = requireSuccessStatus(sendWebRequest(googleFeedRequest(url, token)));
  if (!reply) {
    core::log("feed failed: %s", reply.error().detail.c_str());
    return std::nullopt;
  }
  return reply->body;
}

}  // namespace

std::shared_ptr<SearchGooglePhoto> SearchGooglePhoto::create() {
  return std::make_shared<SearchGooglePhoto>();
}

SearchGooglePhoto::SearchGooglePhoto() : PhotoImportScreen("Web Album", GridExit::Down) {}

std::vector<OnlinePhoto> SearchGooglePhoto::photosOfFeed(const std::vector<std::string>& urls) {
  std::vector<OnlinePhoto> photos;
  for (const std::string& url : urls) photos.push_back({googleThumbnailURL(url), url});
  return photos;
}

void SearchGooglePhoto::initPage() {
  view();
  const AccountStore store(databasePath());
  store.checkDB(kTable);
  const std::string id = store.getFromDB(kTable, "id", false).value_or("");
  // The password is read with the flag set to true, and forgetAccount clears it the same way,
  // while the id uses false.
  const std::string pass = store.getFromDB(kTable, "pass", true).value_or("");
  // If either value is missing, the panel opens at once with no call made.
  if (id.empty() || pass.empty()) {
    showLoginPanel();
    return;
  }
  underOverlay<SearchGooglePhoto, Login>(
      kOverlayFrame,
      [id, pass] {
        ClientLogin login(kWebAlbumLoginService);
        Login result{login.login(id, pass), std::nullopt};
        // The token is taken even when the login fails; storedLoginEnded requires both signedIn
        // and a token.
        result.token = login.token();
        return result;
      },
      [](SearchGooglePhoto& screen, Login login) { screen.storedLoginEnded(std::move(login)); });
}

void SearchGooglePhoto::storedLoginEnded(Login login) {
  if (login.outcome.signedIn && login.token) {
    strAuth_ = login.token;
    // The list follows once this overlay has gone.
    std::weak_ptr<SearchGooglePhoto> weak = std::static_pointer_cast<SearchGooglePhoto>(self());
    // Posted to the main loop rather than called here; a screen that has gone by then does
    // nothing.
    core::RunLoop::main().post([weak] {
      if (auto screen = weak.lock()) screen->getAlbumList();
    });
    return;
  }
  // Only a refusal carries a message to show; other failures go to the panel without an alert.
  if (login.outcome.refusal)
    showAlert(0, localizedText("ERROR"), localizedText(login.outcome.refusal->messageKey), nullptr,
              localizedText("OK"));
  showLoginPanel();
}

void SearchGooglePhoto::showLoginPanel() {
  auto root = view();
  loginView_ = GoogleLoginPopup::initWithFrameWithDatabase(root->bounds(), databasePath());
  loginView_->setDelegate(
      std::static_pointer_cast<GoogleLoginDelegate>(std::static_pointer_cast<SearchGooglePhoto>(self())));
  root->addSubview(loginView_);
}

void SearchGooglePhoto::successLoginWithToken(GoogleLoginPopup& popup, const std::string& token) {
  // Set before the slide starts, so that the stop handler finds a token and loads the albums.
  strAuth_ = token;
  popup.showKeyboard(false);
  // The handler captures the panel itself, so it stays alive until removed even if loginView_
  // changes first.
  auto panel = loginView_;
  if (!panel) return;
  std::weak_ptr<SearchGooglePhoto> weak = std::static_pointer_cast<SearchGooglePhoto>(self());
  ui::beginAnimations("close");
  ui::setAnimationDuration(kSlideSeconds);
  ui::setAnimationDidStop([weak, panel](const std::string&, bool, const ui::AnimationContext&) {
    panel->removeFromSuperview();
    auto screen = weak.lock();
    if (!screen) return;
    screen->loginView_.reset();
    if (screen->strAuth_) screen->getAlbumList();
  });
  // Moving the frame below the view's bottom edge inside the animation block slides the panel down
  // and out.
  gfx::Rect away = panel->frame();
  away.origin.y = view()->bounds().size.height;
  panel->setFrame(away);
  ui::commitAnimations();
}

void SearchGooglePhoto::canceledLogin(GoogleLoginPopup& popup) {
  popup.showKeyboard(false);
  // The tray decides what happens after a cancel; the screen does not dismiss itself here.
  if (auto tray = delegate()) tray->photoImportDidCancel(*this);
}

void SearchGooglePhoto::getAlbumList() {
  if (!strAuth_) return;
  underOverlay<SearchGooglePhoto, std::vector<WebAlbumRecord>>(
      kOverlayFrame,
      [token = *strAuth_] {
        std::vector<WebAlbumRecord> albums;
        const auto feed = fetchFeed(serviceEndpoint(kPicasaHostSetting, kAlbumFeedPath), token);
        // A failed fetch and an unreadable feed both give an empty list, which shows as no rows.
        if (feed)
          if (auto read = readAlbumFeed(*feed)) albums = std::move(*read);
        return albums;
      },
      [](SearchGooglePhoto& screen, std::vector<WebAlbumRecord> albums) {
        screen.showAlbumList(std::move(albums));
      });
}

void SearchGooglePhoto::showAlbumList(std::vector<WebAlbumRecord> albums) {
  albums_ = std::move(albums);
  std::vector<ImportAlbumRow> rows;
  for (const WebAlbumRecord& album : albums_) rows.push_back({album.title, album.numPhotos, album.thumbnail});
  setAlbumRows(std::move(rows));
}

void SearchGooglePhoto::openAlbum(int row) {
  // bCalled_ stays set until showPhotoList, so a second tap during the fetch is ignored. An empty
  // result still reaches showPhotoList and clears the flag.
  if (bCalled_ || !strAuth_) return;
  bCalled_ = true;
  const WebAlbumRecord& album = albums_.at(static_cast<size_t>(row));
  underOverlay<SearchGooglePhoto, std::vector<std::string>>(
      kOverlayFrame,
      [token = *strAuth_, albumId = album.albumId] {
        // The album's id is URL-encoded and appended as "/albumid/<id>" to the account's feed
        // path.
        const auto feed =
            fetchFeed(serviceEndpoint(kPicasaHostSetting,
                                      std::string(kAlbumFeedPath) + "/albumid/" + encode_url(albumId)),
                      token);
        return feed ? readPhotoFeedURLs(*feed) : std::vector<std::string>{};
      },
      [title = album.title](SearchGooglePhoto& screen, std::vector<std::string> urls) {
        screen.showPhotoList(title, std::move(urls));
      });
}

void SearchGooglePhoto::showPhotoList(const std::string& title, std::vector<std::string> urls) {
  bCalled_ = false;
  showGrid(OnlinePhotoGrid::create(std::make_shared<PhotoListPages>(photosOfFeed(urls)), title));
}

void SearchGooglePhoto::forgetAccount() {
  const AccountStore store(databasePath());
  // Clears only the stored id and password; strAuth_ and the album list stay in memory.
  store.setToDB(kTable, "id", std::nullopt, false);
  store.setToDB(kTable, "pass", std::nullopt, true);
}

}  // namespace quilt
