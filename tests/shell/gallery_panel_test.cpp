// The back of a gallery page: the stars that follow the finger, the title and rating written back to
// meta.plist, and the panels of sample works and of works without a meta.plist.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/localized_text.h"
#include "platform/graphics/text_marks.h"
#include "shell/album_meta.h"
#include "shell/album_panel_view.h"
#include "tests/shell/gallery_fixture.h"

namespace {

using quilt::AlbumPanelView;
using quilt::AlbumRateView;
using shell_test::GalleryTest;

ino_t inodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(AlbumRateView, AFingerRatesOneStarPerTwentyPoints) {
  const std::pair<double, int> cases[] = {{-40, 0},
                                          {0, 0},
                                          {22, 0},
                                          {23, 1},
                                          {42, 1},
                                          {43, 2},
                                          {83, 4},
                                          {103, 5},
                                          {139, 5},
                                          {1e9, 5},
                                          {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (auto [x, rate] : cases) EXPECT_EQ(AlbumRateView::rateAtX(x), rate) << x;
}

TEST_F(GalleryTest, DraggingOverTheStarsRatesTheWork) {
  const std::string folder = shell_test::makeWork(0, "Harbour", 2);
  openGallery();
  auto panel = openPanel(0);
  ASSERT_TRUE(panel && panel->rateView());
  const gfx::Rect stars = panel->rateView()->convertRectToView(panel->rateView()->bounds(), nullptr);
  const double y = stars.midY();
  host.drag({stars.minX() + 100, y}, {stars.minX() + 44, y});
  EXPECT_EQ(panel->rateView()->rate(), 2);
  host.drag({stars.minX() + 30, y}, {stars.minX() - 60, y});
  EXPECT_EQ(panel->rateView()->rate(), 0) << "beyond the left edge stays at none";
  host.drag({stars.minX() + 30, y}, {stars.maxX() + 60, y});
  EXPECT_EQ(panel->rateView()->rate(), 5) << "beyond the fifth star stays at five";
}

TEST_F(GalleryTest, ChangingTheRatingAloneWritesTheRateAndKeepsTheTitle) {
  const std::string folder = shell_test::makeWork(0, "Harbour", 2);
  openGallery();
  auto panel = openPanel(0);
  panel->rateView()->setRate(5);
  // A tap on the panel away from the field saves and closes.
  host.tap(panel->convertRectToView(panel->bounds(), nullptr).origin + gfx::Point{20, 150});
  host.advance(1);
  EXPECT_FALSE(album->backPanel());
  const auto meta = quilt::readAlbumMeta(folder);
  ASSERT_TRUE(meta);
  EXPECT_EQ(meta->rate, 5);
  EXPECT_EQ(meta->title, "Harbour");
  EXPECT_EQ(meta->theme, "MultiPhoto") << "the other keys stay";
  auto stars = std::dynamic_pointer_cast<AlbumRateView>(
      album->pages()[0]->viewWithTag(quilt::AlbumController::kRateViewTag));
  EXPECT_EQ(stars->rate(), 5);
}

// The page around the open panel: the strip beside and below it, the dimmed counter, the backdrop. A tap
// on any of them saves and closes, as a tap on the panel's empty part does.
TEST_F(GalleryTest, ATapAroundThePanelSavesAndClosesIt) {
  const std::string folder = shell_test::makeWork(0, "Harbour", 2);
  openGallery();
  const gfx::Rect strip = album->scrollView()->convertRectToView(album->scrollView()->bounds(), nullptr);
  const gfx::Rect counter = album->counter()->convertRectToView(album->counter()->bounds(), nullptr);
  const struct {
    const char* where;
    gfx::Point point;
  } cases[] = {
      {"the strip left of the panel", {strip.minX() + 12, strip.minY() + 150}},
      {"the strip right of the panel", {strip.maxX() - 12, strip.minY() + 40}},
      {"the strip below the panel", {strip.midX() - 100, strip.minY() + 340}},
      {"the counter", counter.center()},
  };
  int rate = 2;
  for (const auto& c : cases) {
    auto panel = openPanel(0);
    ASSERT_TRUE(panel && panel->rateView()) << c.where;
    ASSERT_FALSE(panel->convertRectToView(panel->bounds(), nullptr).contains(c.point)) << c.where;
    rate = rate % 5 + 1;
    panel->rateView()->setRate(rate);
    host.tap(c.point);
    host.advance(1);
    EXPECT_FALSE(album->backPanel()) << c.where;
    EXPECT_EQ(album->pages()[0]->superview(), album->scrollView()) << c.where;
    const auto meta = quilt::readAlbumMeta(folder);
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->rate, rate) << c.where;
  }
}

// While the title is being typed, a tap around the panel only ends the typing, as on the panel itself.
TEST_F(GalleryTest, ATapAroundThePanelFirstEndsTheTitlesTyping) {
  shell_test::makeWork(0, "Harbour", 2);
  openGallery();
  auto panel = openPanel(0);
  shell_test::tapView(host, panel->titleField());
  ASSERT_TRUE(panel->titleField()->isEditing());
  const gfx::Rect strip = album->scrollView()->convertRectToView(album->scrollView()->bounds(), nullptr);
  host.tap({strip.minX() + 12, strip.minY() + 150});
  host.advance(1);
  EXPECT_FALSE(panel->titleField()->isEditing());
  EXPECT_EQ(album->backPanel(), panel);
}

TEST_F(GalleryTest, RenamingAWorkWritesItsTitleAndUpdatesThePage) {
  const std::string folder = shell_test::makeWork(0, "Harbour", 3);
  openGallery();
  auto panel = openPanel(0);
  shell_test::tapView(host, panel->titleField());
  ASSERT_TRUE(panel->titleField()->isEditing());
  for (int i = 0; i < 7; ++i) host.pressKey(ui::Key::Backspace);
  host.typeText("Lighthouse");
  // The first tap only ends the editing; the second saves and closes.
  const gfx::Point away = panel->convertRectToView(panel->bounds(), nullptr).origin + gfx::Point{20, 150};
  host.tap(away);
  EXPECT_TRUE(album->backPanel());
  host.tap(away);
  host.advance(1);
  const auto meta = quilt::readAlbumMeta(folder);
  ASSERT_TRUE(meta);
  EXPECT_EQ(meta->title, "Lighthouse");
  EXPECT_EQ(meta->rate, 3);
  auto title = std::dynamic_pointer_cast<ui::Label>(
      album->pages()[0]->viewWithTag(quilt::AlbumController::kTitleLabelTag));
  EXPECT_EQ(title->text(), "Lighthouse");
}

TEST_F(GalleryTest, ClosingWithoutChangesWritesNothing) {
  const std::string folder = shell_test::makeWork(0, "Harbour", 2);
  const ino_t before = inodeOf(folder + "/meta.plist");
  openGallery();
  openPanel(0);
  album->backPanel()->saveAndClose();
  host.advance(1);
  EXPECT_EQ(inodeOf(folder + "/meta.plist"), before);
  EXPECT_EQ(album->pages()[0]->superview(), album->scrollView());
}

TEST_F(GalleryTest, AWorkWithoutMetaSaysSoAndSavesNothing) {
  const std::string folder = shell_test::makeWork(0, "Harbour", 2);
  std::filesystem::remove(folder + "/meta.plist");
  auto panel = AlbumPanelView::create({30, 60, 260, 260}, folder);
  EXPECT_FALSE(panel->hasMeta());
  EXPECT_FALSE(panel->rateView());
  EXPECT_FALSE(panel->titleField()->isEnabled());
  EXPECT_EQ(panel->titleField()->text(), quilt::localizedText("ALBUM_NO_DETAILS"));
  panel->saveAndClose();
  EXPECT_FALSE(std::filesystem::exists(folder + "/meta.plist"));
}

TEST_F(GalleryTest, ASampleWorkShowsNoStarsAndAFixedTitle) {
  const std::string folder = shell_test::makeWork(0, "Harbour", 2);
  auto meta = shell_test::workMeta("Sample", 0);
  meta["tutorial"] = core::Value(true);
  shell_test::writeMeta(folder, core::Value(meta));
  auto panel = AlbumPanelView::create({30, 60, 260, 260}, folder);
  EXPECT_TRUE(panel->bTutorial());
  EXPECT_FALSE(panel->rateView());
  EXPECT_EQ(panel->titleField()->text(), "Tutorial Sample");
  EXPECT_FALSE(panel->titleField()->isEnabled());
  const ino_t before = inodeOf(folder + "/meta.plist");
  panel->saveAndClose();
  EXPECT_EQ(inodeOf(folder + "/meta.plist"), before);
}

TEST_F(GalleryTest, AFailedWriteLeavesTheOldMetaWhole) {
  const std::string folder = shell_test::makeWork(0, "Harbour", 2);
  auto panel = AlbumPanelView::create({30, 60, 260, 260}, folder);
  panel->rateView()->setRate(4);
  core::setAtomicWriteFaultForTesting(core::AtomicWriteFault::Rename);
  panel->saveAndClose();
  core::setAtomicWriteFaultForTesting(core::AtomicWriteFault::None);
  const auto meta = quilt::readAlbumMeta(folder);
  ASSERT_TRUE(meta);
  EXPECT_EQ(meta->rate, 2);
}

}  // namespace

namespace {

// The marks of the drawn lines that start with the text, on the screen now.
std::vector<gfx::TextMark> marksStartingWith(host::HeadlessHost& host, const std::string& start) {
  std::vector<gfx::TextMark> found;
  const gfx::TextMarksPtr marks = gfx::textMarksOf(*host.captureScreen());
  if (marks)
    for (const auto& m : *marks)
      if (m.text.rfind(start, 0) == 0) found.push_back(m);
  return found;
}

// A value too long for its column is drawn smaller, no smaller than 10 points, and ends in an ellipsis
// clear of the next column; so is a title too long for its field.
TEST_F(GalleryTest, LongValuesAndTitlesStayReadableAndApart) {
  const std::string folder = shell_test::makeWork(0);
  core::Dictionary meta = shell_test::workMeta(
      "A very long title for a summer afternoon at the harbour with the whole family and the dog", 3);
  meta["theme"] = core::Value("SinglePhotoWithAVeryLongThemeName");
  shell_test::writeMeta(folder, core::Value(meta));
  openGallery();
  ASSERT_TRUE(openPanel(0));

  const auto theme = marksStartingWith(host, "SinglePho");
  const auto photos = marksStartingWith(host, quilt::localizedText("PANEL_PHOTO"));
  ASSERT_EQ(theme.size(), 1u);
  ASSERT_EQ(photos.size(), 1u);
  EXPECT_GE(theme[0].size, 10);
  EXPECT_NE(theme[0].text.find("\u2026"), std::string::npos) << theme[0].text;
  EXPECT_GE(photos[0].ink.minX() - theme[0].ink.maxX(), 4) << "the theme runs into the photo count";

  const auto title = marksStartingWith(host, "A very long");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_GE(title[0].size, 10);
  EXPECT_FALSE(title[0].cut);
  EXPECT_NE(title[0].text.find("\u2026"), std::string::npos) << title[0].text;
}

// The panel names the theme and the paper in the words of the home screen and the paper menu, in the
// language of the run, not as the work stores them; a name the tables do not know stands as stored. (A
// long name may end in an ellipsis: the names are found by their start.)
TEST_F(GalleryTest, ThePanelNamesThemeAndPaperInTheLanguage) {
  struct Case {
    const char* language;
    const char* theme;
    const char* paper;
    const char* shownTheme;
    const char* shownPaper;
  };
  const Case cases[] = {
      {"English", "ThumbPhoto", "Landscape 3:2", "Thumb", "Landscape 3:2"},
      {"English", "VozoraRadad", "HorizontalS", "Vozora Radad", "Horizontal S"},
      {"fr", "SinglePhoto", "Square", "Simple", "Carr\u00e9"},
      {"de", "Kite", "iPhone4G", "Kite", "iPhone4G"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language + std::string(" ") + c.theme);
    const std::string folder = shell_test::makeWork(0);
    core::Dictionary meta = shell_test::workMeta("", 0);
    meta["theme"] = core::Value(c.theme);
    meta["type"] = core::Value(c.paper);
    shell_test::writeMeta(folder, core::Value(meta));
    quilt::setLanguageOverride(std::string(c.language));
    openGallery();
    ASSERT_TRUE(openPanel(0));
    quilt::setLanguageOverride(std::nullopt);
    const auto start = [](const std::string& name) { return name.substr(0, 8); };
    EXPECT_EQ(marksStartingWith(host, start(c.shownTheme)).size(), 1u) << "theme shown as " << c.shownTheme;
    EXPECT_EQ(marksStartingWith(host, start(c.shownPaper)).size(), 1u) << "paper shown as " << c.shownPaper;
    if (std::string(c.theme) != c.shownTheme) {
      EXPECT_TRUE(marksStartingWith(host, c.theme).empty()) << "the stored name is shown";
    }
    waitForLoader();
  }
}

}  // namespace
