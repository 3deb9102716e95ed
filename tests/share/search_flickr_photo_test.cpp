// The photo service's import screen on entry: what a stored token leads to (the set list, or the web
// login with the row kept or deleted), and the set list with or without "Other Archives".
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/file_utilities.h"
#include "foundation/service_endpoints.h"
#include "platform/core/user_defaults.h"
#include "platform/net/web_auth_session.h"
#include "share/kit/account_store.h"
#include "share/photohosts/search_flickr_photo.h"
#include "tests/net/net_test_support.h"
#include "tests/share/flickr_album_fake.h"
#include "tests/share/share_view_test_support.h"

namespace {

using quilt::SearchFlickrPhoto;
using share_fakes::CannedReply;

// FlickrFake answers the service's API methods by name. Each open() makes a fresh screen and
// attaches it directly to the window.
struct FlickrImportEntry : share_test::HeadlessShareScreen {
  share_test::FlickrFake flickr;
  std::shared_ptr<net_test::RecordingBrowserOpener> browser =
      std::make_shared<net_test::RecordingBrowserOpener>();
  std::shared_ptr<SearchFlickrPhoto> screen;

  void SetUp() override {
    net::setBrowserOpener(browser);
    std::filesystem::remove(quilt::documentPath("upload.sqlite"));
  }
  void TearDown() override {
    if (screen) screen->view()->removeFromSuperview();
    net::setBrowserOpener(nullptr);
    HeadlessShareScreen::TearDown();
  }
  quilt::AccountStore store() const { return quilt::AccountStore(quilt::documentPath("upload.sqlite")); }
  void open() {
    screen = SearchFlickrPhoto::create();
    screen->setDatabaseName("upload.sqlite");
    window->addSubview(screen->view());
    screen->initPage();
    // busy() turning false means the token check has ended and either the login view or the set
    // list is up.
    ASSERT_TRUE(runBoth([&] { return !screen->busy(); }));
    host.advance(1);
  }
};

TEST_F(FlickrImportEntry, TheStoredTokenDecidesBetweenTheListAndTheLogin) {
  share_test::FlickrAlbumFake albums(flickr, {{"72157001", "Harbour", 2}});
  // A loopback port with nothing listening means the token check gets no reply at all. This
  // differs from "refused", where the service answers with a failure.
  const std::string unreachable = "http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort());
  struct Case {
    const char* name;
    bool stored;
    std::function<void()> arrange;
    bool list;        // the set list, else the web login
    bool tokenStays;  // the stored row after the entry
  } const cases[] = {
      {"accepted", true, [] {}, true, true},
      {"none stored", false, [] {}, false, false},
      {"refused", true,
       [&] {
         // Only the refused case swaps in a failure reply to checkToken. The loop restores the
         // token reply after every case.
         flickr.service.onFlickrMethod("flickr.auth.checkToken",
                                       CannedReply::fixture("share/flickr/fail.xml"));
       },
       false, false},
      {"no reply", true,
       [&] { core::UserDefaults::standard().set(quilt::kFlickrAPIHostSetting, core::Value(unreachable)); },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(quilt::documentPath("upload.sqlite"));
    // The row is written before open(), so the screen finds a token to check.
    if (c.stored) {
      store().checkDB("flickr", quilt::AccountStore::kNarrowObjectWidth);
      store().setToDB("flickr", "authtoken", share_test::kFixtureToken, false);
    }
    c.arrange();
    open();
    EXPECT_EQ(!screen->loginView(), c.list);
    EXPECT_EQ(screen->albumRows().empty(), !c.list);
    // A refused token deletes the row, but no reply keeps it. For example, "no reply" expects the
    // login yet tokenStays is true.
    EXPECT_EQ(store().getFromDB("flickr", "authtoken", false).has_value(), c.tokenStays);
    screen->view()->removeFromSuperview();
    // The host setting and the checkToken reply are both restored after each case, so one case's
    // arrange does not reach the next.
    core::UserDefaults::standard().set(quilt::kFlickrAPIHostSetting, core::Value(flickr.service.baseURL()));
    flickr.service.onFlickrMethod("flickr.auth.checkToken", CannedReply::fixture("share/flickr/token.xml"));
  }
}

TEST_F(FlickrImportEntry, OtherArchivesOnlyWithPhotosInNoSet) {
  for (const int loose : {0, 4}) {
    // An entry with an empty id and title holds the photos in no set, and loose is their number.
    share_test::FlickrAlbumFake albums(flickr, {{"72157001", "Harbour", 2}, {"", "", loose}});
    store().checkDB("flickr", quilt::AccountStore::kNarrowObjectWidth);
    store().setToDB("flickr", "authtoken", share_test::kFixtureToken, false);
    open();
    ASSERT_FALSE(screen->albumRows().empty());
    // Four loose photos add a second row after the set; with none, only the set's row is listed.
    EXPECT_EQ(screen->albumRows().size(), loose ? 2u : 1u);
    if (loose) {
      EXPECT_EQ(screen->albumRows().back().title, "Other Archives");
      EXPECT_EQ(screen->albumRows().back().photos, "4");
      // The extra row is backed by a set with kOtherArchivesId rather than an id from the service.
      EXPECT_EQ(screen->photoSets().back()._id, SearchFlickrPhoto::kOtherArchivesId);
    }
    screen->view()->removeFromSuperview();
  }
}

}  // namespace
