// Pictures a camera or picker hands to the tray: each limit refuses with its own message, a refusal is
// shown after the hand-over returns, and only one limit alert shows at a time.
#include <gtest/gtest.h>

#include "foundation/app_texts.h"
#include "foundation/localized_text.h"
#include "tests/tray/tray_test_support.h"

namespace tray_test {
namespace {

class PickingLimitScreen : public TrayScreen {
 protected:
  int memoryLevel() const override { return 0; }  // 12 entries and 80 megapixels per picker

  int visibleAlertCount() {
    int count = 0;
    std::function<void(const std::shared_ptr<ui::View>&)> search =
        [&](const std::shared_ptr<ui::View>& view) {
          if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(view); alert && alert->isVisible())
            ++count;
          for (const auto& sub : view->subviews()) search(sub);
        };
    search(window);
    return count;
  }
};

TEST_F(PickingLimitScreen, EachLimitRefusesWithItsMessage) {
  struct Case {
    const char* what;
    quilt::PhotoType photoType;
    int queued;            // pictures taken before
    int64_t pickedPixels;  // the picker's pixels before
    std::string message;
  };
  const Case cases[] = {
      {"tray limit (3)", quilt::PhotoType::PIP, 2, 0, quilt::tooManyPhotosMessage(quilt::PhotoType::PIP)},
      {"count per picker (4)", quilt::PhotoType::Grid, 12, 0, quilt::localizedText("MAX_PICKER_COUNT")},
      {"pixels per picker (5)", quilt::PhotoType::Grid, 0, 79'999'000,
       quilt::localizedText("MAX_PICKER_STORAGE")},
  };
  for (const Case& c : cases) {
    editor->photoType = c.photoType;
    browse().cancelPicking();
    tray->setTotalPickingMemory(0);
    for (int i = 0; i < c.queued; ++i)
      ASSERT_TRUE(tray->takePickedImage(solidImage(10, 10), false)) << c.what;
    tray->setTotalPickingMemory(c.pickedPixels);
    EXPECT_FALSE(tray->takePickedImage(solidImage(100, 10), false)) << c.what;
    EXPECT_FALSE(visibleAlert()) << c.what << ": the alert waits until the hand-over has returned";
    host->runPending();
    host->advance(0.5);
    auto alert = visibleAlert();
    ASSERT_TRUE(alert) << c.what;
    EXPECT_EQ(alert->message(), c.message) << c.what;
    EXPECT_EQ(alert->title(), "") << c.what;
    EXPECT_EQ(browse().getPickingCount(), c.queued) << c.what << ": nothing more was queued";
    pressAlertButton(0);
    EXPECT_FALSE(tray->alertingForPicker()) << c.what;
  }
}

TEST_F(PickingLimitScreen, OneBelowTheLimitTakesOneAndAlertsOnce) {
  editor->photoType = quilt::PhotoType::PIP;
  loadSolidPhotos(1);
  EXPECT_TRUE(tray->takePickedImage(solidImage(20, 20), false));
  EXPECT_EQ(tray->totalPickingMemory(), 400);
  EXPECT_FALSE(tray->takePickedImage(solidImage(20, 20), false));
  host->runPending();
  host->advance(0.5);
  EXPECT_EQ(visibleAlertCount(), 1);
  EXPECT_TRUE(tray->alertingForPicker());
  // Further refusals while the alert shows are dropped.
  EXPECT_FALSE(tray->takePickedImage(solidImage(20, 20), false));
  tray->alertForPicker(4);
  host->runPending();
  host->advance(0.5);
  EXPECT_EQ(visibleAlertCount(), 1);
  pressAlertButton(0);
  EXPECT_EQ(visibleAlertCount(), 0);
  // Once it is gone the next refusal is told again.
  EXPECT_FALSE(tray->takePickedImage(solidImage(20, 20), false));
  host->runPending();
  host->advance(0.5);
  EXPECT_EQ(visibleAlertCount(), 1);
  pressAlertButton(0);
}

TEST_F(PickingLimitScreen, TheQueueCountResetsAfterALoad) {
  editor->photoType = quilt::PhotoType::Grid;
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(tray->takePickedImage(solidImage(10 + i, 10), false));
  EXPECT_FALSE(tray->takePickedImage(solidImage(10, 10), false));
  host->runPending();
  host->advance(0.5);
  pressAlertButton(0);
  browse().doPickingThreadForPhotoTypeSinglePicking(editor->photoType, false);
  waitForLoading();
  EXPECT_EQ(contents().getPhotoCount(), 12);
  EXPECT_TRUE(tray->takePickedImage(solidImage(10, 10), false)) << "only waiting entries count";
}

TEST_F(PickingLimitScreen, CameraPicturesAreSavedWhenAsked) {
  quilt::setBoolDefault(quilt::kAutoSaveInCameraKey, true);
  ASSERT_TRUE(tray->takePickedImage(solidImage(30, 20), true));
  ASSERT_TRUE(tray->takePickedImage(solidImage(30, 20), false));
  browse().doPickingThreadForPhotoTypeSinglePicking(editor->photoType, false);
  waitForLoading();
  EXPECT_EQ(album->savedCount(), 1u) << "the library picture is never saved";
  quilt::setBoolDefault(quilt::kAutoSaveInCameraKey, false);
}

}  // namespace
}  // namespace tray_test
