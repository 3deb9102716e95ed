// The photo tray on the headless screen: photos from a folder of files arrive in queue order as a grid of
// thumbnails, a file that is no photo is refused with a message, touching a thumbnail offers to delete it
// (or all), and the tray's archive brings the same tray back.
#include "tray/browse_view.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/localized_text.h"
#include "tests/tray/tray_test_support.h"
#include "tray/thumb_view.h"
#include "tray/tray_grid.h"

namespace tray_test {
namespace {

using quilt::PhotoType;

std::shared_ptr<quilt::ThumbView> thumbAt(quilt::BrowseView& tray, size_t index) {
  return std::dynamic_pointer_cast<quilt::ThumbView>(tray.subviews().at(index));
}

using BrowseViewTest = TrayScreen;

TEST_F(BrowseViewTest, PhotosFromAFolderArriveInOrderAndTheBrokenOneIsRefusedWithAMessage) {
  loadFiles({fixturePhoto("landscape_600x400.jpg"), fixturePhoto("turned_exif6.jpg"),
             fixturePhoto("truncated.jpg"), fixturePhoto("alpha_300x300.png")});

  ASSERT_EQ(contents().getPhotoCount(), 3);
  EXPECT_EQ(browse().getPickingCount(), 0) << "the refused entry leaves the queue when the run ends";
  // The photos in queue order, each with its thumbnail in its cell.
  const auto& photos = contents().photos();
  EXPECT_EQ(photos[0]->image()->size(), (gfx::Size{512, 340}));
  EXPECT_EQ(photos[1]->image()->size(), (gfx::Size{384, 512})) << "turned upright by its EXIF orientation";
  EXPECT_EQ(photos[1]->image()->orientation(), gfx::Orientation::Up);
  EXPECT_EQ(photos[2]->image()->size(), (gfx::Size{300, 300}));
  ASSERT_EQ(browse().subviews().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(browse().subviews()[i]->frame(), quilt::thumbnailCellFrame(static_cast<int>(i)));
    EXPECT_EQ(thumbAt(browse(), i)->image(), photos[i]->thumb());
    EXPECT_EQ(photos[i]->thumb()->pixelWidth(), 150);  // a retina screen
  }
  // Within every limit: each file copied as it is, under its own name.
  EXPECT_EQ(currentFolderFiles(),
            (std::vector<std::string>{"alpha_300x300.png", "landscape_600x400.jpg", "turned_exif6.jpg"}));
  EXPECT_EQ(fileBytes(quilt::currentPhotoFolder() + "/turned_exif6.jpg"),
            fileBytes(fixturePhoto("turned_exif6.jpg")));
  // The stored top of the turned photo (teal) is on the right once upright, its bottom (yellow) on the left,
  // in the working image and in the thumbnail.
  EXPECT_TRUE(pixelNear(photos[1]->image(), {288, 256}, 0x2FA7A0));
  EXPECT_TRUE(pixelNear(photos[1]->image(), {96, 256}, 0xF6C445));
  EXPECT_TRUE(pixelNear(photos[1]->thumb(), {120, 75}, 0x2FA7A0));
  EXPECT_TRUE(pixelNear(photos[1]->thumb(), {30, 75}, 0xF6C445));

  // The refused file is named, with the reason, in an alert.
  auto alert = visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(),
            quilt::localizedText("PHOTO_NOT_LOADED") + "\n" +
                quilt::describePhotoLoadFailure({"truncated.jpg", quilt::PhotoLoadProblem::NotAPicture}));
  pressAlertButton(0);
  // The editor heard of the photos, and the tray is as tall as its rows.
  EXPECT_EQ(editor->photoCounts.back(), 3);
  EXPECT_EQ(browse().frame(), quilt::trayFrameForPhotoCount(3));
  EXPECT_EQ(tray->scrollView()->contentSize(), quilt::trayFrameForPhotoCount(3).size);
}

// A batch loads several photos at once: a large photo first (it ends last), photos of one name from
// two folders, a broken file in the middle. They join the tray in pick order, the broken one is refused
// in its place, and each photo keeps a copy of its own.
TEST_F(BrowseViewTest, ABatchLoadedAtOnceJoinsTheTrayInPickOrderWithTheBrokenFileRefusedInItsPlace) {
  std::vector<std::string> paths = {writeJpeg("large.jpg", 1400, 1050)};
  std::vector<int> widths = {512};
  for (int i = 0; i < 10; ++i) {
    if (i == 5) paths.push_back(fixturePhoto("truncated.jpg"));
    const int width = 200 + 10 * i;
    paths.push_back(writeJpeg("photo" + std::to_string(i) + ".jpg", width, 150));
    widths.push_back(width);
  }
  // The same name twice: the second copy takes the next free name.
  const fs::path other = fs::path(scratchRoot()) / "other";
  fs::create_directories(other);
  fs::rename(writeJpeg("elsewhere.jpg", 330, 150), other / "same.jpg");
  paths.push_back((other / "same.jpg").string());
  paths.push_back(writeJpeg("same.jpg", 200, 150));
  widths.push_back(330);
  widths.push_back(200);

  loadFiles(paths);

  ASSERT_EQ(contents().getPhotoCount(), static_cast<int>(widths.size()));
  const auto& photos = contents().photos();
  for (size_t i = 0; i < widths.size(); ++i) {
    EXPECT_EQ(photos[i]->image()->pixelWidth(), widths[i]) << "photo " << i;
    EXPECT_EQ(thumbAt(browse(), i)->image(), photos[i]->thumb());
  }
  // The photos load side by side, so which of the two takes the plain name depends on which is copied
  // first; each keeps a name of its own and a copy of its own photo.
  const std::string fromOther = *photos[widths.size() - 2]->filepath();
  const std::string fromScratch = *photos[widths.size() - 1]->filepath();
  EXPECT_EQ((std::set<std::string>{fromOther, fromScratch}),
            (std::set<std::string>{"same.jpg", "same.jpg.1"}));
  EXPECT_EQ(fileBytes(quilt::currentPhotoFolder() + "/" + fromOther),
            fileBytes((other / "same.jpg").string()));
  EXPECT_EQ(fileBytes(quilt::currentPhotoFolder() + "/" + fromScratch), fileBytes(paths.back()));
  EXPECT_EQ(currentFolderFiles().size(), widths.size());
  auto alert = visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_NE(alert->message().find("truncated.jpg"), std::string::npos) << alert->message();
  pressAlertButton(0);
  EXPECT_EQ(browse().getPickingCount(), 0);
}

// On a device whose working edge is 1920 pixels, large camera files are streamed into their copies on
// every lane while PNG files wait for the budget of whole pictures: all join the tray in pick order, the
// broken large file refused in its place, each with a copy of its own.
class LowMemoryBrowseViewTest : public TrayScreen {
 protected:
  int memoryLevel() const override { return 0; }
};

TEST_F(LowMemoryBrowseViewTest, StreamedAndWholePicturesJoinTheTrayInPickOrder) {
  std::vector<std::string> paths;
  std::vector<std::optional<uint32_t>> colours;  // a large photo's colour; none for the PNG
  for (int i = 0; i < 9; ++i) {
    if (i % 3 == 1) {
      paths.push_back(fixturePhoto("alpha_300x300.png"));
      colours.push_back(std::nullopt);
      continue;
    }
    const double red = 0.1 * i;
    paths.push_back(writeJpeg("large" + std::to_string(i) + ".jpg", 2000 + 8 * i, 1500, {red, 0.5, 0.2, 1}));
    colours.push_back((static_cast<uint32_t>(std::lround(red * 255)) << 16) | 0x8033);
  }
  const std::string cut = (fs::path(scratchRoot()) / "photos" / "cut.jpg").string();
  const std::vector<uint8_t> large = fileBytes(paths[0]);
  std::ofstream(cut, std::ios::binary)
      .write(reinterpret_cast<const char*>(large.data()), static_cast<std::streamsize>(large.size() / 2));
  paths.insert(paths.begin() + 4, cut);

  loadFiles(paths);

  ASSERT_EQ(contents().getPhotoCount(), static_cast<int>(colours.size()));
  const auto& photos = contents().photos();
  for (size_t i = 0; i < colours.size(); ++i) {
    SCOPED_TRACE(i);
    const gfx::ImagePtr image = photos[i]->image();
    if (!colours[i]) {
      EXPECT_EQ(image->pixelWidth(), 300);
      continue;
    }
    EXPECT_EQ(image->pixelWidth(), 512);
    EXPECT_TRUE(pixelNear(image, {100, 100}, *colours[i]));
    EXPECT_EQ(photos[i]->filepath()->rfind("import.img", 0), 0u);
  }
  EXPECT_EQ(currentFolderFiles().size(), colours.size());
  auto alert = visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_NE(alert->message().find("cut.jpg"), std::string::npos) << alert->message();
  pressAlertButton(0);
  EXPECT_EQ(browse().getPickingCount(), 0);
}

TEST_F(BrowseViewTest, EntriesAddedWhileARunLoadsJoinItAndOneThreadLoadsThemAll) {
  // A paste while photos load, and a map snapshot right after: nothing is lost, nothing loaded twice.
  for (int i = 0; i < 3; ++i) browse().addImagePickingSaveToAlbum(solidImage(900, 600), false);
  browse().doPickingThreadForPhotoTypeSinglePicking(PhotoType::Multi, false);
  browse().addImagePickingSaveToAlbum(solidImage(40, 40, {0, 1, 0, 1}), false);
  browse().doPickingThreadForPhotoTypeSinglePicking(PhotoType::Multi, false);
  browse().addImagePickingSaveToAlbum(solidImage(30, 30, {0, 0, 1, 1}), false);
  browse().doPickingThreadForPhotoTypeSinglePicking(PhotoType::Multi, false);
  EXPECT_EQ(browse().getTotalCount(), 5);
  waitForLoading();
  EXPECT_EQ(contents().getPhotoCount(), 5);
  EXPECT_EQ(browse().getPickingCount(), 0);
  EXPECT_EQ(contents().photos()[3]->image()->size(), (gfx::Size{40, 40}));
  EXPECT_EQ(contents().photos()[4]->image()->size(), (gfx::Size{30, 30}));
  EXPECT_EQ(currentFolderFiles().size(), 5u);
}

TEST_F(BrowseViewTest, TouchingTheOnlyPhotoAsksNoOrYesAndYesDeletesItAndItsFile) {
  loadFiles({fixturePhoto("landscape_600x400.jpg")});
  ASSERT_EQ(currentFolderFiles().size(), 1u);
  // The scroll view hands the touch to the tray once it is clear the finger does not drag.
  host->touchDown(browse().convertRectToView(quilt::thumbnailCellFrame(0), nullptr).center());
  host->advance(0.2);
  EXPECT_TRUE(thumbAt(browse(), 0)->targeted());
  host->touchUp(browse().convertRectToView(quilt::thumbnailCellFrame(0), nullptr).center());
  host->advance(0.5);
  auto alert = visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->tag(), quilt::BrowseView::kDeleteAlertTag);
  EXPECT_EQ(alert->numberOfButtons(), 2);
  EXPECT_EQ(alert->buttonTitleAtIndex(1), quilt::localizedText("YES"));

