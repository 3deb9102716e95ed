// The gallery screen: its list, the images held around the focus while the strip moves, the counter, the
// stored offset, and removing, editing and sharing a work.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "foundation/defaults_access.h"
#include "foundation/localized_text.h"
#include "shell/album_list.h"
#include "shell/program_screens.h"
#include "tests/shell/gallery_fixture.h"

namespace {

using quilt::AlbumController;
using shell_test::GalleryTest;

// Thirty works are more than the thirteen pages the gallery keeps images for, the focus and twelve
// others. The window therefore has to slide and let pages go as the strip moves.
constexpr int kWorks = 30;

// Compares only the last path component, so the sample-order check is by folder name and not by
// full path.
std::string folderName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Works 0, 1 and 2 are made in that order. The list starts with the newest, work 2, and the saved
// works end with work 0. The stray notes.txt must not be counted, so workCount stays 3. Everything
// after the saved works is a sample, in ascending folder-name order.
TEST_F(GalleryTest, ListsSavedWorksNewestFirstThenTheSampleWorks) {
  shell_test::makeWorks(3);
  // Anything that is not a folder is passed over.
  shell_test::writeBytes(quilt::documentPath("local/gallery/notes.txt"), {'x'});
  const quilt::AlbumList list = quilt::makeAlbumList();
  ASSERT_EQ(list.workCount(), 3);
  EXPECT_EQ(list.folders[0], shell_test::workFolder(2));
  EXPECT_EQ(list.folders[2], shell_test::workFolder(0));
  for (int i = 3; i < list.count(); ++i) EXPECT_TRUE(list.isTutorial(i));
  EXPECT_TRUE(std::is_sorted(list.folders.begin() + 3, list.folders.end(),
                             [](const auto& a, const auto& b) { return folderName(a) < folderName(b); }));
}

TEST_F(GalleryTest, FolderNamesSortWithoutRegardToCase) {
  std::vector<std::string> names = {"b", "A", "a", "C"};
  quilt::sortFolderNames(names);
  // Because case is ignored, C sorts after b, whereas plain byte order would put C before both
  // lower-case letters.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "a", "b", "C"}));
}

TEST_F(GalleryTest, HoldsTheFocusAndTwelveNeighboursAsTheStripMoves) {
  // The 30 works of the example, without the samples after them.
  shell_test::makeWorks(kWorks);
  openGallery(true, savedWorksOnly);
  ASSERT_EQ(album->contentCount(), kWorks);
  // Page 0 shows at once; its twelve neighbours come from the loading thread.
  EXPECT_EQ(album->focus(), 0);
  EXPECT_TRUE(album->pages()[0]->currentImage());
  waitForLoader();
  // At focus 0 there is nothing to the left, so the thirteen-page window is pages 0 to 12.
  EXPECT_EQ(album->pagesWithImage(), range(0, 12));

  // A jump through the chooser shows page 13 at once and lets pages 0 to 6 go.
  album->albumPickingControllerDidDoneWithIndex(
      *std::make_shared<quilt::AlbumPickingController>(album->list()), 13);
  EXPECT_EQ(album->focus(), 13);
  EXPECT_EQ(album->scrollView()->contentOffset().x, 13 * AlbumController::kPageWidth);
  EXPECT_TRUE(album->pages()[13]->currentImage());
  // After the jump, page 13 is loaded at once, and pages 7 to 12 are still in the new window.
  // Pages 0 to 6 are more than six away and are dropped before the loader fills 14 to 19.
  EXPECT_EQ(album->pagesWithImage(), range(7, 13));
  waitForLoader();
  EXPECT_EQ(album->pagesWithImage(), range(7, 19));

  // Scrolling page by page to the right, then back to the left.
  struct Step {
    int page;
    int first, last;
  };
  // Each step expects the window focus - 6 to focus + 6, clamped to the strip. Page 14 gives 8 to
  // 20 and moving back to 15 gives 9 to 21. Page 29, the last, slides the window left to keep
  // thirteen pages, 17 to 29.
  for (const Step& step :
       {Step{14, 8, 20}, Step{15, 9, 21}, Step{16, 10, 22}, Step{15, 9, 21}, Step{29, 17, 29}}) {
    SCOPED_TRACE(step.page);
    album->scrollView()->setContentOffset({step.page * AlbumController::kPageWidth, 0});
    EXPECT_EQ(album->focus(), step.page);
    waitForLoader();
    const auto held = album->pagesWithImage();
    EXPECT_LE(held.size(), 13u);
    EXPECT_EQ(held, range(step.first, step.last));
  }
}

TEST_F(GalleryTest, AnImageDecodedAfterItsPageLeftTheWindowIsDropped) {
  shell_test::makeWorks(kWorks);
  openGallery();
  waitForLoader();
  // Scrolled quickly over the 30 works and the samples to the far end while pages were queued: only the
  // last thirteen pages hold their image.
  const int last = album->contentCount() - 1;
  for (int page = 1; page <= last; ++page)
    album->scrollView()->setContentOffset({page * AlbumController::kPageWidth, 0});
  waitForLoader();
  // Any image decoded for a page that has already left the window must be discarded. For a strip
  // of 35 pages, for example, last is 34 and only pages 22 to 34 may hold an image.
  EXPECT_EQ(album->pagesWithImage(), range(last - 12, last));
}

TEST_F(GalleryTest, OpensAtTheStoredOffsetAndStoresItWhenItGoes) {
  shell_test::makeWorks(5);
  // The stored value is in points: 640 / 320 puts the focus on page 2.
  quilt::setIntDefault("AlbumControllerX", 2 * 320);
  openGallery();
  EXPECT_EQ(album->focus(), 2);
  album->scrollView()->setContentOffset({3 * 320, 0});
  album->closeClicked();
  EXPECT_EQ(delegate->closed, 1);
  root->dismissViewController(false);
  album.reset();
  host.advance(0.5);
  // closeClicked only tells the delegate. The stored offset is read after the gallery is
  // dismissed, released and given half a second, and it must then be the final 960.
  EXPECT_EQ(quilt::intDefault("AlbumControllerX"), 3 * 320);
}

TEST_F(GalleryTest, AStoredOffsetOutsideTheStripOpensAtTheNearestPage) {
  shell_test::makeWorks(5);
  // 100000 lies past the end of the strip and -5000 before its start. The expected -1 stands for
  // the last page, because contentCount is known only once the gallery is open. The offset must
  // also snap to whole-page multiples of kPageWidth.
  for (auto [stored, expected] : {std::pair{int64_t{100000}, -1}, std::pair{int64_t{-5000}, 0}}) {
    quilt::setIntDefault("AlbumControllerX", stored);
    openGallery();
    const int last = album->contentCount() - 1;
    EXPECT_EQ(album->focus(), expected < 0 ? last : expected);
    EXPECT_EQ(album->scrollView()->contentOffset().x, album->focus() * AlbumController::kPageWidth);
    root->dismissViewController(false);
    album.reset();
    host.advance(0.5);
  }
}

// With three works, the newest, on page 0, is numbered 3, and the oldest, on page 2, is numbered
// 1. Sample pages switch to t numbers, and that check is skipped when the bundle holds no samples.
TEST_F(GalleryTest, TheCounterNumbersTheNewestWorkHighest) {
  shell_test::makeWorks(3);
  openGallery();
  EXPECT_EQ(album->labelTotal()->text(), "3");
  EXPECT_EQ(album->labelCount()->text(), "3");
  album->scrollView()->setContentOffset({2 * 320, 0});
  EXPECT_EQ(album->labelCount()->text(), "1");
  if (album->tutorialCount() > 0) {
    album->scrollView()->setContentOffset({3 * 320, 0});
    EXPECT_EQ(album->labelCount()->text(), "t1");
  }
}

TEST_F(GalleryTest, PagesShowTitleRatingAndTheFullSizeMark) {
  shell_test::makeWork(0, "Beach day", 4);
  const std::string plain = shell_test::makeWork(1, "", 0);
  // Work 1 is rewritten with quality set to false, so the newest page, page 0, must show no
  // full-size mark.
  auto meta = shell_test::workMeta("", 0);
  meta["quality"] = core::Value(false);
  shell_test::writeMeta(plain, core::Value(meta));
  openGallery();
  // Work 0 is older, so it sits on page 1, and its frame starts one page width, 320, to the right.
  auto page = album->pages()[1];  // work 0, the older one
  auto title = std::dynamic_pointer_cast<ui::Label>(page->viewWithTag(AlbumController::kTitleLabelTag));
  auto stars =
      std::dynamic_pointer_cast<quilt::AlbumRateView>(page->viewWithTag(AlbumController::kRateViewTag));
  ASSERT_TRUE(title && stars);
  EXPECT_EQ(title->text(), "Beach day");
  EXPECT_EQ(stars->rate(), 4);
  EXPECT_FALSE(stars->isEditable());
  // The picture (260 x 200) fitted into the page's box.
  EXPECT_EQ(page->frame(), (gfx::Rect{320 + 30, 60 + 30, 260, 200}));
  // Counts every ImageView under a page button. Page 0 must have none at all, so the full-size
  // mark is the only image view a page is expected to carry.
  auto hasMark = [](const std::shared_ptr<quilt::UTButton>& button) {
    std::vector<std::shared_ptr<ui::ImageView>> marks;
    shell_test::collectViews(button, marks);
    return !marks.empty();
  };
  EXPECT_TRUE(hasMark(page));
  EXPECT_FALSE(hasMark(album->pages()[0]));
}

TEST_F(GalleryTest, EditAndShareHandTheWorkToTheHomeScreenAndStopTheLoader) {
  shell_test::makeWorks(3);
  // Each pair gives the numeric action to press and whether the delegate should receive a share
  // request. With three works, page 1 is work 1, because the newest, work 2, is first.
  for (auto [action, share] : {std::pair{1, false}, std::pair{2, true}}) {
    openGallery();
    openPanel(1);
    ASSERT_TRUE(album->backPanel());
    shell_test::tapView(host,
                        album->backPanel()->actionButton(static_cast<quilt::AlbumPanelView::Action>(action)));
    EXPECT_EQ(delegate->chosenFolder, shell_test::workFolder(1));
    EXPECT_EQ(delegate->chosenShare, share);
    // The delegate gets the folder only once the background loader has been stopped.
    EXPECT_TRUE(album->loader()->isStopped());
    root->dismissViewController(false);
    album.reset();
    host.advance(0.5);
  }
}

TEST_F(GalleryTest, EditAndShareKeepARatingAndTitleGivenJustBefore) {
  // The rating and title are changed on the panel just before the action. Pressing Edit or Share
  // must write them to the work's metadata before the folder is handed over.
  for (auto action : {quilt::AlbumPanelView::kActionEdit, quilt::AlbumPanelView::kActionShare}) {
    const std::string folder = shell_test::makeWork(0, "Harbour", 1);
    openGallery();
    auto panel = openPanel(0);
    ASSERT_TRUE(panel && panel->rateView());
    panel->rateView()->setRate(4);
    shell_test::tapView(host, panel->titleField());
    // Seven backspaces erase "Harbour", which has seven letters.
    for (int i = 0; i < 7; ++i) host.pressKey(ui::Key::Backspace);
    host.typeText("Lighthouse");
    host.pressKey(ui::Key::Return);
    shell_test::tapView(host, panel->actionButton(action));
    EXPECT_EQ(delegate->chosenFolder, folder);
    const auto meta = quilt::readAlbumMeta(folder);
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->rate, 4) << "action " << action;
    EXPECT_EQ(meta->title, "Lighthouse") << "action " << action;
    root->dismissViewController(false);
    album.reset();
    host.advance(0.5);
  }
}

