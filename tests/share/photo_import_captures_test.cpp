// How the photo imports look, compared with stored captures (tests/fixtures/share): the photo service's set
// list, the web albums' album list, the online grid with a photo picked, the web albums' login panel, and
// the social network's album list and grid, on the 480- and the 568-point phone. QUILT_UPDATE_FIXTURES=1
// writes them anew.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/file_utilities.h"
#include "platform/net/web_auth_session.h"
#include "share/kit/account_store.h"
#include "share/kit/client_login.h"
#include "share/photohosts/search_facebook_photo.h"
#include "share/photohosts/search_flickr_photo.h"
#include "share/photohosts/search_google_photo.h"
#include "tests/net/net_test_support.h"
#include "tests/share/facebook_album_fake.h"
#include "tests/share/flickr_album_fake.h"
#include "tests/share/recording_import_tray.h"
#include "tests/share/share_capture_screen.h"
#include "tests/share/web_album_fake.h"

namespace {

class PhotoImportCaptures : public share_test::ShareCaptureScreen {
 protected:
  void SetUp() override {
    ShareCaptureScreen::SetUp();
    if (IsSkipped()) return;
    std::filesystem::remove(quilt::documentPath("upload.sqlite"));
  }
  void TearDown() override {
    if (screen) screen->view()->removeFromSuperview();
    screen.reset();
    ShareCaptureScreen::TearDown();
  }
  template <class Screen>
  std::shared_ptr<Screen> show() {
    auto made = Screen::create();
    screen = made;
    made->setDelegate(tray);
    made->setDatabaseName("upload.sqlite");
    made->view()->setFrame(window->bounds());
    window->addSubview(made->view());
    made->initPage();
    return made;
  }
  // Waits for the rows and for every icon of them.
  void awaitRows() {
    ASSERT_TRUE(runBoth([&] { return !screen->albumRows().empty(); }));
    ASSERT_TRUE(runBoth([&] {
      for (const auto& icon : screen->albumIcons())
        if (!icon->bComplete()) return false;
      return true;
    }));
    host->advance(0.6);
  }
  void captureGridWithAPick(const std::string& name) {
    const auto cell = screen->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    host->tap(cell->convertRectToView(cell->bounds(), nullptr).center());
    ASSERT_TRUE(runBoth([&] { return screen->grid() != nullptr; }));
    host->advance(quilt::PhotoImportScreen::kSlideSeconds + 0.1);
    share_test::PhotoGridDriver grid(*host, screen->grid());
    ASSERT_TRUE(grid.waitForPage());
    grid.tapCell(5);
    EXPECT_TRUE(matchesScreen(name));
  }

  void flickrCaptures() {
    share_test::FlickrFake flickr;
    share_test::FlickrAlbumFake albums(flickr,
                                       {{"72157001", "Harbour", 25}, {"72157002", "Garden", 4}, {"", "", 3}});
    const quilt::AccountStore store(quilt::documentPath("upload.sqlite"));
    store.checkDB("flickr", quilt::AccountStore::kNarrowObjectWidth);
    store.setToDB("flickr", "authtoken", share_test::kFixtureToken, false);
    show<quilt::SearchFlickrPhoto>();
    awaitRows();
    EXPECT_TRUE(matchesScreen("photo_import_flickr_sets"));
    captureGridWithAPick("photo_import_grid");
  }
  void webAlbumCaptures() {
    share_test::WebAlbumFake web;
    auto google = show<quilt::SearchGooglePhoto>();
    ASSERT_TRUE(google->loginView());
    google->loginView()->userNameField()->setText("someone@example.com");
    EXPECT_TRUE(matchesScreen("photo_import_login"));
    google->loginView()->userPasswordField()->setText("secret words");
    google->loginView()->clickedApplyButton();
    awaitRows();
    EXPECT_TRUE(matchesScreen("photo_import_albums"));
  }

  void facebookCaptures() {
    share_test::FacebookAlbumFake facebook(
        {{"540", "Summer at the lake house", 23}, {"541", "Quilting bee", 6}, {"542", "Empty", 0}});
    const quilt::AccountStore store(quilt::documentPath("upload.sqlite"));
    store.checkDB(quilt::SearchFacebookGraphPhoto::kTable);
    store.setToDB(quilt::SearchFacebookGraphPhoto::kTable, quilt::SearchFacebookGraphPhoto::kTokenKey,
                  "stored-token", false);
    show<quilt::SearchFacebookGraphPhoto>();
    awaitRows();
    EXPECT_TRUE(matchesScreen("photo_import_facebook_albums"));
    captureGridWithAPick("photo_import_facebook_grid");
  }

  std::shared_ptr<share_test::RecordingTray> tray = std::make_shared<share_test::RecordingTray>();
  std::shared_ptr<quilt::PhotoImportScreen> screen;
};

class TallPhotoImportCaptures : public PhotoImportCaptures {
 protected:
  double screenHeight() const override { return 568; }
};

TEST_F(PhotoImportCaptures, FlickrSetsAndGridWithAPick) {
  flickrCaptures();
}
TEST_F(TallPhotoImportCaptures, FlickrSetsAndGridWithAPick) {
  flickrCaptures();
}
TEST_F(PhotoImportCaptures, WebAlbumLoginPanelAndAlbums) {
  webAlbumCaptures();
}
TEST_F(TallPhotoImportCaptures, WebAlbumLoginPanelAndAlbums) {
  webAlbumCaptures();
}

TEST_F(PhotoImportCaptures, FacebookAlbumsAndGridWithAPick) {
  facebookCaptures();
}
TEST_F(TallPhotoImportCaptures, FacebookAlbumsAndGridWithAPick) {
  facebookCaptures();
}

}  // namespace