  // NO keeps it.
  pressAlertButton(0);
  EXPECT_EQ(contents().getPhotoCount(), 1);
  EXPECT_FALSE(thumbAt(browse(), 0)->targeted());

  host->tap(browse().convertRectToView(quilt::thumbnailCellFrame(0), nullptr).center());
  host->advance(0.5);
  pressAlertButton(1);
  host->advance(1);
  EXPECT_EQ(contents().getPhotoCount(), 0);
  EXPECT_TRUE(browse().subviews().empty());
  EXPECT_TRUE(currentFolderFiles().empty());
  EXPECT_EQ(editor->photoCounts.back(), 0);
}

TEST_F(BrowseViewTest, DeletingOneOfSeveralClosesTheGapAndDeletingAllEmptiesTheTray) {
  loadSolidPhotos(6);
  ASSERT_EQ(currentFolderFiles().size(), 6u);
  const auto third = contents().photos()[2], fourth = contents().photos()[3];
  const auto thirdFile = *third->filepath();

  host->tap(browse().convertRectToView(quilt::thumbnailCellFrame(2), nullptr).center());
  host->advance(0.5);
  auto alert = visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->numberOfButtons(), 3);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), quilt::localizedText("CANCEL"));
  EXPECT_EQ(alert->buttonTitleAtIndex(1), quilt::localizedText("DELETE_THIS_PHOTO"));
  EXPECT_EQ(alert->buttonTitleAtIndex(2), quilt::localizedText("DELETE_ALL_PHOTO"));
  pressAlertButton(1);
  host->advance(1);
  ASSERT_EQ(contents().getPhotoCount(), 5);
  EXPECT_EQ(contents().photos()[2], fourth);
  EXPECT_FALSE(fs::exists(quilt::currentPhotoFolder() + "/" + thirdFile));
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(browse().subviews()[i]->frame(), quilt::thumbnailCellFrame(static_cast<int>(i)));
  EXPECT_EQ(browse().frame(), quilt::trayFrameForPhotoCount(5));

  // Cancel leaves everything, then delete all.
  host->tap(browse().convertRectToView(quilt::thumbnailCellFrame(0), nullptr).center());
  host->advance(0.5);
  pressAlertButton(0);
  EXPECT_EQ(contents().getPhotoCount(), 5);
  host->tap(browse().convertRectToView(quilt::thumbnailCellFrame(4), nullptr).center());
  host->advance(0.5);
  pressAlertButton(2);
  host->advance(2);
  EXPECT_EQ(contents().getPhotoCount(), 0);
  EXPECT_TRUE(browse().subviews().empty());
  EXPECT_TRUE(currentFolderFiles().empty());
  EXPECT_EQ(editor->photoCounts.back(), 0);
}

