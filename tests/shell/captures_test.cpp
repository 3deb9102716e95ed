// What the shell's screens look like, compared with stored captures: the home screen on both phone
// heights, the settings, the information pages, the promotion banner and the further-apps list.
// QUILT_UPDATE_FIXTURES=1 writes the captures anew; look at them before committing.
#include <gtest/gtest.h>

#include "platform/ui/navigation_controller.h"
#include "shell/info_page_controller.h"
#include "shell/logo_view.h"
#include "shell/more_app_controller.h"
#include "shell/property_view.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/shell/home_screen_fixture.h"

namespace {

using quilt::QuiltoramaController;
using shell_test::HomeScreenTest;

// These captures run only on the 480-point screen: a skip in SetUp leaves the base fixture unset
// and the test body unrun.
class Captures : public shell_test::HomeScreenTest {
 protected:
  void SetUp() override {
    if (shell_test::screenHeight() != 480) GTEST_SKIP() << "runs on the 480-point phone";
    HomeScreenTest::SetUp();
    // The app is launched and left to settle before any capture, so that each capture shows the
    // screen at rest.
    launch();
    settle();
  }
  void present(const std::shared_ptr<ui::ViewController>& controller) {
    // The controller is presented without animation and then settled, so that the capture shows it
    // fully in place.
    home->presentViewController(controller, false);
    settle();
  }
};

TEST_F(Captures, HomeScreen) {
  EXPECT_TRUE(matchesFixture(host.captureScreen(), "shell/home"));
}

TEST_F(Captures, HomeScreenWhileTheIntroPlays) {
  // Half a second into a new launch: the themes unfold, the gallery has not yet grown.
  home.reset();
  launch();
  host.advance(0.3);
  EXPECT_TRUE(matchesFixture(host.captureScreen(), "shell/home_intro"));
}

TEST_F(Captures, Settings) {
  auto holder = std::make_shared<ui::ViewController>();
  auto settings = quilt::PropertyView::create(window->bounds());
  holder->setView(settings);
  present(holder);
  EXPECT_TRUE(matchesFixture(host.captureScreen(), "shell/settings_top"));
  auto table = settings->tableController()->tableView();
  // The table scrolls to its end: the content height minus the visible height. For example, 900 of
  // content in 460 points of view gives an offset of 440.
  table->setContentOffset({0, table->contentSize().height - table->bounds().height()});
  host.advance(0.5);
  EXPECT_TRUE(matchesFixture(host.captureScreen(), "shell/settings_bottom"));
}

TEST_F(Captures, InformationPages) {
  auto info = std::make_shared<quilt::InfoPageController>();
  present(info);
  EXPECT_TRUE(matchesFixture(host.captureScreen(), "shell/info_overview"));
  // This moves the information pages into the state that info_edit records; the half-second
  // advance lets the change draw.
  info->stageBarChangeFromTo(-1, 1);
  host.advance(0.5);
  EXPECT_TRUE(matchesFixture(host.captureScreen(), "shell/info_edit"));
}

TEST_F(Captures, PromotionBannerAndFurtherApps) {
  tapButton(QuiltoramaController::kLogoTag);
  settle();
  EXPECT_TRUE(matchesFixture(host.captureScreen(), "shell/banner"));
  auto banner = shell_test::findView<quilt::LogoView>(home->view());
  ASSERT_TRUE(banner);
  // Four page widths along shows the fifth banner page, because pages count from zero.
  banner->scrollView()->setContentOffset({quilt::LogoView::kPageWidth * 4, 0});
  host.advance(0.5);
  EXPECT_TRUE(matchesFixture(host.captureScreen(), "shell/banner_page4"));
  // The banner is removed so that it does not cover the further-apps list captured next.
  banner->removeFromSuperview();

  auto list = ui::NavigationController::create(std::make_shared<quilt::MoreAppController>());
  present(list);
  EXPECT_TRUE(matchesFixture(host.captureScreen(), "shell/more_apps"));
}

// These use the base fixture because Captures would skip them on the 568-point screen.
TEST_F(HomeScreenTest, TallPhoneHomeScreen) {
  if (shell_test::screenHeight() != 568) GTEST_SKIP() << "runs as shell_tall_phone (the 568-point phone)";
  launch();
  settle();
  EXPECT_TRUE(matchesFixture(host.captureScreen(), "shell/home_568"));
}

TEST_F(HomeScreenTest, TallPhoneInformationPages) {
  if (shell_test::screenHeight() != 568) GTEST_SKIP() << "runs as shell_tall_phone (the 568-point phone)";
  launch();
  settle();
  home->presentViewController(std::make_shared<quilt::InfoPageController>(), false);
  settle();
  EXPECT_TRUE(matchesFixture(host.captureScreen(), "shell/info_overview_568"));
}

}  // namespace
