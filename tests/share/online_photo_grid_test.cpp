// The online photo grid driven as a person would: pages of 20 from a list and from the photo service's
// signed pages (the loopback fakes), MORE and its fade counters, the last page, picking and the count
// label, the bar buttons, and hosts that answer with error pages or whole photos in place of thumbnails.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/loop_turns.h"
#include "share/kit/thumbnail_loader.h"
#include "share/photohosts/flickr_photo_pages.h"
#include "share/photohosts/online_photo_grid.h"
#include "share/photohosts/photo_list_pages.h"
#include "tests/net/net_test_support.h"
#include "tests/share/flickr_album_fake.h"
#include "tests/share/line_process.h"
#include "tests/share/load_bounds.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace {

using quilt::OnlinePhotoGrid;
using share_test::PhotoGridDriver;

// Records what the grid reports: each picked URL, and each bar-button ending as "back", "cancel"
// or "done".
class GridRecorder : public quilt::OnlinePhotoGridDelegate {
 public:
  void photoGridDidFinishPickingUrl(OnlinePhotoGrid&, const std::string& url) override {
    picked.push_back(url);
  }
  void photoGridDidCancel(OnlinePhotoGrid&) override { endings.push_back("cancel"); }
  void photoGridDidDone(OnlinePhotoGrid&) override { endings.push_back("done"); }
  void photoGridBackToAlbums(OnlinePhotoGrid&) override { endings.push_back("back"); }
  // The grid's count label reads the number of picks so far; repeated picks of the same URL count
  // again.
  int numberForPhotoGrid() override { return static_cast<int>(picked.size()); }
  // With 0 the label shows no upper limit, as in "3 photos selected"; a positive maximum shows "3
  // / 12".
  int maxNumberForPhotoGrid() override { return maximum; }
  std::vector<std::string> picked, endings;
  int maximum = 0;
};

// The grid is added to the headless window with the recorder as its delegate; the photos fake
// serves the thumbnails the lists point at.
struct PhotoGrid : share_test::HeadlessShareScreen {
  share_fakes::FakeService photos;
  std::shared_ptr<GridRecorder> recorder = std::make_shared<GridRecorder>();
  std::shared_ptr<OnlinePhotoGrid> grid;

  // A list of `count` photos on the fake, each with its thumbnail (those in `missing` on a port where no
  // server listens, so that they never arrive).
  std::vector<quilt::OnlinePhoto> listOf(int count, std::set<int> missing = {}) {
    std::vector<quilt::OnlinePhoto> list;
    const std::string thumbnail = share_test::jpegOf(72, 72, 90);
    for (int i = 0; i < count; ++i) {
      const std::string name = "/a/s72/p" + std::to_string(i) + ".jpg";
      photos.onPath(name, share_fakes::CannedReply::text(200, thumbnail, "image/jpeg"));
      // An unused loopback port has no server, so that thumbnail's request fails and its cell
      // never gets a picture.
      const std::string host = missing.count(i)
                                   ? "http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort())
                                   : photos.baseURL();
      // Each entry pairs a thumbnail URL under /a/s72/ with an original URL under /a/, which is
      // what a pick reports.
      list.push_back({host + name, photos.url("/a/p" + std::to_string(i) + ".jpg")});
    }
    return list;
  }
  PhotoGridDriver show(std::shared_ptr<quilt::PhotoPageSource> source, const std::string& title = "Harbour") {
    grid = OnlinePhotoGrid::create(std::move(source), title);
    grid->setDelegate(recorder);
    window->addSubview(grid->view());
    // searchPhoto asks for the first page; the returned driver waits for pages and taps on cells
    // and bar buttons.
    grid->searchPhoto();
    return PhotoGridDriver(host, grid);
  }
  std::string alertText() {
    const auto alert = share_test::findAlert(window);
    if (!alert) return "";
    // The alert is dismissed after its title and message are read, so the next case in a loop
    // starts without an alert.
    const std::string text = alert->title() + "|" + alert->message();
    alert->dismissWithClickedButtonIndex(0, false);
    host.advance(0.5);
    return text;
  }
};

