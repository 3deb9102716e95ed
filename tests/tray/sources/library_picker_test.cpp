// The photo library as a source of the tray, on the headless screen: the Album button opens the picker
// over a fixture Pictures folder, photos picked in an order arrive in the tray in that order, the marks
// count on from the tray's photos, the tray's limit stops a pick, the album and scroll position come back
// at the next opening, an empty library opens no album, and a refused library shows the guide.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "foundation/ui/image_helpers.h"
#include "platform/media/photo_library.h"
#include "tests/tray/sources/library_test_support.h"

namespace tray_test {
namespace {

using quilt::AssetCell;
using quilt::AssetOverlayView;

TEST_F(LibraryPickerScreen, PicksArriveInTheTrayInPickOrder) {
  makeAlbum("Trip", 8);
  makeAlbum("Quiltorama", 2);
  openPicker();
  ASSERT_EQ(albumNames(), (std::vector<std::string>{"Quiltorama (2)", "Trip (8)"}));
  openAlbumRow(1);
  ASSERT_EQ(grid()->assets().size(), 8u);

  const std::vector<int> order = {5, 1, 7, 0, 3};
  for (int index : order) tapThumbnail(index);
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(markNumber(order[i]), std::to_string(i + 1)) << i;
  EXPECT_EQ(markNumber(2), "");

  tapDone();
  waitForLoading();
  ASSERT_EQ(contents().getPhotoCount(), 5);
  EXPECT_FALSE(picker());
  for (size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(copyBytesOfPhoto(static_cast<int>(i)), fileBytes(albumPhoto("Trip", order[i])))
        << "tray photo " << i << " should be album photo " << order[i];
}

TEST_F(LibraryPickerScreen, TakingBackAPickRenumbersTheOthers) {
  makeAlbum("Trip", 6);
  loadSolidPhotos(3);
  openPicker();
  openAlbumRow(0);
  tapThumbnail(0);
  tapThumbnail(4);
  EXPECT_EQ(markNumber(0), "4");
  EXPECT_EQ(markNumber(4), "5");
  tapThumbnail(0);
  EXPECT_EQ(markNumber(0), "");
  EXPECT_EQ(markNumber(4), "4");
  ASSERT_EQ(grid()->selects().size(), 1u);
}

TEST_F(LibraryPickerScreen, TheTraysLimitStopsAPickWithItsAlert) {
  editor->photoType = quilt::PhotoType::PIP;  // two photos at most
  makeAlbum("Trip", 4);
  loadSolidPhotos(1);
  openPicker();
  openAlbumRow(0);
  tapThumbnail(0);
  EXPECT_EQ(markNumber(0), "2");
  tapThumbnail(1);
  EXPECT_EQ(markNumber(1), "") << "the pick past the limit is refused";
  ASSERT_TRUE(visibleAlert());
  EXPECT_EQ(visibleAlert()->message(), quilt::tooManyPhotosMessage(quilt::PhotoType::PIP));
  pressAlertButton(0);
  EXPECT_EQ(grid()->selects().size(), 1u);
}

TEST_F(LibraryPickerScreen, TheLastRoomInTheTrayTakesOnePick) {
  editor->photoType = quilt::PhotoType::Single;
  makeAlbum("Trip", 3);
  // With three photos in a four-photo tray the picker may take one.
  loadSolidPhotos(3);
  openPicker();
  openAlbumRow(0);
  tapThumbnail(2);
  EXPECT_EQ(markNumber(2), "4");
  tapThumbnail(1);
  EXPECT_EQ(markNumber(1), "");
  EXPECT_TRUE(visibleAlert()) << "the fourth photo filled the Single tray";
}

TEST_F(LibraryPickerScreen, TheNextOpeningReturnsToTheAlbumAndPosition) {
  makeAlbum("Big", 60);
  makeAlbum("Small", 2);
  openPicker();
  openAlbumRow(0);
  auto table = grid()->tableView();
  const double end = table->contentSize().height - table->bounds().height();
  EXPECT_DOUBLE_EQ(table->contentOffset().y, end) << "an album opens at its end, the newest photos";
  table->setContentOffset({0, 120});
  tapDone();
  EXPECT_EQ(tray->lastAlbumPID(), "Big");
  EXPECT_DOUBLE_EQ(tray->lastScrollOffsetY(), 120);

  openPicker(false);
  ASSERT_TRUE(grid()) << "the grid of the last album opens at once";
  EXPECT_EQ(grid()->group().album.name, "Big");
  EXPECT_DOUBLE_EQ(grid()->tableView()->contentOffset().y, 120);

  // Back to the list and cancelled: the next opening shows the list.
  tapBack();
  tapCancel();
  EXPECT_EQ(tray->lastAlbumPID(), "");
  openPicker();
  EXPECT_FALSE(grid());
  EXPECT_EQ(albumNames().size(), 2u);
}

TEST_F(LibraryPickerScreen, AStoredPositionBeyondTheAlbumShowsItsEnd) {
  makeAlbum("Big", 40);
  openPicker();
  openAlbumRow(0);
  tapDone();  // nothing picked: an empty array, nothing loads
  EXPECT_EQ(browse().getTotalCount(), 0);
  ASSERT_EQ(tray->lastAlbumPID(), "Big");
  // The album loses photos before the next opening.
  for (int i = 10; i < 40; ++i) std::filesystem::remove(albumPhoto("Big", i));
  openPicker(false);
  ASSERT_TRUE(grid());
  auto table = grid()->tableView();
  EXPECT_DOUBLE_EQ(table->contentOffset().y,
                   std::max(0.0, table->contentSize().height - table->bounds().height()));
}

TEST_F(LibraryPickerScreen, GridGeometry) {
  makeAlbum("Trip", 9);
  openPicker();
  openAlbumRow(0);
  auto table = grid()->tableView();
  EXPECT_EQ(table->numberOfRowsInSection(0), 3);
  EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 79);
  EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({0, 2}).height(), 83);
  auto cell = std::dynamic_pointer_cast<AssetCell>(table->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  ASSERT_EQ(cell->buttons().size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(cell->buttons()[i]->frame(), (gfx::Rect{4.0 + 79 * i, 4, 75, 75})) << i;
  EXPECT_EQ(AssetCell::firstThumbnailX(6), 5);
  EXPECT_EQ(AssetCell::firstThumbnailX(7), 9);
}

TEST_F(LibraryPickerScreen, ThumbnailsFillInOnTheirWorkers) {
  makeAlbum("Trip", 6);
  openPicker();
  openAlbumRow(0);
  ASSERT_TRUE(waitForThumbnails());
  auto cell = std::dynamic_pointer_cast<AssetCell>(grid()->tableView()->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  auto image = cell->buttons()[0]->imageForState(ui::ControlStateNormal);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 150);
}

// A file with a photo's name that is no picture, or only the start of one, is not left a blank tile: it
// shows the broken-photo mark, and the readable photos around it show themselves. So does the album's
// poster when its newest photo is such a file.
TEST_F(LibraryPickerScreen, AnUnreadablePhotoShowsTheBrokenPhotoMark) {
  makeAlbum("Trip", 4);
  const std::string garbage = albumPhoto("Trip", 1), cut = albumPhoto("Trip", 3);
  const auto garbageTime = fs::last_write_time(garbage), cutTime = fs::last_write_time(cut);
  std::ofstream(garbage, std::ios::binary | std::ios::trunc) << "not a picture at all";
  fs::resize_file(cut, fs::file_size(cut) / 3);
  // The album keeps its order (oldest first).
  fs::last_write_time(garbage, garbageTime);
  fs::last_write_time(cut, cutTime);
  const gfx::ImagePtr broken = quilt::loadImage(AssetCell::kBrokenPhotoImage);
  ASSERT_TRUE(broken);
  openPicker();
  auto row = albums()->tableView()->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(row);
  std::shared_ptr<ui::ImageView> poster;
  for (const auto& view : row->contentView()->subviews())
    if (auto image = std::dynamic_pointer_cast<ui::ImageView>(view)) poster = image;
  ASSERT_TRUE(poster);
  EXPECT_EQ(poster->image(), broken);

  openAlbumRow(0);
  ASSERT_TRUE(waitForThumbnails()) << "a tile stayed blank";
  auto cell = std::dynamic_pointer_cast<AssetCell>(grid()->tableView()->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  const bool readable[] = {true, false, true, false};
  for (int i = 0; i < 4; ++i) {
    const auto image = cell->buttons()[static_cast<size_t>(i)]->imageForState(ui::ControlStateNormal);
    if (readable[i])
      EXPECT_NE(image, broken) << i;
    else
      EXPECT_EQ(image, broken) << i;
  }
}

TEST_F(LibraryPickerScreen, AnEmptyLibraryShowsAnEmptyListAndOpensNoAlbum) {
  auto nav = openPicker();
  EXPECT_TRUE(albumNames().empty());
  EXPECT_FALSE(grid());
  EXPECT_FALSE(nav->guideView());
  tapCancel();
  EXPECT_FALSE(picker());
}

TEST_F(LibraryPickerScreen, ARefusedLibraryShowsTheGuideUnderAUsableBar) {
  tray->setPhotoLibrary(std::make_shared<RefusingLibrary>());
  auto nav = openPicker();
  ASSERT_TRUE(nav->guideView());
  EXPECT_EQ(nav->guideView()->frame(), (gfx::Rect{0, 44, 320, ui::Screen::main().bounds().height() - 44}));
  EXPECT_EQ(nav->guideView()->appName(), "Quiltorama");
  tapCancel();
  EXPECT_FALSE(picker());
}

TEST_F(LibraryPickerScreen, CancellingKeepsTheQueueAndTheMenuGoes) {
  makeAlbum("Trip", 3);
  openPicker();
  openAlbumRow(0);
  tapThumbnail(0);
  tapBack();
  tapCancel();
  EXPECT_FALSE(picker());
  EXPECT_FALSE(tray->photoView()) << "the source menu is removed";
  EXPECT_EQ(browse().getTotalCount(), 0);
}

}  // namespace
}  // namespace tray_test