TEST_F(GalleryTest, RemovingAWorkDeletesItsFolderAndClosesTheGap) {
  shell_test::makeWorks(4);
  openGallery();
  const int pagesBefore = album->contentCount();
  // With four works, page 1 holds work 2, since work 3 is on page 0. Answer 1 confirms the
  // removal.
  openPanel(1);
  shell_test::tapView(host, album->backPanel()->actionButton(quilt::AlbumPanelView::kActionRemove));
  shell_test::answerAlert(host, 1);
  host.advance(2);
  EXPECT_FALSE(std::filesystem::exists(shell_test::workFolder(2)));
  ASSERT_EQ(album->contentCount(), pagesBefore - 1);
  EXPECT_EQ(album->list().workCount(), 3);
  EXPECT_EQ(album->labelTotal()->text(), "3");
  // The later pages moved into the gap and still carry their index.
  for (int i = 0; i < album->contentCount(); ++i) {
    // Tags are one-based page indices. Each centre, i * 320 + 160, is the middle of page slot i.
    EXPECT_EQ(album->pages()[static_cast<size_t>(i)]->tag(), i + 1);
    EXPECT_NEAR(album->pages()[static_cast<size_t>(i)]->center().x, i * 320 + 160, 1);
  }
  EXPECT_TRUE(album->view()->isUserInteractionEnabled());
  EXPECT_TRUE(album->pages()[1]->currentImage());
}