// Cells are 75 points square, four to a row with a step of 79 across and 78 down from (4, 3). Cell
// 6 is row 1, column 2: (4 + 2 * 79, 3 + 78) = (162, 81). Cell 19 is row 4, column 3: (241, 315).
TEST_F(PhotoGrid, ScreenHasTheBarsTheCanvasAndTwentyCells) {
  show(std::make_shared<quilt::PhotoListPages>(listOf(0)));
  EXPECT_EQ(grid->navigationBar()->frame(), (gfx::Rect{0, 0, 320, 44}));
  EXPECT_EQ(grid->canvas()->frame(), (gfx::Rect{0, 44, 320, 392}));
  EXPECT_EQ(grid->toolbar()->frame(), (gfx::Rect{0, 436, 320, 44}));
  ASSERT_EQ(grid->cells().size(), 20u);
  EXPECT_EQ(grid->cells()[0]->frame(), (gfx::Rect{4, 3, 75, 75}));
  EXPECT_EQ(grid->cells()[6]->frame(), (gfx::Rect{162, 81, 75, 75}));
  EXPECT_EQ(grid->cells()[19]->frame(), (gfx::Rect{241, 315, 75, 75}));
  EXPECT_EQ(grid->countLabel()->text(), "0 photos selected");
  EXPECT_FALSE(grid->moreItem()->isEnabled());
}

