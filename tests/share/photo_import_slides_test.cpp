// Where an album's grid goes when the user leaves it: the photo service's import slides it back out to the
// right, the web albums' import slides it down below the screen. Both slide it in from the right.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/file_utilities.h"
#include "share/kit/account_store.h"
#include "share/photohosts/search_flickr_photo.h"
#include "share/photohosts/search_google_photo.h"
#include "tests/share/flickr_album_fake.h"
#include "tests/share/photo_grid_driver.h"
#include "tests/share/share_view_test_support.h"
#include "tests/share/web_album_fake.h"

namespace {

using quilt::PhotoImportScreen;

struct ImportGridSlides : share_test::HeadlessShareScreen {
  void SetUp() override { std::filesystem::remove(quilt::documentPath("upload.sqlite")); }

  quilt::AccountStore store() const { return quilt::AccountStore(quilt::documentPath("upload.sqlite")); }

  // Opens the screen with its stored login, waits for its albums, opens the first and leaves it by the
  // ending; answers the grid's frame halfway through the slide out and at its end.
  std::pair<gfx::Rect, gfx::Rect> leaveGrid(const std::shared_ptr<PhotoImportScreen>& screen,
                                            void (share_test::PhotoGridDriver::*ending)()) {
    screen->setDatabaseName("upload.sqlite");
    window->addSubview(screen->view());
    screen->initPage();
    EXPECT_TRUE(runBoth([&] { return !screen->albumRows().empty() && !screen->progress(); }, 20));
    const auto cell = screen->tableView()->cellForRowAtIndexPath({0, 0});
    EXPECT_TRUE(cell);
    if (!cell) return {};
    host.tap(cell->convertRectToView(cell->bounds(), nullptr).center());
    EXPECT_TRUE(runBoth([&] { return screen->grid() != nullptr; }, 20));
    const auto grid = screen->grid();
    if (!grid) return {};
    EXPECT_EQ(grid->view()->presentationFrame().origin.x, 320) << "in from the right";
    host.advance(PhotoImportScreen::kSlideSeconds + 0.1);
    EXPECT_EQ(grid->view()->frame(), screen->view()->bounds());
    share_test::PhotoGridDriver driver(host, grid);
    (driver.*ending)();
    host.advance(PhotoImportScreen::kSlideSeconds / 2);
    const gfx::Rect halfway = grid->view()->presentationFrame();
    host.advance(PhotoImportScreen::kSlideSeconds / 2 + 0.1);
    EXPECT_FALSE(grid->view()->superview()) << "gone once the slide has ended";
    screen->view()->removeFromSuperview();
    return {halfway, grid->view()->frame()};
  }
};

TEST_F(ImportGridSlides, ThePhotoServicesGridGoesBackOutToTheRight) {
  share_test::FlickrFake flickr;
  share_test::FlickrAlbumFake albums(flickr, {{"72157001", "Harbour", 3}});
  store().checkDB("flickr", quilt::AccountStore::kNarrowObjectWidth);
  store().setToDB("flickr", "authtoken", share_test::kFixtureToken, false);
  for (const auto ending : {&share_test::PhotoGridDriver::tapBack, &share_test::PhotoGridDriver::tapDone,
                            &share_test::PhotoGridDriver::tapCancel}) {
    const auto [halfway, end] = leaveGrid(quilt::SearchFlickrPhoto::create(), ending);
    EXPECT_GT(halfway.origin.x, 0);
    EXPECT_LT(halfway.origin.x, 320);
    EXPECT_EQ(halfway.origin.y, 0);
    EXPECT_EQ(end.origin, (gfx::Point{320, 0}));
  }
}

TEST_F(ImportGridSlides, TheWebAlbumsGridGoesDownBelowTheScreen) {
  share_test::WebAlbumFake web;
  store().checkDB(quilt::SearchGooglePhoto::kTable);
  store().setToDB(quilt::SearchGooglePhoto::kTable, "id", std::string("someone@example.com"), false);
  store().setToDB(quilt::SearchGooglePhoto::kTable, "pass", std::string("secret words"), true);
  for (const auto ending : {&share_test::PhotoGridDriver::tapBack, &share_test::PhotoGridDriver::tapDone,
                            &share_test::PhotoGridDriver::tapCancel}) {
    const auto [halfway, end] = leaveGrid(quilt::SearchGooglePhoto::create(), ending);
    EXPECT_EQ(halfway.origin.x, 0);
    EXPECT_GT(halfway.origin.y, 0);
    EXPECT_LT(halfway.origin.y, 480);
    EXPECT_EQ(end.origin, (gfx::Point{0, 480}));
  }
}

}  // namespace