// Without samples, page 1 is the last page. The strip first scrolls to page 0, so 0.3 s in there
// are still two pages. A second later there is one page and the offset is 0.
TEST_F(GalleryTest, RemovingTheLastPageScrollsOneToTheLeftFirst) {
  shell_test::makeWorks(2);
  openGallery(true, savedWorksOnly);
  openPanel(1);
  album->albumPanelViewDidActionClicked(*album->backPanel(), quilt::AlbumPanelView::kActionRemove);
  shell_test::answerAlert(host, 1);
  host.advance(0.3);
  EXPECT_EQ(album->contentCount(), 2) << "the page waits for the strip to move";
  host.advance(1);
  EXPECT_EQ(album->contentCount(), 1);
  EXPECT_EQ(album->scrollView()->contentOffset().x, 0);
}

TEST_F(GalleryTest, AWorkThatCannotBeDeletedStaysAndTheUserIsTold) {
  shell_test::makeWorks(3);
  openGallery();
  // The remover is swapped for one that always fails, so no folder is touched.
  album->setWorkRemover([](const std::string& folder) -> core::IoStatus {
    return tl::unexpected("cannot remove " + folder + ": Device or resource busy");
  });
  const int pagesBefore = album->contentCount();
  openPanel(0);
  album->albumPanelViewDidActionClicked(*album->backPanel(), quilt::AlbumPanelView::kActionRemove);
  shell_test::answerAlert(host, 1);
  host.advance(1);
  auto alert = shell_test::visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), quilt::localizedText("ALBUM_REMOVE_FAILED"));
  shell_test::answerAlert(host, 0);
  EXPECT_EQ(album->contentCount(), pagesBefore);
  EXPECT_TRUE(std::filesystem::exists(shell_test::workFolder(2)));
  // A failed removal must undo the page's departure: the page is shown again, sits back in the
  // scroll view, and touches are re-enabled.
  EXPECT_FALSE(album->pages()[0]->isHidden());
  EXPECT_EQ(album->pages()[0]->superview(), album->scrollView());
  EXPECT_TRUE(album->view()->isUserInteractionEnabled());
  // The chooser still lists every page of the strip.
  EXPECT_EQ(quilt::AlbumPickingController(album->list()).list().count(), album->contentCount());
}

}  // namespace

namespace {

TEST_F(GalleryTest, TheProgramsGalleryButtonGetsTheGallery) {
  // The screens the program itself builds must make a gallery whose close reaches the delegate
  // passed to makeAlbum.
  auto screens = quilt::makeProgramScreens();
  auto album = std::dynamic_pointer_cast<AlbumController>(screens->makeAlbum(delegate));
  ASSERT_TRUE(album);
  album->closeClicked();
  EXPECT_EQ(delegate->closed, 1) << "the home screen is the gallery's delegate";
}

// Three rounds in which the gallery is discarded 0.01 s after opening, while its loader has
// started. Releasing the controller must end the thread, otherwise a later round hangs or crashes.
TEST_F(GalleryTest, GoingAwayWhileTheLoaderIsBusyEndsItsThread) {
  shell_test::makeWorks(kWorks);
  for (int round = 0; round < 3; ++round) {
    openGallery(false);
    host.advance(0.01);
    ASSERT_TRUE(album->loader()->isStarted());
    root->dismissViewController(false);
    album.reset();  // joins the loader, whatever it was doing
    host.advance(0.1);
  }
}

}  // namespace
