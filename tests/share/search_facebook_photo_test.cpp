// The social network's photo import screen against the loopback fake: what the stored token leads to
// (the album list at once, or the sign-in panel asking for the user's photos, the test playing the
// browser), the album list (empty and unnumbered albums left out, an album whose photos fail listed
// without a cover), the grid's pages ending with the album's last photo, and another account.
#include "share/photohosts/search_facebook_photo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/file_utilities.h"
#include "foundation/localized_text.h"
#include "platform/net/web_auth_session.h"
#include "share/kit/account_store.h"
#include "tests/net/net_test_support.h"
#include "tests/share/facebook_album_fake.h"
#include "tests/share/fakes/false_successes.h"
#include "tests/share/recording_import_tray.h"
#include "tests/share/share_view_test_support.h"

namespace {

using quilt::ImportAlbumRow;
using quilt::SearchFacebookGraphPhoto;
using share_test::FacebookAlbumFake;
using share_test::FacebookAlbumSpec;
using share_test::RecordingTray;

// NavigatingBrowser records each URL opened in `opened`. The tests count these entries to tell a
// sign-in from the list shown at once.
struct FacebookImport : share_test::HeadlessShareScreen {
  std::shared_ptr<net_test::NavigatingBrowser> browser = std::make_shared<net_test::NavigatingBrowser>();
  std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
  std::shared_ptr<RecordingTray> tray = std::make_shared<RecordingTray>();
  std::shared_ptr<SearchFacebookGraphPhoto> screen;

