// How the library picker looks, compared with stored captures (tests/fixtures/tray/sources): the album
// list, the photo grid with numbered marks and the access guide, on the 480- and the 568-point screen.
// QUILT_UPDATE_FIXTURES=1 writes them anew.
#include <gtest/gtest.h>

#include "tests/graphics/pixel_compare.h"
#include "tests/tray/sources/library_test_support.h"

namespace tray_test {
namespace {

class LibraryCaptureTest : public LibraryPickerScreen {
 protected:
  std::string suffix() const { return screenHeight() == 568 ? "_568" : "_480"; }
  testing::AssertionResult matches(const std::string& name) {
    host->advance(2);
    return matchesFixture(host->captureScreen(), "tray/sources/" + name + suffix());
  }
  void makeLibrary() {
    makeAlbum("Quiltorama", 3);
    makeAlbum("Holidays", 23);
    makeAlbum("Garden", 7);
  }
  void showAlbumList() {
    makeLibrary();
    openPicker();
  }
  void showGridWithMarks() {
    makeLibrary();
    loadSolidPhotos(2);
    openPicker();
    openAlbumRow(2);  // Quiltorama, Garden, Holidays
    for (int index : {21, 14, 18, 22}) tapThumbnail(index);
    ASSERT_TRUE(waitForThumbnails());
  }
  void showGuide() {
    tray->setPhotoLibrary(std::make_shared<RefusingLibrary>());
    openPicker();
  }
};

class TallLibraryCaptureTest : public LibraryCaptureTest {
 protected:
  double screenHeight() const override { return 568; }
};

TEST_F(LibraryCaptureTest, AlbumList) {
  showAlbumList();
  EXPECT_TRUE(matches("album_list"));
}

TEST_F(TallLibraryCaptureTest, AlbumList) {
  showAlbumList();
  EXPECT_TRUE(matches("album_list"));
}

TEST_F(LibraryCaptureTest, GridWithMarks) {
  showGridWithMarks();
  EXPECT_TRUE(matches("photo_grid"));
}

TEST_F(TallLibraryCaptureTest, GridWithMarks) {
  showGridWithMarks();
  EXPECT_TRUE(matches("photo_grid"));
}

TEST_F(LibraryCaptureTest, AccessGuide) {
  showGuide();
  EXPECT_TRUE(matches("access_guide"));
}

TEST_F(TallLibraryCaptureTest, AccessGuide) {
  showGuide();
  EXPECT_TRUE(matches("access_guide"));
}

}  // namespace
}  // namespace tray_test
