// How the Shake stage looks, compared with stored captures (tests/fixtures/tray): the tray with photos,
// the paper menu of every photo type, the shake screen and the layout picker, on the 480- and the
// 568-point screen where they differ (the source menu, with the program's sources, is captured by the
// shell's tests). QUILT_UPDATE_FIXTURES=1 writes them anew.
#include <gtest/gtest.h>

#include "tests/graphics/pixel_compare.h"
#include "tests/tray/tray_test_support.h"

namespace tray_test {
namespace {

using quilt::PhotoType;

class CaptureTest : public TrayScreen {
 protected:
  std::string suffix() const { return screenHeight() == 568 ? "_568" : "_480"; }
  testing::AssertionResult matches(const std::string& name) {
    host->advance(3);
    return matchesFixture(host->captureScreen(), "tray/" + name + suffix());
  }
  void loadStagePhotos() {
    loadFiles({fixturePhoto("landscape_600x400.jpg"), fixturePhoto("turned_exif6.jpg"),
               fixturePhoto("alpha_300x300.png")});
    loadSolidPhotos(3);
    host->advance(3);  // the shake tip comes and goes
  }
  void showShakeScreen() {
    loadStagePhotos();
    core::seedRandom(7);
    shake();
  }
  void showLayoutPicker() {
    loadStagePhotos();
    tray->doLayout(false);
    host->advance(0.5);
    pressAlertButton(1);
  }
  void showPaperMenu(PhotoType type) {
    editor->photoType = type;
    tray->doSelectPaper();
  }
};

class TallCaptureTest : public CaptureTest {
 protected:
  double screenHeight() const override { return 568; }
};

TEST_F(CaptureTest, TrayWithPhotos) {
  loadStagePhotos();
  EXPECT_TRUE(matches("tray_with_photos"));
}

TEST_F(CaptureTest, ShakeScreen) {
  showShakeScreen();
  EXPECT_TRUE(matches("shake_screen"));
}

TEST_F(TallCaptureTest, ShakeScreen) {
  showShakeScreen();
  EXPECT_TRUE(matches("shake_screen"));
}

TEST_F(CaptureTest, LayoutPicker) {
  showLayoutPicker();
  EXPECT_TRUE(matches("layout_picker"));
}

TEST_F(TallCaptureTest, LayoutPicker) {
  showLayoutPicker();
  EXPECT_TRUE(matches("layout_picker"));
}

// Every photo type's paper menu; on the tall screen those whose size differs there.
class PaperMenuCaptureTest : public CaptureTest, public testing::WithParamInterface<PhotoType> {};
class TallPaperMenuCaptureTest : public TallCaptureTest, public testing::WithParamInterface<PhotoType> {};

TEST_P(PaperMenuCaptureTest, PaperMenu) {
  showPaperMenu(GetParam());
  EXPECT_TRUE(matches(std::string("paper_menu_") + quilt::enumName(GetParam())));
}

TEST_P(TallPaperMenuCaptureTest, PaperMenu) {
  showPaperMenu(GetParam());
  EXPECT_TRUE(matches(std::string("paper_menu_") + quilt::enumName(GetParam())));
}

std::string typeName(const testing::TestParamInfo<PhotoType>& info) {
  return quilt::enumName(info.param);
}

INSTANTIATE_TEST_SUITE_P(EveryPhotoType, PaperMenuCaptureTest,
                         testing::ValuesIn(quilt::allEnumValues<PhotoType>()), typeName);
INSTANTIATE_TEST_SUITE_P(TallerMenus, TallPaperMenuCaptureTest,
                         testing::Values(PhotoType::Multi, PhotoType::Wide, PhotoType::PIP), typeName);

}  // namespace
}  // namespace tray_test