TEST_F(BrowseViewTest, TheArchiveBringsBackTheSameTrayReadyToUse) {
  editor->photoType = PhotoType::Wallpaper;
  contents().setPaperType(quilt::PaperType::Portrait);
  contents().setPaperSubType(quilt::WallpaperSubType::IPhone3G);
  loadFiles({fixturePhoto("landscape_600x400.jpg"), fixturePhoto("alpha_300x300.png")});
  const auto archive = contents().archive();
  ASSERT_TRUE(archive.has_value()) << archive.error();

  auto restored = quilt::BrowseViewController::create();
  auto restoredEditor = std::make_shared<FakeEditor>();
  restored->setDelegate(restoredEditor);
  restored->setParentController(parent);
  restored->initBrowseViewWithFrame(trayContentFrame());
  auto& view = *restored->browseView();
  auto& copy = *restored->trayContents();
  ASSERT_TRUE(copy.unarchive(*archive).has_value());
  EXPECT_EQ(copy.photoType(), PhotoType::Wallpaper);
  EXPECT_EQ(copy.paperType(), quilt::PaperType::Portrait);
  EXPECT_EQ(copy.paperSubType(), quilt::WallpaperSubType::IPhone3G);
  ASSERT_EQ(copy.getPhotoCount(), 2);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(copy.photos()[i]->filepath(), contents().photos()[i]->filepath());
    EXPECT_TRUE(samePixels(copy.photos()[i]->image(), contents().photos()[i]->image()));
    EXPECT_EQ(view.subviews()[i]->frame(), quilt::thumbnailCellFrame(static_cast<int>(i)));
  }
  // Reachable: the tray has its frame and the scroll view its content size.
  EXPECT_EQ(view.frame(), quilt::trayFrameForPhotoCount(2));
  EXPECT_EQ(restored->scrollView()->contentSize(), quilt::trayFrameForPhotoCount(2).size);
  EXPECT_FALSE(copy.hasPhotoWithoutOriginal());
  // Archived again, it is the same archive.
  EXPECT_EQ(copy.archive(), archive);
  EXPECT_TRUE(core::KeyedUnarchiver::open(*archive)->containsValueForKey("paperSubType"));

  // Only a wallpaper keeps its device.
  copy.setPhotos({});
  view.doPickingThreadForPhotoTypeSinglePicking(PhotoType::Multi, false);
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !view.threadRunning(); }, 10));
  const auto multi = copy.archive();
  ASSERT_TRUE(multi.has_value());
  const auto opened = core::KeyedUnarchiver::open(*multi);
  ASSERT_TRUE(opened.has_value());
  EXPECT_FALSE(opened->containsValueForKey("paperSubType"));
  EXPECT_EQ(opened->decodeString("photoType"), std::string("Multi"));
  EXPECT_EQ(opened->decodeString("paperType"), std::string("Portrait"));
}

