// The photo imports of the web albums end to end, as the program wires them: the tray's source menu opens
// the photo service's or the web albums' import, the user logs in against the loopback fakes, opens an
// album, picks photos across its pages, and the photos arrive in the tray as working copies in the order
// picked. Then the other endings (cancel, close, another account), the tray's limit and a photo that
// cannot be downloaded. The social network's import, which no source menu offers, is opened over the tray
// directly and brings its photos in the same way.
#include <gtest/gtest.h>

#include "foundation/app_values.h"
#include "foundation/file_utilities.h"
#include "foundation/localized_text.h"
#include "foundation/network_checks.h"
#include "foundation/service_endpoints.h"
#include "platform/net/web_auth_session.h"
#include "share/kit/account_store.h"
#include "share/photohosts/search_facebook_photo.h"
#include "share/photohosts/search_flickr_photo.h"
#include "share/photohosts/search_google_photo.h"
#include "shell/photo_import_sources.h"
#include "tests/share/facebook_album_fake.h"
#include "tests/share/flickr_album_fake.h"
#include "tests/share/web_album_fake.h"
#include "tests/shell/shell_test_support.h"
#include "tests/tray/tray_test_support.h"

namespace tray_test {
// The tray's test screen keeps its files in the shell tests' scratch folder.
const std::string& scratchRoot() {
  return shell_test::scratchRoot();
}
}  // namespace tray_test

namespace {

using quilt::PhotoImportScreen;
using share_test::PhotoGridDriver;

constexpr int kFlickrButton = 7;
constexpr int kWebAlbumButton = 8;
class PhotoImportRoad : public tray_test::TrayScreen {
 protected:
  void SetUp() override {
    TrayScreen::SetUp();
    if (IsSkipped()) return;
    quilt::setReachabilityService(
        {[] { return true; }, [](const std::string&) { return quilt::kReachableViaWiFi; }});
    net::setBrowserOpener(browser);
    quilt::registerPhotoImportSources(*sources);
    std::filesystem::remove(quilt::documentPath("upload.sqlite"));
  }
  void TearDown() override {
    quilt::setReachabilityService({});
    net::setBrowserOpener(nullptr);
    TrayScreen::TearDown();
  }

  bool runBoth(const std::function<bool()>& done, double seconds = 20) {
    return share_test::runBothUntil(*host, done, seconds);
  }
  // The source menu's button for the source, scrolled into reach and tapped; the screen it presented.
  template <class Screen>
  std::shared_ptr<Screen> openFromSourceMenu(int tag) {
    tray->doSelectPhoto();
    host->advance(0.5);
    auto menu = tray->photoView();
    if (!menu) return nullptr;
    host->drag({160, 350}, {160, 150}, 10, 0.3);
    host->advance(1);
    for (const auto& view : menu->parts().list->subviews())
      if (view->tag() == tag) tap(*view);
    host->advance(0.6);
    return std::dynamic_pointer_cast<Screen>(parent->presentedViewController());
  }
  void tapRow(PhotoImportScreen& screen, int row) {
    const auto cell = screen.tableView()->cellForRowAtIndexPath({0, row});
    ASSERT_TRUE(cell);
    tap(*cell);
  }
  // Taps the album row and waits for the grid's first page.
  std::unique_ptr<PhotoGridDriver> openAlbum(PhotoImportScreen& screen, int row) {
    tapRow(screen, row);
    if (!runBoth([&] { return screen.grid() != nullptr; })) return nullptr;
    host->advance(PhotoImportScreen::kSlideSeconds + 0.1);
    auto driver = std::make_unique<PhotoGridDriver>(*host, screen.grid());
    EXPECT_TRUE(driver->waitForPage());
    return driver;
  }
  // The album's first page's cells 3 and 17 and its second page's cell 2 picked, then Done: the screen goes
  // and the three photos (the fakes' albums make them 103, 117 and 122 wide) are in the tray, in the order
  // picked.
  void pickThreePhotosOverTwoPagesIntoTheTray(PhotoImportScreen& screen, int album) {
    auto grid = openAlbum(screen, album);
    ASSERT_TRUE(grid);
    grid->tapCell(3);
    grid->tapCell(17);
    ASSERT_TRUE(grid->turnPage());
    grid->tapCell(2);
    EXPECT_EQ(browse().getPickingCount(), 3);
    EXPECT_EQ(screen.grid()->countLabel()->text(), "3 photos selected");
    grid->tapDone();
    host->advance(0.6);
    waitForLoading();

    EXPECT_FALSE(parent->presentedViewController()) << "the import screen went";
    EXPECT_EQ(trayPhotoWidths(), (std::vector<int>{103, 117, 122}))
        << "the three photos, in the order picked";
    EXPECT_FALSE(visibleAlert());
  }
  // The widths of the tray's working copies, in tray order.
  std::vector<int> trayPhotoWidths() {
    std::vector<int> widths;
    for (const auto& photo : contents().photos()) widths.push_back(photo->image()->pixelWidth());
    return widths;
  }
  std::string storedFlickrToken() {
    return quilt::AccountStore(quilt::documentPath("upload.sqlite"))
        .getFromDB(quilt::SearchFlickrPhoto::kTable, quilt::SearchFlickrPhoto::kTokenKey, false)
        .value_or("");
  }
  void storeFlickrToken() {
    const quilt::AccountStore store(quilt::documentPath("upload.sqlite"));
    store.checkDB("flickr", quilt::AccountStore::kNarrowObjectWidth);
    store.setToDB("flickr", "authtoken", share_test::kFixtureToken, false);
  }
  // The set list of the photo service's import opened with a stored token.
  std::shared_ptr<quilt::SearchFlickrPhoto> openFlickrSignedIn() {
    storeFlickrToken();
    auto screen = openFromSourceMenu<quilt::SearchFlickrPhoto>(kFlickrButton);
    if (screen) {
      EXPECT_TRUE(runBoth([&] { return !screen->albumRows().empty(); }));
    }
    return screen;
  }