  void SetUp() override {
    share_test::setOnline(true);
    net::setBrowserOpener(browser);
    window->setRootViewController(root);
    // Each test starts with no database file, so open() leads to the sign-in unless the test calls
    // storeToken first.
    std::filesystem::remove(quilt::documentPath("upload.sqlite"));
  }
  void TearDown() override {
    // The screen is taken down, then the browser is drained and the opener reset, so the next test
    // starts with none of them.
    if (screen) screen->view()->removeFromSuperview();
    screen.reset();
    browser->waitUntilIdle();
    net::setBrowserOpener(nullptr);
    HeadlessShareScreen::TearDown();
  }
  quilt::AccountStore store() const { return quilt::AccountStore(quilt::documentPath("upload.sqlite")); }
  void storeToken(const std::string& token) {
    // checkDB makes the table before the write, because storeToken may run on a file that was just
    // removed.
    store().checkDB(SearchFacebookGraphPhoto::kTable);
    store().setToDB(SearchFacebookGraphPhoto::kTable, SearchFacebookGraphPhoto::kTokenKey, token, false);
  }
  std::string storedToken() const {
    return store()
        .getFromDB(SearchFacebookGraphPhoto::kTable, SearchFacebookGraphPhoto::kTokenKey, false)
        .value_or("");
  }
  // Opens the screen and waits until it has either a panel up or its list.
  void open() {
    screen = SearchFacebookGraphPhoto::create();
    screen->setDelegate(tray);
    screen->setDatabaseName("upload.sqlite");
    root->view()->addSubview(screen->view());
    screen->initPage();
    // progress() turning false means either a panel or the list is up. The extra second lets
    // pending timers run before the test looks.
    ASSERT_TRUE(runBoth([&] { return !screen->progress(); }, 30));
    host.advance(1);
  }
  // Opens the album of the row and waits for the grid's first page.
  std::unique_ptr<share_test::PhotoGridDriver> openAlbum(int row) {
    const auto cell = screen->tableView()->cellForRowAtIndexPath({0, row});
    if (!cell) return nullptr;
    // The tap goes through the host at the cell's centre in window coordinates, converted to a nil
    // view, as a finger would land.
    host.tap(cell->convertRectToView(cell->bounds(), nullptr).center());
    host.runPending();
    // No grid means the album did not open; the caller's ASSERT on the null driver then fails.
    if (!screen->grid()) return nullptr;
    // Advancing past the slide time lets the grid finish appearing before its first page is
    // awaited.
    host.advance(quilt::PhotoImportScreen::kSlideSeconds + 0.1);
    auto driver = std::make_unique<share_test::PhotoGridDriver>(host, screen->grid());
    EXPECT_TRUE(driver->waitForPage());
    return driver;
  }
};

// The stored token holds only when the service names the user it belongs to: any other reply to the check
// leads to the sign-in, as a refusal does.
TEST_F(FacebookImport, OnlyTheServicesAnswerOfSuccessKeepsTheStoredToken) {
  FacebookAlbumFake facebook({{"501", "Harbour", 3}});
  const auto me =
      share_fakes::CannedReply::text(200, R"({"id":"100001","name":"Quilter"})", "application/json");
  const auto refused = share_fakes::CannedReply::text(
      400, R"({"error":{"type":"OAuthException","message":"Session has expired"}})", "application/json");
  // falseSuccesses supplies replies to /me that are not the real answer naming the user. Each one
  // must lead to the sign-in, as the refusal does.
  for (const auto& each : share_fakes::falseSuccesses(facebook.service, me, refused)) {
    SCOPED_TRACE(each.name);
    // Each case starts from a fresh file holding the same stale token, so the token a previous
    // case's sign-in stored does not carry over.
    std::filesystem::remove(quilt::documentPath("upload.sqlite"));
    storeToken("stored-token");
    browser->opened.clear();
    facebook.service.onPath("/me", each.reply);
    open();
    // A list after exactly one browser opening, with the panel's token now stored, shows that the
    // stale token was dropped.
    ASSERT_TRUE(runBoth([&] { return !screen->albumRows().empty() && !screen->progress(); }, 30));
    EXPECT_EQ(browser->opened.size(), 1u);
    EXPECT_EQ(storedToken(), share_test::kFacebookAlbumToken);
    ASSERT_TRUE(runBoth([&] { return !screen->dialog(); }));
    // The screen is taken down between cases, and open() makes a new one each time.
    screen->view()->removeFromSuperview();
  }
  // Last comes the real answer: no browser opens, the list appears at once, and the stored token
  // is kept unchanged.
  std::filesystem::remove(quilt::documentPath("upload.sqlite"));
  storeToken("stored-token");
  browser->opened.clear();
  facebook.service.onPath("/me", me);
  open();
  EXPECT_TRUE(browser->opened.empty());
  EXPECT_EQ(screen->albumRows().size(), 1u);
  EXPECT_EQ(storedToken(), "stored-token");
}

TEST_F(FacebookImport, TheStoredTokenDecidesBetweenTheListAndTheSignIn) {
  FacebookAlbumFake facebook({{"501", "Harbour", 3}});
  struct Case {
    const char* name;
    std::string stored;  // "" for none
    bool expired;
    bool panel;  // the sign-in panel, else the list at once
  } const cases[] = {
      {"valid", "stored-token", false, false},
      {"none stored", "", false, true},
      {"expired", "stored-token", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(quilt::documentPath("upload.sqlite"));
    facebook.expired = c.expired;
    browser->opened.clear();
    if (!c.stored.empty()) storeToken(c.stored);
    // This is counted before open() because the fake's log spans all cases. One check is expected
    // only when a token was stored: for the valid case, 0 before and 1 after.
    const size_t checks = facebook.service.requestsTo("path:/me").size();
    open();
    EXPECT_EQ(facebook.service.requestsTo("path:/me").size(), checks + (c.stored.empty() ? 0 : 1));
    if (c.panel) {
      // The panel asks for the photos too; the browser comes back with a new token.
      ASSERT_TRUE(runBoth([&] { return !screen->albumRows().empty() && !screen->progress(); }, 30));
      ASSERT_EQ(browser->opened.size(), 1u);
      EXPECT_NE(browser->opened[0].find("user_photos"), std::string::npos) << browser->opened[0];
      EXPECT_EQ(storedToken(), share_test::kFacebookAlbumToken);
      // The album request carries the new token percent-encoded, so its two signs arrive as %7C
      // and %2B.
      EXPECT_EQ(facebook.service.requestsTo("path:/me/albums").back().query,
                "access_token=EAAB%7Cphoto%2Btoken");
    } else {
      EXPECT_TRUE(browser->opened.empty());
      EXPECT_FALSE(screen->dialog());
      EXPECT_EQ(facebook.service.requestsTo("path:/me/albums").back().query, "access_token=stored-token");
    }
    EXPECT_EQ(screen->albumRows().size(), 1u);
    // Waiting until no dialog remains keeps one case's panel from closing into the next.
    ASSERT_TRUE(runBoth([&] { return !screen->dialog(); }));
    screen->view()->removeFromSuperview();
  }
}

TEST_F(FacebookImport, ThePanelCancelledLeavesAnEmptyListAndCloseEndsTheImport) {
  FacebookAlbumFake facebook({{"501", "Harbour", 3}});
  open();
  // With no token stored, open() ends with the sign-in panel up.
  ASSERT_TRUE(screen->dialog());
  screen->dialog()->closeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  ASSERT_TRUE(runBoth([&] { return !screen->dialog(); }));
  EXPECT_TRUE(screen->albumRows().empty());
  // Cancelling asks for no albums at all.
  EXPECT_TRUE(facebook.service.requestsTo("path:/me/albums").empty());
  // cancelButton ends the import, and the tray records a single "close".
  screen->cancelButton();
  EXPECT_EQ(tray->endings, std::vector<std::string>{"close"});
}

TEST_F(FacebookImport, TheAlbumListLeavesOutEmptyAlbumsAndKeepsOnesWhosePhotosFailed) {
  // The fourth field is the count as the reply writes it, and the fifth makes that album's photos
  // fail. 502 has zero photos, 504 a quoted word, 505 a negative number and 506 a quoted numeral.
  FacebookAlbumFake facebook({{"501", "Harbour", 25},
                              {"502", "Empty", 0},
                              {"503", "Broken", 4, "4", true},
                              {"504", "Uncounted", 2, "\"none\""},
                              {"505", "Negative", 2, "-3"},
                              {"506", "Texted count", 2, "\"2\""}});
  storeToken("stored-token");
  open();
  ASSERT_TRUE(runBoth([&] { return !screen->albumRows().empty(); }));
  // Only 501, 503 and 506 are listed, so a quoted numeral is read as a count while zero, a word
  // and a negative are dropped. Broken keeps its count but has an empty cover, because its photos
  // failed.
  EXPECT_EQ(screen->albumRows(),
            (std::vector<ImportAlbumRow>{{"Harbour", "25", facebook.pictureOf("501", 0)},
                                         {"Broken", "4", ""},
                                         {"Texted count", "2", facebook.pictureOf("506", 0)}}));
  // Every listed album's photos were asked for whole, none of the left-out ones.
  for (const char* id : {"501", "503", "506"}) {
    const auto asked = facebook.service.requestsTo(std::string("path:/") + id + "/photos");
    ASSERT_EQ(asked.size(), 1u) << id;
    EXPECT_EQ(asked[0].query, "access_token=stored-token&limit=0");
  }
  for (const char* id : {"502", "504", "505"})
    EXPECT_TRUE(facebook.service.requestsTo(std::string("path:/") + id + "/photos").empty()) << id;
  EXPECT_EQ(screen->navigationBar()->topItem()->title(), quilt::localizedText("Photos"));
}

TEST_F(FacebookImport, PagesEndWithTheAlbumsLastPhoto) {
  FacebookAlbumFake facebook({{"520", "Twenty", 20},
                              {"540", "Forty", 40},
                              {"523", "Twenty-three", 23},
                              {"503", "Broken", 4, "4", true}});
  storeToken("stored-token");
  open();
  ASSERT_TRUE(runBoth([&] { return screen->albumRows().size() == 4; }));
  struct Case {
    int row;
    std::vector<int> pickable;  // per page, MORE tapped between them
  } const cases[] = {{0, {20}}, {1, {20, 20}}, {2, {20, 3}}, {3, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(screen->albumRows()[static_cast<size_t>(c.row)].title);
    auto grid = openAlbum(c.row);
    ASSERT_TRUE(grid);
    EXPECT_EQ(screen->grid()->navigationBar()->topItem()->title(),
              screen->albumRows()[static_cast<size_t>(c.row)].title);
    for (size_t page = 0; page < c.pickable.size(); ++page) {
      if (page > 0) {
        // Each later page is reached through MORE, and turnPage fails if no new page arrives.
        ASSERT_TRUE(grid->turnPage());
      }
      EXPECT_EQ(grid->pickableCells(), c.pickable[page]) << "page " << page + 1;
    }
    // The grid's page count equals the pages walked, so no empty page follows the album's last
    // photo.
    EXPECT_EQ(screen->grid()->page().pages, static_cast<int>(c.pickable.size()));
    // On the last page MORE says there is no more, when a full page has enabled it.
    if (screen->grid()->moreItem()->isEnabled()) {
      grid->tapMore();
      // dismissAlert returns the alert as title and message joined by "|".
      EXPECT_EQ(dismissAlert(), "Error|No more image.");
    }
    grid->tapBack();
    host.advance(quilt::PhotoImportScreen::kSlideSeconds + 0.1);
    // Back removes the grid once the slide ends, so the next case opens its album from the list
    // again.
    ASSERT_FALSE(screen->grid());
  }
}

TEST_F(FacebookImport, PicksReachTheTrayAndAnotherAccountForgetsTheToken) {
  FacebookAlbumFake facebook({{"540", "Forty", 40}});
  storeToken("stored-token");
  open();
  ASSERT_TRUE(runBoth([&] { return !screen->albumRows().empty(); }));
  auto grid = openAlbum(0);
  ASSERT_TRUE(grid);
  // The grid's back button is titled for the album list it returns to.
  EXPECT_EQ(screen->grid()->navigationBar()->topItem()->leftBarButtonItem()->title(),
            quilt::localizedText("Album"));
  // These are cells 3 and 7 of page one, then cell 0 of page two, which is the album's photo at
  // index 20 (20 per page). The tray gets their source URLs in tap order.
  grid->tapCell(3);
  grid->tapCell(7);
  ASSERT_TRUE(grid->turnPage());
  grid->tapCell(0);
  EXPECT_EQ(tray->urls, (std::vector<std::string>{facebook.sourceOf("540", 3), facebook.sourceOf("540", 7),
                                                  facebook.sourceOf("540", 20)}));
  EXPECT_EQ(screen->grid()->countLabel()->text(), "3 photos selected");
  // Done ends the import with the number of photos picked.
  grid->tapDone();
  EXPECT_EQ(tray->endings, std::vector<std::string>{"done 3"});
  // Lets the grid's slide finish before the list's own button is used.
  host.advance(quilt::PhotoImportScreen::kSlideSeconds + 0.1);

  // Another account ends the import with its own ending and deletes the stored token, so
  // storedToken falls back to "".
  screen->anotherAccountButton();
  EXPECT_EQ(tray->endings.back(), "other account");
  EXPECT_EQ(storedToken(), "");
}

}  // namespace
