// The camera sources over the tray: the multi-shot bar's self-timer takes runs of five pictures on the run
// loop's clock, the pictures land in the tray when the user is done, the tray's limits refuse pictures (a
// timed run then ends and says so once), and the plain camera ends its visit with its first picture.
#include <gtest/gtest.h>

#include "foundation/app_texts.h"
#include "foundation/device_checks.h"
#include "foundation/localized_text.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/tray/fake_camera.h"
#include "tests/tray/tray_test_support.h"
#include "tray/camera/camera_source.h"
#include "tray/camera/multi_image_picker_controller.h"

namespace tray_test {
namespace {

using quilt::MultiImagePickerController;
using quilt::MultiShotControlView;
using quilt::PhotoSourceType;
using quilt::PhotoType;

class CameraSourceTest : public TrayScreen {
 protected:
  void SetUp() override {
    TrayScreen::SetUp();
    if (IsSkipped()) return;
    camera = std::make_shared<FakeCamera>();
    quilt::registerCameraSources(*sources, [this] { return camera; });
  }
  void TearDown() override {
    quilt::setCameraAvailabilityCheck(nullptr);
    TrayScreen::TearDown();
  }

  std::shared_ptr<MultiImagePickerController> open(PhotoSourceType type) {
    EXPECT_TRUE(sources->open(type, *tray));
    host->advance(1);
    return std::dynamic_pointer_cast<MultiImagePickerController>(parent->presentedViewController());
  }
  MultiShotControlView& bar(const MultiImagePickerController& picker) { return *picker.multiShotView(); }
  void setTimer(MultiImagePickerController& picker, int timerType) {
    while (bar(picker).timerType() != timerType) tap(*bar(picker).timerButton());
  }
  // Lets `seconds` pass on the run loop's clock, a little at a time.
  void wait(double seconds) {
    for (double t = 0; t < seconds; t += 0.25) host->advance(0.25);
  }
  int countShown(const MultiImagePickerController& picker) {
    return std::stoi(bar(picker).totalButton()->currentTitle());
  }