  std::shared_ptr<shell_test::RecordingBrowser> browser = std::make_shared<shell_test::RecordingBrowser>();
};

TEST_F(PhotoImportRoad, FlickrLoginASetThreePhotosOverTwoPagesIntoTheTray) {
  share_test::FlickrFake flickr;
  share_test::FlickrAlbumFake albums(flickr,
                                     {{"72157001", "Harbour", 25}, {"72157002", "Empty", 0}, {"", "", 3}});
  auto screen = openFromSourceMenu<quilt::SearchFlickrPhoto>(kFlickrButton);
  ASSERT_TRUE(screen) << "the source menu has the photo service's button and it opens the import";

  // No token yet: the web login, in the user's browser.
  ASSERT_TRUE(runBoth([&] { return screen->loginView() && !screen->busy(); }));
  ASSERT_EQ(browser->opened.size(), 1u);
  EXPECT_NE(browser->opened[0].find(std::string("frob=") + share_test::kFixtureFrob), std::string::npos);
  tap(*screen->loginView()->acceptButton());
  ASSERT_TRUE(runBoth([&] { return !screen->albumRows().empty(); }));
  host->advance(0.6);
  EXPECT_EQ(storedFlickrToken(), share_test::kFixtureToken);
  EXPECT_EQ(screen->albumRows(),
            (std::vector<quilt::ImportAlbumRow>{
                {"Harbour", "25", quilt::flickrSquarePhotoURL(albums.photoOf({"72157001", "", 0}, 0))},
                {"Empty", "0", quilt::flickrSquarePhotoURL(albums.photoOf({"72157002", "", 0}, 0))},
                {"Other Archives", "3", quilt::flickrSquarePhotoURL(albums.photoOf({"", "", 3}, 0))}}));

  pickThreePhotosOverTwoPagesIntoTheTray(*screen, 0);
  EXPECT_TRUE(flickr.signatureFaults().empty());
}

TEST_F(PhotoImportRoad, WebAlbumLoginPanelAnAlbumOf45AndThreePhotosIntoTheTray) {
  share_test::WebAlbumFake web;
  auto screen = openFromSourceMenu<quilt::SearchGooglePhoto>(kWebAlbumButton);
  ASSERT_TRUE(screen) << "the source menu has the web albums' button and it opens the import";
  auto panel = screen->loginView();
  ASSERT_TRUE(panel) << "no stored account: the login panel";
  panel->userNameField()->setText("someone@example.com");
  panel->userPasswordField()->setText("secret words");
  tap(*panel->navigationBar()->rightView());
  ASSERT_TRUE(runBoth([&] { return !screen->albumRows().empty() && !screen->progress(); }));
  host->advance(0.6);
  EXPECT_EQ(
      screen->albumRows(),
      (std::vector<quilt::ImportAlbumRow>{{"Harbour", "45", web.service.url("/photos/abc/s72/p0.jpg")}}));
  const quilt::AccountStore store(quilt::documentPath("upload.sqlite"));
  EXPECT_EQ(store.getFromDB("picasa", "id", false), "someone@example.com");
  EXPECT_EQ(store.getFromDB("picasa", "pass", true), "secret words");

  auto grid = openAlbum(*screen, 0);
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->pickableCells(), 20);
  grid->tapCell(0);
  ASSERT_TRUE(grid->turnPage());
  EXPECT_EQ(grid->pickableCells(), 20);
  grid->tapCell(19);
  ASSERT_TRUE(grid->turnPage());
  EXPECT_EQ(grid->pickableCells(), 5);
  EXPECT_FALSE(screen->grid()->moreItem()->isEnabled());
  grid->tapCell(4);
  grid->tapDone();
  host->advance(0.6);
  waitForLoading();
  EXPECT_FALSE(parent->presentedViewController());
  EXPECT_EQ(trayPhotoWidths(), (std::vector<int>{100, 139, 144}));
}

