// The tray's source menu as the program offers it, with every photo source registered as main() registers
// them: a button per source (the multi-shot camera only for photo types of several photos and only with a
// camera), each opening its real source, and how the menu looks with and without a camera.
#include <gtest/gtest.h>

#include "foundation/app_values.h"
#include "foundation/device_checks.h"
#include "foundation/localized_text.h"
#include "foundation/network_checks.h"
#include "platform/core/user_defaults.h"
#include "shell/tray_photo_sources.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/tray/fake_camera.h"
#include "tests/tray/tray_test_support.h"
#include "tray/camera/multi_image_picker_controller.h"
#include "tray/wifi_import_source.h"
#include "wifi/wifi_settings.h"

namespace {

using quilt::PhotoType;

class SourceMenuTest : public tray_test::TrayScreen {
 protected:
  void SetUp() override {
    TrayScreen::SetUp();
    if (IsSkipped()) return;
    // The Wi-Fi panel's server takes any free port.
    core::UserDefaults::standard().set(quilt::kWiFiServerPortSetting, core::Value(int64_t{0}));
    quilt::registerTrayPhotoSources(*sources, [this] { return camera; });
  }
  void TearDown() override {
    quilt::setCameraAvailabilityCheck(nullptr);
    core::UserDefaults::standard().remove(quilt::kWiFiServerPortSetting);
    TrayScreen::TearDown();
  }
  std::shared_ptr<quilt::WIFIImportView> wifiPanel() {
    for (const auto& view : parent->view()->subviews())
      if (auto panel = std::dynamic_pointer_cast<quilt::WIFIImportView>(view)) return panel;
    return nullptr;
  }

  std::shared_ptr<tray_test::FakeCamera> camera = std::make_shared<tray_test::FakeCamera>();
};

TEST_F(SourceMenuTest, EverySourceHasAButtonAndTheMultiShotCameraNeedsACameraAndSeveralPhotos) {
  struct Case {
    const char* what;
    bool camera;
    PhotoType type;
    std::vector<int> tags;
    double listHeight;
  } const cases[] = {
      {"Multi with a camera", true, PhotoType::Multi, {1, 2, 3, 4, 5, 6, 7, 8}, 440},
      {"Single with a camera", true, PhotoType::Single, {1, 2, 3, 4, 6, 7, 8}, 385},
      {"Instant with a camera", true, PhotoType::Instant, {1, 2, 3, 4, 6, 7, 8}, 385},
      {"Multi without a camera", false, PhotoType::Multi, {1, 2, 3, 4, 6, 7, 8}, 385},
  };
  auto present = camera;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    camera = c.camera ? present : nullptr;
    editor->photoType = c.type;
    auto menu = openSourceMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->buttonTags(), c.tags);
    EXPECT_EQ(menu->parts().list->contentSize().height, c.listHeight);
    EXPECT_EQ(menu->frame(), (gfx::Rect{45, 29, 230, 422}));
    tray->photoPickingViewRemove();
  }
}

TEST_F(SourceMenuTest, AButtonOpensItsSourceOverTheMenu) {
  auto menu = openSourceMenu();
  ASSERT_TRUE(menu);
  // Wi-Fi: the panel slides in with the tray's free places.
  tap(*sourceMenuButton(*menu, 4));
  host->advance(0.5);
  auto panel = wifiPanel();
  ASSERT_TRUE(panel) << "no Wi-Fi panel";
  EXPECT_EQ(panel->availableCount(), quilt::maxPhotoCountForPhotoType(tray->photoType()));
  EXPECT_TRUE(tray->photoView()) << "the menu stays open under the source";
  panel->buttonClicked();
  host->advance(1);
  EXPECT_FALSE(wifiPanel());
  EXPECT_FALSE(tray->photoView()) << "closing the panel closes the menu";

  // The camera: one picture a visit.
  menu = openSourceMenu();
  tap(*sourceMenuButton(*menu, 1));
  host->advance(1);
  auto picker =
      std::dynamic_pointer_cast<quilt::MultiImagePickerController>(parent->presentedViewController());
  ASSERT_TRUE(picker) << "no camera screen";
  EXPECT_FALSE(picker->multiShotView());
  EXPECT_EQ(camera->previewStarts, 1);
  tap(*picker->cancelButton());
  host->advance(1);
  EXPECT_FALSE(parent->presentedViewController());
  EXPECT_FALSE(tray->photoView());

  // Without a camera its button says so and the menu stays.
  camera.reset();
  menu = openSourceMenu();
  tap(*sourceMenuButton(*menu, 1));
  host->advance(0.5);
  ASSERT_TRUE(visibleAlert());
  EXPECT_EQ(visibleAlert()->title(), quilt::localizedText("CAMERA"));
  EXPECT_EQ(visibleAlert()->message(), quilt::localizedText("CAMERA_UNAVAILABLE"));
  pressAlertButton(0);
  EXPECT_FALSE(parent->presentedViewController());
  EXPECT_TRUE(tray->photoView());

  // The lower buttons are reached by scrolling the list; the photo service needs the network.
  ASSERT_FALSE(quilt::isNetworkAvailable());
  host->drag({160, 350}, {160, 150}, 10, 0.3);
  host->advance(1);
  tap(*sourceMenuButton(*menu, 7));
  host->advance(0.5);
  ASSERT_TRUE(visibleAlert());
  EXPECT_EQ(visibleAlert()->title(), quilt::localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE"));
  pressAlertButton(0);
  EXPECT_FALSE(parent->presentedViewController());
  EXPECT_TRUE(tray->photoView());
}

// The menu on the 480-point phone with a camera, and without one (as on most desktops).
TEST_F(SourceMenuTest, CaptureWithACamera) {
  openSourceMenu();
  host->advance(3);
  EXPECT_TRUE(matchesFixture(host->captureScreen(), "tray/source_menu_480"));
}

TEST_F(SourceMenuTest, CaptureWithoutACamera) {
  camera.reset();
  openSourceMenu();
  host->advance(3);
  EXPECT_TRUE(matchesFixture(host->captureScreen(), "tray/source_menu_without_camera_480"));
}

}  // namespace
