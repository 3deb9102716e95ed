// The tray's Wi-Fi source end to end: the panel slides in over the tray with the tray's free places, a
// browser uploads three JPEG photos on loopback, and closing the panel loads them into the tray; a full
// tray opens no panel and says so.
#include <gtest/gtest.h>

#include "foundation/app_texts.h"
#include "foundation/app_values.h"
#include "platform/core/files.h"
#include "platform/core/user_defaults.h"
#include "tests/tray/tray_test_support.h"
#include "tests/wifi/wifi_test_support.h"
#include "tray/photo_loading.h"
#include "tray/wifi_import_source.h"
#include "wifi/wifi_settings.h"

namespace tray_test {
namespace {

class WiFiSourceTest : public TrayScreen {
 protected:
  void SetUp() override {
    TrayScreen::SetUp();
    if (IsSkipped()) return;
    core::UserDefaults::standard().set(quilt::kWiFiServerPortSetting, core::Value(int64_t{0}));
    quilt::registerWiFiImportSource(*sources);
  }
  void TearDown() override {
    core::UserDefaults::standard().remove(quilt::kWiFiServerPortSetting);
    TrayScreen::TearDown();
  }
  std::shared_ptr<quilt::WIFIImportView> openPanel() {
    EXPECT_TRUE(sources->open(quilt::PhotoSourceType::WiFi, *tray));
    host->advance(0.5);
    core::RunLoop::main().runPending();
    for (const auto& view : parent->view()->subviews())
      if (auto panel = std::dynamic_pointer_cast<quilt::WIFIImportView>(view)) return panel;
    return nullptr;
  }
};

TEST_F(WiFiSourceTest, ThreeUploadedPhotosLandInTheTray) {
  auto panel = openPanel();
  ASSERT_TRUE(panel);
  EXPECT_FALSE(tray->allowShaking());
  EXPECT_EQ(panel->frame().origin.y, (parent->view()->bounds().size.height - 480) / 2);
  EXPECT_EQ(panel->availableCount(), quilt::maxPhotoCountForPhotoType(tray->photoType()));
  ASSERT_TRUE(panel->httpServer() && panel->httpServer()->isRunning());

  std::string requests;
  for (const char* name : {"landscape_600x400.jpg", "turned_exif6.jpg", "landscape_600x400.jpg"}) {
    const auto photo = core::readFile(fixturePhoto(name));
    ASSERT_TRUE(photo);
    requests += wifi_test::uploadRequest(std::string(photo->begin(), photo->end()));
  }
  EXPECT_EQ(wifi_test::statusesOf(wifi_test::talk(panel->httpServer()->port(), requests)),
            (std::vector<int>{200, 200, 200}));
  EXPECT_EQ(panel->filepaths().size(), 3u);

  panel->buttonClicked();
  host->advance(3);
  waitForLoading();  // the photos are decoded on the picking thread, in real time
  EXPECT_EQ(contents().getPhotoCount(), 3);
  EXPECT_FALSE(panel->superview()) << "the panel slid away and was removed";
  EXPECT_TRUE(tray->allowShaking());
}

// The program stores a received file under a name of its own; the user is told of a damaged one by the name
// it had on the sender's computer, with what is wrong with it in plain words.
TEST_F(WiFiSourceTest, AReceivedFileThatIsNoPhotoIsNamedAsItsSenderNamedIt) {
  auto panel = openPanel();
  ASSERT_TRUE(panel && panel->httpServer());
  const auto photo = core::readFile(fixturePhoto("landscape_600x400.jpg"));
  ASSERT_TRUE(photo);
  const std::string whole(photo->begin(), photo->end());
  const std::string requests =
      wifi_test::uploadRequest(whole, "/upload", "Harbour.jpg") +
      wifi_test::uploadRequest(whole.substr(0, whole.size() / 3), "/upload", "C:\\Photos\\Beach day.jpg");
  EXPECT_EQ(wifi_test::statusesOf(wifi_test::talk(panel->httpServer()->port(), requests)),
            (std::vector<int>{200, 200}));
  EXPECT_EQ(panel->fileNames(), (std::vector<std::string>{"Harbour.jpg", "Beach day.jpg"}));

  panel->buttonClicked();
  host->advance(3);
  waitForLoading();
  EXPECT_EQ(contents().getPhotoCount(), 1);
  auto alert = visibleAlert();
  ASSERT_TRUE(alert);
  const std::string expected =
      quilt::describePhotoLoadFailure({"Beach day.jpg", quilt::PhotoLoadProblem::NotAPicture});
  EXPECT_NE(alert->message().find(expected), std::string::npos) << alert->message();
  EXPECT_EQ(alert->message().find("data_"), std::string::npos) << alert->message();
}

TEST_F(WiFiSourceTest, AFullTraySaysSoThroughTheTrayAndOpensNoPanel) {
  loadSolidPhotos(quilt::maxPhotoCountForPhotoType(tray->photoType()));
  host->advance(3);
  EXPECT_FALSE(openPanel());
  EXPECT_TRUE(tray->allowShaking());
  auto alert = visibleAlert();
  ASSERT_TRUE(alert) << "the user is told why nothing opened";
  EXPECT_EQ(alert->tag(), quilt::BrowseViewController::kTooManyPhotosAlertTag);
  EXPECT_EQ(alert->title(), "");
  EXPECT_EQ(alert->message(), quilt::tooManyPhotosMessage(tray->photoType()));
  EXPECT_EQ(alert->delegate().get(), static_cast<ui::AlertViewDelegate*>(tray.get()));
  pressAlertButton(0);
  EXPECT_FALSE(visibleAlert());
}

}  // namespace
}  // namespace tray_test