// How the import ends after two photos were picked, and what reaches the tray.
TEST_F(PhotoImportRoad, EndingsDecideWhatTheTrayLoads) {
  share_test::FlickrFake flickr;
  share_test::FlickrAlbumFake albums(flickr, {{"72157001", "Harbour", 25}});
  struct Case {
    const char* ending;
    std::vector<int> widths;
  } const cases[] = {{"done", {101, 102}}, {"cancel", {}}, {"sets then close", {101, 102}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending);
    while (contents().getPhotoCount() > 0) contents().removePhotoAt(0);
    auto screen = openFlickrSignedIn();
    ASSERT_TRUE(screen);
    auto grid = openAlbum(*screen, 0);
    ASSERT_TRUE(grid);
    grid->tapCell(1);
    grid->tapCell(2);
    const std::string ending = c.ending;
    if (ending == "done") {
      grid->tapDone();
    } else if (ending == "cancel") {
      grid->tapCancel();
    } else {
      grid->tapBack();
      host->advance(PhotoImportScreen::kSlideSeconds + 0.1);
      EXPECT_FALSE(screen->grid());
      EXPECT_TRUE(parent->presentedViewController()) << "back at the set list";
      tap(*screen->navigationBar()->leftView());
    }
    host->advance(0.6);
    waitForLoading();
    EXPECT_FALSE(parent->presentedViewController());
    EXPECT_EQ(trayPhotoWidths(), c.widths);
    EXPECT_EQ(browse().getPickingCount(), 0);
  }
}

TEST_F(PhotoImportRoad, OtherAccountForgetsTheLoginAndOpensAFreshScreen) {
  share_test::FlickrFake flickr;
  share_test::FlickrAlbumFake albums(flickr, {{"72157001", "Harbour", 5}});
  auto flickrScreen = openFlickrSignedIn();
  ASSERT_TRUE(flickrScreen);
  EXPECT_FALSE(flickrScreen->loginView()) << "a stored token the service takes opens the list at once";
  tap(*flickrScreen->navigationBar()->rightView());
  host->advance(1.5);
  EXPECT_EQ(storedFlickrToken(), "");
  auto fresh = std::dynamic_pointer_cast<quilt::SearchFlickrPhoto>(parent->presentedViewController());
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, flickrScreen);
  ASSERT_TRUE(runBoth([&] { return fresh->loginView() && !fresh->busy(); }));
  tap(*fresh->loginView()->cancelButton());  // the login page's cancel closes the import by itself
  host->advance(1);
  ASSERT_FALSE(parent->presentedViewController());

  share_test::WebAlbumFake web;
  quilt::storeClientLoginAccount(quilt::documentPath("upload.sqlite"), "picasa", "a@example.com", "pw");
  auto google = openFromSourceMenu<quilt::SearchGooglePhoto>(kWebAlbumButton);
  ASSERT_TRUE(google);
  ASSERT_TRUE(runBoth([&] { return !google->albumRows().empty(); }));
  EXPECT_FALSE(google->loginView()) << "the stored account signed in";
  tap(*google->navigationBar()->rightView());
  host->advance(1.5);
  auto again = std::dynamic_pointer_cast<quilt::SearchGooglePhoto>(parent->presentedViewController());
  ASSERT_TRUE(again);
  EXPECT_NE(again, google);
  EXPECT_TRUE(again->loginView()) << "the account was forgotten: the login panel";
  const quilt::AccountStore store(quilt::documentPath("upload.sqlite"));
  EXPECT_FALSE(store.getFromDB("picasa", "id", false));
  tap(*again->loginView()->navigationBar()->leftView());  // the panel's CLOSE cancels the import
  host->advance(0.6);
  EXPECT_FALSE(parent->presentedViewController());
}