  std::shared_ptr<FakeCamera> camera;
};

TEST_F(CameraSourceTest, ATimedRunOfFiveLandsInTheTray) {
  EXPECT_TRUE(quilt::isCameraAvailable());
  auto picker = open(PhotoSourceType::MultiShot);
  ASSERT_TRUE(picker);
  ASSERT_TRUE(picker->multiShotView());
  EXPECT_TRUE(picker->previewView()->image()) << "the preview shows the camera's frame";
  setTimer(*picker, 1);
  EXPECT_DOUBLE_EQ(bar(*picker).timerInterval(), 2.0);

  tap(*bar(*picker).takeButton());
  EXPECT_TRUE(bar(*picker).isTaking());
  EXPECT_TRUE(bar(*picker).takeButton()->isSelected());
  EXPECT_FALSE(bar(*picker).doneButton()->isEnabled());
  wait(1.5);
  EXPECT_EQ(camera->pictures, 0) << "the first picture waits for the timer";
  wait(1);
  EXPECT_EQ(camera->pictures, 1);
  EXPECT_EQ(bar(*picker).counterView()->label()->text(), "4");
  wait(8.5);
  EXPECT_EQ(camera->pictures, 5);
  EXPECT_EQ(countShown(*picker), 5);
  EXPECT_FALSE(bar(*picker).isTaking()) << "the run ends after five pictures";
  EXPECT_FALSE(bar(*picker).timerScheduled());
  EXPECT_TRUE(bar(*picker).doneButton()->isEnabled());
  EXPECT_EQ(bar(*picker).counterView()->label()->text(), "5");
  wait(6);
  EXPECT_EQ(camera->pictures, 5) << "no picture after the run";

  tap(*bar(*picker).doneButton());
  host->advance(1);
  EXPECT_FALSE(parent->presentedViewController());
  waitForLoading();
  EXPECT_EQ(contents().getPhotoCount(), 5);
  EXPECT_EQ(browse().getPickingCount(), 0);
}

TEST_F(CameraSourceTest, ARunThatReachesTheTrayLimitStopsAndSaysSoOnce) {
  editor->photoType = PhotoType::PIP;  // two photos at most
  auto picker = open(PhotoSourceType::MultiShot);
  ASSERT_TRUE(picker);
  setTimer(*picker, 1);
  tap(*bar(*picker).takeButton());
  wait(6.5);
  EXPECT_EQ(camera->pictures, 3) << "the third picture is refused";
  EXPECT_EQ(browse().getPickingCount(), 2);
  EXPECT_FALSE(bar(*picker).isTaking()) << "the refusal ends the run";
  EXPECT_FALSE(bar(*picker).timerScheduled());
  auto alert = visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->tag(), 3);
  EXPECT_EQ(alert->message(), quilt::tooManyPhotosMessage(PhotoType::PIP));
  pressAlertButton(0);
  wait(10);
  EXPECT_EQ(camera->pictures, 3);
  EXPECT_FALSE(visibleAlert()) << "said once";
}

TEST_F(CameraSourceTest, TheTimerButtonCyclesThroughItsTable) {
  auto picker = open(PhotoSourceType::MultiShot);
  ASSERT_TRUE(picker);
  struct Step {
    std::string title, labelKey;
    double interval;
  } const steps[] = {{"2.0", "2.0 sec", 2}, {"4.0", "4.0 sec", 4}, {"6.0", "6.0 sec", 6},
                     {"8.0", "8.0 sec", 8}, {"10", "10 sec", 10},  {"", "manual", 0}};
  EXPECT_EQ(bar(*picker).timerLabel()->text(), quilt::localizedText("manual"));
  for (const Step& step : steps) {
    tap(*bar(*picker).timerButton());
    host->advance(0.3);
    SCOPED_TRACE(step.labelKey);
    EXPECT_EQ(bar(*picker).timerButton()->currentTitle(), step.title);
    EXPECT_EQ(bar(*picker).timerLabel()->text(), quilt::localizedText(step.labelKey));
    EXPECT_DOUBLE_EQ(bar(*picker).timerInterval(), step.interval);
    const bool shown = step.interval > 0;
    EXPECT_DOUBLE_EQ(bar(*picker).counterView()->alpha(), shown ? 1 : 0);
    EXPECT_DOUBLE_EQ(bar(*picker).counterView()->center().y, shown ? -45 : 40);
  }
}

TEST_F(CameraSourceTest, TheShutterDuringARunStopsItAtOnce) {
  auto picker = open(PhotoSourceType::MultiShot);
  ASSERT_TRUE(picker);
  setTimer(*picker, 2);
  tap(*bar(*picker).takeButton());
  wait(4.5);
  EXPECT_EQ(camera->pictures, 1);
  EXPECT_EQ(bar(*picker).counterView()->label()->text(), "4");
  tap(*bar(*picker).takeButton());
  EXPECT_FALSE(bar(*picker).isTaking());
  EXPECT_FALSE(bar(*picker).takeButton()->isSelected());
  EXPECT_TRUE(bar(*picker).timerButton()->isEnabled());
  EXPECT_EQ(bar(*picker).counterView()->label()->text(), "5");
  EXPECT_FALSE(bar(*picker).counterView()->proceedView()->hasAnimations());
  wait(10);
  EXPECT_EQ(camera->pictures, 1);
}

TEST_F(CameraSourceTest, TheLimitOfTenIsLookedAtWhenAShotOrRunStarts) {
  editor->photoType = PhotoType::Grid;  // room for thirty
  auto picker = open(PhotoSourceType::MultiShot);
  ASSERT_TRUE(picker);
  for (int i = 0; i < 8; ++i) {
    tap(*bar(*picker).takeButton());
    host->advance(0.3);
  }
  EXPECT_EQ(countShown(*picker), 8);
  EXPECT_TRUE(picker->shutterView()->isHidden()) << "the flash has faded";

  setTimer(*picker, 1);
  tap(*bar(*picker).takeButton());
  wait(11);
  EXPECT_EQ(countShown(*picker), 13) << "a run started at eight takes all five";

  tap(*bar(*picker).takeButton());
  host->advance(0.3);
  EXPECT_EQ(camera->pictures, 13);
  auto alert = visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), quilt::localizedText("MULTISHOT_LIMIT_TITLE"));
  EXPECT_EQ(alert->message(), quilt::localizedText("MULTISHOT_LIMIT"));
  pressAlertButton(0);
}

TEST_F(CameraSourceTest, TheCounterClearsThePicturesAfterAYes) {
  auto picker = open(PhotoSourceType::MultiShot);
  ASSERT_TRUE(picker);
  tap(*bar(*picker).totalButton());
  EXPECT_FALSE(visibleAlert()) << "nothing to clear";
  for (int i = 0; i < 3; ++i) {
    tap(*bar(*picker).takeButton());
    host->advance(0.3);
  }
  tap(*bar(*picker).totalButton());
  pressAlertButton(0);
  EXPECT_EQ(browse().getPickingCount(), 3) << "no keeps them";
  tap(*bar(*picker).totalButton());
  pressAlertButton(1);
  EXPECT_EQ(browse().getPickingCount(), 0);
  EXPECT_EQ(countShown(*picker), 0);
}