TEST_F(BrowseViewTest, APhotoWhoseCopyIsGoneHasNoOriginal) {
  EXPECT_FALSE(contents().hasPhotoWithoutOriginal()) << "never for an empty tray";
  loadSolidPhotos(2);
  EXPECT_FALSE(contents().hasPhotoWithoutOriginal());
  fs::remove(*contents().photos()[1]->copyPath());
  EXPECT_TRUE(contents().hasPhotoWithoutOriginal());
}

TEST_F(BrowseViewTest, AnEditorPhotoIsAppendedOrReplacesOneWhoseFileGoes) {
  loadSolidPhotos(2);
  const std::string replacedFile = *contents().photos()[1]->filepath();
  auto added = contents().importImageAtIndex(solidImage(2000, 1000), -1);
  ASSERT_TRUE(added.has_value());
  EXPECT_EQ(added->index, 2);
  EXPECT_EQ(added->image->size(), (gfx::Size{512, 256}));
  EXPECT_EQ(browse().subviews().size(), 3u);
  EXPECT_EQ(browse().subviews()[2]->frame(), quilt::thumbnailCellFrame(2));

  auto replaced = contents().importImageAtIndex(solidImage(100, 100, {1, 1, 0, 1}), 1);
  ASSERT_TRUE(replaced.has_value());
  EXPECT_EQ(replaced->index, 1);
  EXPECT_EQ(contents().getPhotoCount(), 3);
  EXPECT_EQ(contents().photos()[1]->image(), replaced->image);
  EXPECT_EQ(thumbAt(browse(), 1)->image(), contents().photos()[1]->thumb());
  EXPECT_FALSE(fs::exists(quilt::currentPhotoFolder() + "/" + replacedFile)) << "no orphan is left behind";
  EXPECT_EQ(currentFolderFiles().size(), 3u);
}

TEST_F(BrowseViewTest, AlbumSavesWaitForRoomAndAFailureIsTold) {
  // Level 3 allows four pending saves: a fifth waits until one completes.
  album->holdReplies = true;
  for (int i = 0; i < 6; ++i) browse().addImagePickingSaveToAlbum(solidImage(50, 50), true);
  browse().doPickingThreadForPhotoTypeSinglePicking(PhotoType::Multi, false);
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return album->savedCount() == 5; }, 30));
  // The thread now waits in half-second steps: nothing more is saved while the count stays above four.
  core::RunLoop::main().runUntil([] { return false; }, 1.2);
  EXPECT_EQ(album->savedCount(), 5u);
  EXPECT_EQ(browse().saveCount(), 5);
  album->failure = "disk full";
  album->release();
  waitForLoading();
  album->release();
  host->runPending();
  EXPECT_EQ(album->savedCount(), 6u);
  EXPECT_EQ(browse().saveCount(), 0);
  EXPECT_EQ(contents().getPhotoCount(), 6);
  auto alert = visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_NE(alert->message().find("disk full"), std::string::npos);
}

}  // namespace
}  // namespace tray_test