TEST_F(PhotoImportRoad, TheTraysLimitRefusesPicksBeyondItAndAFailedDownloadIsReported) {
  share_test::WebAlbumFake web;
  web.missing = {1};
  const int maximum = quilt::maxPhotoCountForPhotoType(tray->photoType());
  loadSolidPhotos(maximum - 2);
  quilt::storeClientLoginAccount(quilt::documentPath("upload.sqlite"), "picasa", "a@example.com", "pw");
  auto screen = openFromSourceMenu<quilt::SearchGooglePhoto>(kWebAlbumButton);
  ASSERT_TRUE(screen);
  ASSERT_TRUE(runBoth([&] { return !screen->albumRows().empty() && !screen->progress(); }));
  host->advance(0.6);
  auto grid = openAlbum(*screen, 0);
  ASSERT_TRUE(grid);
  grid->tapCell(0);
  grid->tapCell(1);
  grid->tapCell(2);  // beyond the tray's room
  host->advance(0.5);
  auto alert = visibleAlert();
  ASSERT_TRUE(alert) << "the tray's photo-limit alert";
  EXPECT_EQ(alert->tag(), quilt::BrowseViewController::kTooManyPhotosAlertTag);
  pressAlertButton(0);
  EXPECT_EQ(browse().getPickingCount(), 2);
  EXPECT_EQ(screen->imageUrls().size(), 3u) << "the screen keeps every address tapped";
  grid->tapDone();
  host->advance(0.6);
  waitForLoading();
  EXPECT_EQ(contents().getPhotoCount(), maximum - 1) << "the photo that could not be downloaded is left out";
  EXPECT_EQ(trayPhotoWidths().back(), 100);
  alert = visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->tag(), quilt::BrowseView::kLoadFailedAlertTag);
  EXPECT_NE(alert->message().find("p1.jpg"), std::string::npos) << alert->message();
}

TEST_F(PhotoImportRoad, FacebookOpenedDirectlyThreePhotosOverTwoPagesIntoTheTray) {
  share_test::FacebookAlbumFake facebook({{"501", "Harbour", 3}, {"540", "Forty", 40}});
  const quilt::AccountStore store(quilt::documentPath("upload.sqlite"));
  store.checkDB(quilt::SearchFacebookGraphPhoto::kTable);
  store.setToDB(quilt::SearchFacebookGraphPhoto::kTable, quilt::SearchFacebookGraphPhoto::kTokenKey,
                "stored-token", false);
  const auto session =
      quilt::openPhotoImport(*tray, [] { return quilt::SearchFacebookGraphPhoto::create(); });
  host->advance(0.6);
  auto screen = std::dynamic_pointer_cast<quilt::SearchFacebookGraphPhoto>(parent->presentedViewController());
  ASSERT_TRUE(screen) << "the import is presented over the tray";
  ASSERT_TRUE(runBoth([&] { return screen->albumRows().size() == 2 && !screen->progress(); }));
  host->advance(0.6);

  pickThreePhotosOverTwoPagesIntoTheTray(*screen, 1);
}

TEST_F(PhotoImportRoad, WithoutTheNetworkNothingOpens) {
  quilt::setReachabilityService({});
  EXPECT_FALSE(openFromSourceMenu<PhotoImportScreen>(kFlickrButton));
  auto alert = visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), quilt::localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"));
}

}  // namespace