TEST_F(CameraSourceTest, ControlsAreAddedOnceHoweverOftenTheScreenAppears) {
  auto picker = open(PhotoSourceType::MultiShot);
  ASSERT_TRUE(picker);
  picker->viewDidAppear(false);
  picker->viewDidAppear(false);
  int bars = 0, flashes = 0;
  for (const auto& view : picker->view()->subviews()) {
    bars += std::dynamic_pointer_cast<MultiShotControlView>(view) != nullptr;
    flashes += view == picker->shutterView();
  }
  EXPECT_EQ(bars, 1);
  EXPECT_EQ(flashes, 1);
}

TEST_F(CameraSourceTest, ThePlainCameraEndsItsVisitWithItsFirstPicture) {
  auto picker = open(PhotoSourceType::Camera);
  ASSERT_TRUE(picker);
  EXPECT_FALSE(picker->multiShotView());
  ASSERT_TRUE(picker->shutterButton());
  tap(*picker->shutterButton());
  host->advance(1);
  EXPECT_EQ(camera->pictures, 1);
  EXPECT_FALSE(parent->presentedViewController());
  waitForLoading();
  EXPECT_EQ(contents().getPhotoCount(), 1);
}

TEST_F(CameraSourceTest, CancelEmptiesTheQueueAndAFailedPictureIsTold) {
  camera->failing = true;
  auto picker = open(PhotoSourceType::Camera);
  ASSERT_TRUE(picker);
  tap(*picker->shutterButton());
  host->advance(0.5);
  auto alert = visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), quilt::localizedText("CAMERA_UNAVAILABLE"));
  pressAlertButton(0);
  EXPECT_TRUE(parent->presentedViewController()) << "the user can try again or cancel";
  tap(*picker->cancelButton());
  host->advance(1);
  EXPECT_FALSE(parent->presentedViewController());
  EXPECT_EQ(browse().getPickingCount(), 0);
  EXPECT_EQ(contents().getPhotoCount(), 0);
}

// The camera a work starts with: the multi-shot camera, up at once, the pixel budget left as it was; the
// camera from the menu comes in with its animation and a fresh budget.
TEST_F(CameraSourceTest, TheDirectCameraIsTheMultiShotCameraShownAtOnce) {
  tray->setTotalPickingMemory(1000);
  ASSERT_TRUE(sources->openDirectCamera(*tray));
  auto picker = std::dynamic_pointer_cast<MultiImagePickerController>(parent->presentedViewController());
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->multiShotView()) << "the self-timer and runs of five";
  EXPECT_EQ(picker->view()->superview(), window) << "on screen without the clock moving";
  EXPECT_EQ(picker->view()->presentationFrame(), window->bounds());
  EXPECT_FALSE(parent->view()->superview()) << "no animation keeps the tray on screen";
  EXPECT_EQ(tray->totalPickingMemory(), 1000);
  tap(*bar(*picker).doneButton());
  host->advance(1);
  ASSERT_FALSE(parent->presentedViewController());

  ASSERT_TRUE(sources->open(PhotoSourceType::MultiShot, *tray));
  EXPECT_TRUE(parent->view()->superview()) << "the menu's camera slides in over the tray";
  EXPECT_EQ(tray->totalPickingMemory(), 0);
}

TEST_F(CameraSourceTest, WithoutACameraTheCameraIsUnavailable) {
  camera.reset();
  EXPECT_FALSE(quilt::isCameraAvailable());
  EXPECT_FALSE(quilt::canUseCamera());
}

class TallCameraSourceTest : public CameraSourceTest {
 protected:
  double screenHeight() const override { return 568; }
};

// The multi-shot bar with the 4-second timer set and three pictures taken, its dial above it.
TEST_F(CameraSourceTest, CaptureOfTheMultiShotBar) {
  auto picker = open(PhotoSourceType::MultiShot);
  ASSERT_TRUE(picker);
  for (int i = 0; i < 3; ++i) {
    tap(*bar(*picker).takeButton());
    host->advance(0.3);
  }
  setTimer(*picker, 2);
  host->advance(3);
  EXPECT_TRUE(matchesFixture(host->captureScreen(), "camera/multi_shot_bar_480"));
}

TEST_F(TallCameraSourceTest, CaptureOfTheMultiShotBar) {
  auto picker = open(PhotoSourceType::MultiShot);
  ASSERT_TRUE(picker);
  setTimer(*picker, 5);
  tap(*bar(*picker).takeButton());
  wait(3);  // a run under way: one picture taken, the shutter selected, the dial turning
  EXPECT_TRUE(matchesFixture(host->captureScreen(), "camera/multi_shot_bar_568"));
}

TEST_F(CameraSourceTest, CaptureOfThePlainCamera) {
  ASSERT_TRUE(open(PhotoSourceType::Camera));
  host->advance(3);
  EXPECT_TRUE(matchesFixture(host->captureScreen(), "camera/plain_camera_480"));
}

}  // namespace
}  // namespace tray_test