// The list's pages: how many photos each page shows, and whether MORE is enabled on it.
TEST_F(PhotoGrid, ListPagesOfTwentyAndMoreOnlyAfterAFullPage) {
  struct Case {
    int records;
    std::vector<int> shown;  // per page, MORE pressed between them
  } const cases[] = {{45, {20, 20, 5}}, {40, {20, 20, 0}}, {20, {20, 0}}, {7, {7}}, {0, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    auto driver = show(std::make_shared<quilt::PhotoListPages>(listOf(c.records)));
    for (size_t page = 0; page < c.shown.size(); ++page) {
      ASSERT_TRUE(page == 0 ? driver.waitForPage() : driver.turnPage());
      EXPECT_EQ(driver.pickableCells(), c.shown[page]) << "page " << page + 1;
      // MORE is enabled exactly when the page came back full with 20 pickable cells.
      EXPECT_EQ(grid->moreItem()->isEnabled(), c.shown[page] == 20) << "page " << page + 1;
      EXPECT_EQ(grid->page().page, static_cast<int>(page) + 1);
    }
    // The last page leaves MORE disabled: pressing it does nothing.
    driver.tapMore();
    // The wait covers any load that a stray MORE would start, so a second page number would show.
    host.advance(1.2);
    EXPECT_EQ(grid->page().page, static_cast<int>(c.shown.size()));
    EXPECT_EQ(alertText(), "");
    // Each case builds a new grid, so the previous one is taken off the window first.
    grid->view()->removeFromSuperview();
  }
}

// What is no thumbnail keeps its cell's placeholder: the cell cannot be picked, and MORE stays disabled
// for the page.
TEST_F(PhotoGrid, WhatIsNoThumbnailKeepsItsCellUnpickableAndMoreDisabled) {
  using share_fakes::CannedReply;
  // Each case spoils the thumbnail of cell 3 in a different way; a status other than 200, HTML, or
  // an empty body must all count as no thumbnail.
  const struct {
    const char* name;
    std::optional<CannedReply> reply;  // none: no server answers
  } cases[] = {
      {"no server", std::nullopt},
      {"a 404 page", CannedReply::text(404, "<html><body><h1>Not Found</h1></body></html>", "text/html")},
      {"a picture with a server error", CannedReply::text(500, share_test::jpegOf(72, 72, 40), "image/jpeg")},
      {"a page answered as found", CannedReply::text(200, "<html>moved</html>", "text/html")},
      {"no bytes", CannedReply::text(200, "", "image/jpeg")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder->picked.clear();
    // Without a reply, entry 3 points at a port with no server; otherwise its path on the fake is
    // rerouted to the case's reply.
    const auto list = listOf(25, c.reply ? std::set<int>{} : std::set<int>{3});
    if (c.reply) photos.onPath("/a/s72/p3.jpg", *c.reply);
    auto driver = show(std::make_shared<quilt::PhotoListPages>(list));
    ASSERT_TRUE(driver.waitForPage());
    // Twenty of the 25 entries are on the first page, and cell 3's is not a thumbnail, which
    // leaves 19.
    EXPECT_EQ(driver.pickableCells(), 19);
    EXPECT_FALSE(grid->cells()[3]->getEnableState());
    EXPECT_FALSE(grid->cells()[3]->_imgView()->image());
    // The page holds 20 entries, yet one thumbnail failed, so MORE stays disabled.
    EXPECT_FALSE(grid->moreItem()->isEnabled());
    driver.tapCell(3);
    EXPECT_TRUE(recorder->picked.empty()) << "a cell without its thumbnail is not picked";
    driver.tapCell(2);
    EXPECT_EQ(recorder->picked, std::vector<std::string>{list[2].originalURL});
    grid->view()->removeFromSuperview();
  }
}

// A host serving whole photos as thumbnails: each is decoded on a worker no larger than its cell, one
// longer than a thumbnail may be is not kept, missing files' pages show nothing, and the window never
// stalls. The host is a web server in a process of its own, so that only the grid's work is measured.
TEST_F(PhotoGrid, BigThumbnailsLoadFittedWithoutStallingTheWindowOrFillingTheMemory) {
  const std::string big = share_test::jpegOf(6000, 4000, 90);
  // The whole photo must fit under the loader's byte limit, so only its decoded size is tested
  // here.
  ASSERT_LT(big.size(), quilt::ThumbnailLoader::kMaxBytes);
  const std::string folder = share_test::scratchRoot() + "/big_thumbnails";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/big.jpg", std::ios::binary) << big;
  // The same picture with more bytes after its end than a thumbnail may have.
  std::ofstream(folder + "/long.jpg", std::ios::binary)
      << big << std::string(quilt::ThumbnailLoader::kMaxBytes, '\0');
  share_test::LineProcess server;
  // The server runs as a separate process, so its own work counts neither toward this process's
  // memory nor toward its main loop.
  ASSERT_TRUE(server.start(
      {"/usr/bin/python3", std::string(QUILT_SOURCE_DIR) + "/tests/share/servers/serve_folder.py", folder}));
  // The server's first output line is taken as its base URL, waiting at most 30 seconds.
  const auto base = server.readLine(30);
  ASSERT_TRUE(base);
  enum Kind { kBig, kTooLong, kMissing };
  // In each group of five, index 4 is a missing file, index 3 the over-long file, and indexes 0 to
  // 2 the big one: 12 big, 4 too long and 4 missing among the 20.
  const auto kindOf = [](int i) { return i % 5 == 4 ? kMissing : i % 5 == 3 ? kTooLong : kBig; };
  std::vector<quilt::OnlinePhoto> list;
  for (int i = 0; i < 20; ++i) {
    const char* file = kindOf(i) == kBig ? "/big.jpg" : kindOf(i) == kTooLong ? "/long.jpg" : "/gone.jpg";
    // The "?n=" query gives every cell its own URL, so no two cells share a request.
    list.push_back({*base + file + "?n=" + std::to_string(i), *base + "/full/" + std::to_string(i)});
  }

  // The grid on screen, as it slides in before its first page is asked for.
  grid = OnlinePhotoGrid::create(std::make_shared<quilt::PhotoListPages>(list), "Harbour");
  grid->setDelegate(recorder);
  window->addSubview(grid->view());
  // The slide-in runs before the measurements start, so its frames do not count toward the longest
  // turn.
  host.advance(0.1);

  // The memory baseline and the longest-turn counter are both reset right before the first page is
  // asked for.
  share_test::MemoryPeak memory;
  core::resetLongestMainLoopTurn();
  grid->searchPhoto();
  const bool loaded = share_test::runBothUntil(
      host,
      [&] {
        if (grid->loading()) return false;
        for (const auto& cell : grid->cells())
          if (cell->isLoading()) return false;
        return true;
      },
      60);
  const double turn = core::longestMainLoopTurnCpuSeconds();
  const int64_t grown = memory.grownBytes();
  ASSERT_TRUE(loaded);
  std::printf("  memory grown %.1f MB, longest turn %.1f ms of the main thread's processor\n",
              static_cast<double>(grown) / 1048576, turn * 1000);
  // 20 pictures of 6000 x 4000 decoded whole took 1.5 GB here and held the main thread 0.8-1.5 s a turn.
  EXPECT_GE(grown, 0);
  EXPECT_LT(grown, share_test::kMemoryGrowthBound) << "grew by " << grown << " bytes";
  EXPECT_LT(turn, share_test::kLongestTurnBound) << "the main thread's longest turn, in processor seconds";

  // The fade has to end before the cells' pictures and pickable states are read.
  host.advance(quilt::AsyncPhotoView::kFadeSeconds + 0.1);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const auto& cell = grid->cells()[static_cast<size_t>(i)];
    const auto& picture = cell->_imgView()->image();
    EXPECT_EQ(cell->getEnableState(), kindOf(i) == kBig);
    ASSERT_EQ(picture != nullptr, kindOf(i) == kBig);
    if (!picture) continue;
    // The 6000 x 4000 photo is fitted to the 75-point cell: 75 across and 4000 * 75 / 6000 = 50
    // down.
    EXPECT_EQ(picture->size(), (gfx::Size{75, 50})) << "fitted into the cell, aspect kept";
  }
  EXPECT_FALSE(grid->moreItem()->isEnabled());
}

TEST_F(PhotoGrid, EveryTapPicksAndOneCellIsDarkAtATime) {
  const auto list = listOf(8);
  auto driver = show(std::make_shared<quilt::PhotoListPages>(list));
  ASSERT_TRUE(driver.waitForPage());
  driver.tapCell(2);
  driver.tapCell(5);
  driver.tapCell(5);
  // Only eight photos are shown, so cell 12 is empty and tapping it picks nothing.
  driver.tapCell(12);  // empty
  EXPECT_EQ(recorder->picked,
            (std::vector<std::string>{list[2].originalURL, list[5].originalURL, list[5].originalURL}));
  // The shade moves to the cell tapped last; cell 5 keeps one shade, with alpha 0.3, after two
  // taps.
  EXPECT_TRUE(grid->cells()[2]->_imgView()->subviews().empty()) << "the earlier cell's shade went";
  ASSERT_EQ(grid->cells()[5]->_imgView()->subviews().size(), 1u);
  EXPECT_DOUBLE_EQ(grid->cells()[5]->_imgView()->subviews()[0]->backgroundColor().a, 0.3);
  EXPECT_EQ(grid->countLabel()->text(), "3 photos selected");
  recorder->maximum = 12;
  // updateItemCount has to be called for the label to take the new maximum.
  grid->updateItemCount();
  EXPECT_EQ(grid->countLabel()->text(), "3 / 12 photos selected");
}

TEST_F(PhotoGrid, ACellFadingInCannotBePickedYet) {
  const auto list = listOf(4);
  show(std::make_shared<quilt::PhotoListPages>(list));
  PhotoGridDriver driver(host, grid);
  ASSERT_TRUE(
      share_test::runBothUntil(host, [&] { return !grid->loading() && !grid->cells()[0]->isLoading(); }));
  driver.tapCell(0);
  EXPECT_TRUE(recorder->picked.empty());
  // Once the fade is over, the same tap picks.
  host.advance(1.1);
  driver.tapCell(0);
  EXPECT_EQ(recorder->picked.size(), 1u);
}

TEST_F(PhotoGrid, BarButtonsReportAndStopTheLoads) {
  struct Case {
    void (PhotoGridDriver::*tap)();
    const char* ending;
  } const cases[] = {{&PhotoGridDriver::tapBack, "back"},
                     {&PhotoGridDriver::tapCancel, "cancel"},
                     {&PhotoGridDriver::tapDone, "done"}};
  for (const Case& c : cases) {
    // A five-second delay keeps the thumbnails in flight when the bar button is tapped.
    photos.setDelay(5);  // the thumbnails are still on their way
    auto driver = show(std::make_shared<quilt::PhotoListPages>(listOf(20)));
    ASSERT_TRUE(share_test::runBothUntil(host, [&] { return !grid->loading(); }));
    EXPECT_TRUE(grid->cells()[0]->isLoading());
    recorder->endings.clear();
    (driver.*c.tap)();
    EXPECT_EQ(recorder->endings, std::vector<std::string>{c.ending});
    // Each bar button reports its ending once and also stops every cell's load.
    for (const auto& cell : grid->cells()) EXPECT_FALSE(cell->isLoading());
    grid->view()->removeFromSuperview();
    photos.setDelay(0);
  }
}

// The photo service's signed pages, 20 a page: its counters decide the last page.
struct FlickrGrid : PhotoGrid {
  share_test::FlickrFake flickr;
  std::unique_ptr<share_test::FlickrAlbumFake> albums;
  void serve(int count) {
    // Both albums hold `count` photos; the set with id "72157" is the one pages(true) asks for.
    albums = std::make_unique<share_test::FlickrAlbumFake>(
        flickr, std::vector<share_test::FakeFlickrAlbum>{{"72157", "Set", count}, {"", "", count}});
  }
  std::shared_ptr<quilt::FlickrPhotoPages> pages(bool inSet) {
    // The pages use the test API key, secret and fixture token; with no set id they list the
    // user's photos that are in no set.
    return std::make_shared<quilt::FlickrPhotoPages>(
        quilt::FlickrKeys{share_test::kTestAPIKey, share_test::kTestSecret}, share_test::kFixtureToken,
        inSet ? std::optional<std::string>("72157") : std::nullopt);
  }
};

TEST_F(FlickrGrid, PagesEndWithNoMoreImage) {
  struct Case {
    int count;
    bool inSet;
    std::vector<int> shown;
    bool moreAtEnd;  // MORE enabled on the last page (it then says "No more image.")
  } const cases[] = {{20, true, {20}, true},
                     {40, true, {20, 20}, true},
                     {25, false, {20, 5}, false},
                     {40, false, {20, 20}, true},
                     {0, true, {0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + (c.inSet ? " in a set" : " in no set"));
    serve(c.count);
    auto driver = show(pages(c.inSet), "ALBUM");
    for (size_t page = 0; page < c.shown.size(); ++page) {
      ASSERT_TRUE(page == 0 ? driver.waitForPage() : driver.turnPage());
      EXPECT_EQ(driver.pickableCells(), c.shown[page]) << "page " << page + 1;
    }
    EXPECT_EQ(grid->moreItem()->isEnabled(), c.moreAtEnd);
    if (c.moreAtEnd) {
      driver.tapMore();
      // Pressing MORE past the last page raises this alert and keeps the shown page.
      EXPECT_EQ(alertText(), "Error|No more image.");
      EXPECT_EQ(driver.pickableCells(), c.shown.back()) << "the page stays";
    }
    EXPECT_TRUE(flickr.signatureFaults().empty());
    grid->view()->removeFromSuperview();
  }
}

TEST_F(FlickrGrid, PageRequestsNameTheSetOrTheUserAndThePageAfterTheFirst) {
  serve(45);
  auto driver = show(pages(true));
  ASSERT_TRUE(driver.waitForPage());
  ASSERT_TRUE(driver.turnPage());
  const auto calls = flickr.callsOf("flickr.photosets.getPhotos");
  ASSERT_EQ(calls.size(), 2u);
  const auto names = [](const share_fakes::FormFields& fields) {
    std::vector<std::string> list;
    // api_sig depends on every other field, so only its name is compared, along with the order of
    // the fields.
    for (const auto& [name, value] : fields) list.push_back(name + "=" + (name == "api_sig" ? "" : value));
    return list;
  };
  const std::string key = std::string("api_key=") + share_test::kTestAPIKey,
                    token = std::string("auth_token=") + share_test::kFixtureToken;
  EXPECT_EQ(names(calls[0]), (std::vector<std::string>{"method=flickr.photosets.getPhotos", key, token,
                                                       "api_sig=", "per_page=20", "photoset_id=72157"}));
  // Only the second request names page=2, placed before photoset_id; the not-in-set requests put
  // it between user_id and per_page.
  EXPECT_EQ(names(calls[1]),
            (std::vector<std::string>{"method=flickr.photosets.getPhotos", key, token,
                                      "api_sig=", "per_page=20", "page=2", "photoset_id=72157"}));
  grid->view()->removeFromSuperview();

  auto loose = show(pages(false));
  ASSERT_TRUE(loose.waitForPage());
  ASSERT_TRUE(loose.turnPage());
  const auto other = flickr.callsOf("flickr.photos.getNotInSet");
  ASSERT_EQ(other.size(), 2u);
  EXPECT_EQ(names(other[0]), (std::vector<std::string>{"method=flickr.photos.getNotInSet", key, token,
                                                       "api_sig=", "user_id=me", "per_page=20"}));
  EXPECT_EQ(names(other[1]), (std::vector<std::string>{"method=flickr.photos.getNotInSet", key, token,
                                                       "api_sig=", "user_id=me", "page=2", "per_page=20"}));
  EXPECT_TRUE(flickr.signatureFaults().empty());
}

TEST_F(FlickrGrid, APageThatFailsShowsNothingAndKeepsTheCounters) {
  serve(45);
  albums->failingPages = {2};
  auto driver = show(pages(true));
  ASSERT_TRUE(driver.waitForPage());
  ASSERT_TRUE(driver.turnPage());
  EXPECT_EQ(driver.pickableCells(), 0);
  EXPECT_FALSE(grid->moreItem()->isEnabled());
  // The failed second page shows nothing and disables MORE, but the page count of 3 from the first
  // reply (45 photos, 20 a page) remains.
  EXPECT_EQ(grid->page().pages, 3);
  EXPECT_EQ(alertText(), "") << "no alert";
}

}  // namespace
