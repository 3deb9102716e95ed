// What the gallery looks like, compared with stored captures on both phone heights: the strip of works,
// a work's panel, the chooser and a sample work. QUILT_UPDATE_FIXTURES=1 writes the captures anew; look at
// them before committing.
#include <gtest/gtest.h>

#include "foundation/defaults_access.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/shell/gallery_fixture.h"

namespace {

class GalleryCaptures : public shell_test::GalleryTest {
 protected:
  // Three works (and the samples), the middle work in focus; the names carry the phone's height.
  void captureAll(const std::string& suffix) {
    shell_test::makeWork(0, "First light", 2);
    shell_test::makeWork(1, "Harbour walk", 4);
    shell_test::makeWork(2, "Picnic", 0);
    quilt::setIntDefault("AlbumControllerX", 320);
    openGallery();
    waitForLoader();
    settle();
    EXPECT_TRUE(matchesFixture(host.captureScreen(), "shell/gallery_strip" + suffix));

    openPanel(1);
    settle();
    EXPECT_TRUE(matchesFixture(host.captureScreen(), "shell/gallery_panel" + suffix));
    album->backPanel()->saveAndClose();
    settle();

    shell_test::tapView(host, album->counter());
    settle();
    EXPECT_TRUE(matchesFixture(host.captureScreen(), "shell/gallery_chooser" + suffix));

    // The first sample work, chosen in the chooser.
    auto chooser = std::dynamic_pointer_cast<quilt::AlbumPickingController>(album->presentedViewController());
    ASSERT_TRUE(chooser);
    shell_test::tapView(host, chooser->thumbnailButton(album->list().workCount()));
    settle();
    EXPECT_TRUE(matchesFixture(host.captureScreen(), "shell/gallery_sample" + suffix));
  }
};

TEST_F(GalleryCaptures, StripPanelAndChooser) {
  if (shell_test::screenHeight() != 480) GTEST_SKIP() << "runs on the 480-point phone";
  captureAll("");
}

TEST_F(GalleryCaptures, TallPhoneStripPanelAndChooser) {
  if (shell_test::screenHeight() != 568) GTEST_SKIP() << "runs as shell_tall_phone (the 568-point phone)";
  captureAll("_568");
}

}  // namespace
