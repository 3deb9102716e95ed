// The shake: the window turns a shake into the "shake" notification and touches into "guide", the tray
// opens the shake screen and deals pages onto it with their animations and sounds, the variation buttons
// deal variants of the page shown, and an exit reports once with the page the user sees.
#include "tray/shaking_view.h"

#include <gtest/gtest.h>

#include "foundation/localized_text.h"
#include "tests/tray/tray_test_support.h"

namespace tray_test {
namespace {

using quilt::PhotoType;
using quilt::ShakingView;

double scaleOf(const ui::View& view) {
  return view.presentationTransform().a;
}

class ShakeTest : public TrayScreen {
 protected:
  void SetUp() override {
    TrayScreen::SetUp();
    loadSolidPhotos(3);
    sounds.clear();
  }
  // Shakes and lets the screen open and the first page settle.
  std::shared_ptr<ShakingView> shakeOpen() {
    shake();
    auto screen = tray->shakingView();
    if (screen) host->advance(3);
    return screen;
  }
};

TEST_F(ShakeTest, TheWindowPostsShakeForAShakeAndGuideForTouchesOnly) {
  int shakes = 0, guides = 0;
  auto shakeToken = core::NotificationCenter::defaultCenter().addObserver(
      quilt::kShakeNotification, [&](const core::Notification&) { ++shakes; });
  auto guideToken = core::NotificationCenter::defaultCenter().addObserver(
      quilt::kGuideNotification, [&](const core::Notification&) { ++guides; });
  host->shake();
  EXPECT_EQ(shakes, 1);
  EXPECT_EQ(guides, 0) << "a motion carries no touches";
  host->tap({300, 470});
  EXPECT_EQ(guides, 2) << "the finger going down and coming up";
  EXPECT_EQ(shakes, 1);
}

TEST_F(ShakeTest, AShakeOpensTheScreenAndDealsTheFirstPageWithItsAnimation) {
  shake();
  auto screen = tray->shakingView();
  ASSERT_TRUE(screen);
  EXPECT_EQ(sounds, std::vector<quilt::SoundEffect>{quilt::SoundEffect::Shake});
  EXPECT_EQ(screen->superview(), parent->view());
  EXPECT_EQ(screen->frame(), parent->view()->bounds());
  EXPECT_TRUE(screen->isShaking());
  EXPECT_EQ(screen->alpha(), 1);  // fading in
  host->advance(0.41);
  // The first page grows from a dot to just over its size in 4/15 s, then settles.
  ASSERT_TRUE(screen->pageView());
  EXPECT_NEAR(scaleOf(*screen->pageView()), 0.01, 0.02);
  EXPECT_NEAR(screen->pageView()->frame().width(), 300 * 1.1, 1e-9)
      << "the model is at the overshoot already";
  host->advance(4.0 / 15 + 0.01);
  EXPECT_NEAR(scaleOf(*screen->pageView()), 1.1, 0.01);
  host->advance(0.2);
  EXPECT_NEAR(scaleOf(*screen->pageView()), 0.9, 0.01);
  host->advance(0.2);
  EXPECT_NEAR(scaleOf(*screen->pageView()), 1, 0.001);
  EXPECT_FALSE(screen->isShaking());
  EXPECT_TRUE(screen->pageView()->page());
  // The buttons arrive one after the other: exits first, then the shake-again button and the variations.
  host->advance(1);
  for (const auto& exit : screen->exitButtons()) {
    EXPECT_EQ(exit->presentationAlpha(), 1);
    EXPECT_EQ(exit->frame().minY(), 480 - 77);
  }
  EXPECT_EQ(screen->actButton()->frame(), screen->rectIcon());
  ASSERT_TRUE(screen->orderButton()) << "three photos: the photo-order button is there";
  // The variation buttons drop to 4 points below the icon row's top and stay there; only the shake-again
  // button settles back up.
  for (const auto& button : {screen->frameButton(), screen->patternButton(), screen->orderButton()}) {
    EXPECT_EQ(button->frame().minY(), screen->rectIcon().minY() + 4) << button->frame().minX();
    EXPECT_EQ(button->presentationFrame().minY(), screen->rectIcon().minY() + 4) << button->frame().minX();
    EXPECT_EQ(button->presentationAlpha(), 1) << button->frame().minX();
  }
}

TEST_F(ShakeTest, AReshakeWhileAPageMovesIsIgnoredAndAfterwardsDealsWithTheChangeAnimation) {
  auto screen = shakeOpen();
  ASSERT_TRUE(screen);
  const auto first = screen->pageView()->page();
  sounds.clear();
  // The shake-again button posts "shake", which the editor forwards to the tray.
  tap(*screen->actButton());
  EXPECT_EQ(sounds, std::vector<quilt::SoundEffect>{quilt::SoundEffect::Shake});
  EXPECT_TRUE(screen->isShaking());
  host->runPending();
  auto incoming = screen->shownPage();
  EXPECT_NE(incoming, first);
  shake();  // while the change moves: dropped
  EXPECT_EQ(screen->shownPage(), incoming);
  // The change takes 4/11 s: the old page shrinks to a dot as the new one grows.
  host->advance(4.0 / 11 + 0.01);
  EXPECT_EQ(screen->subviews().front(), screen->pageView());
  host->advance(0.5);
  EXPECT_EQ(screen->pageView()->page(), incoming);
  EXPECT_FALSE(screen->isShaking());
  // The old page is gone, the new one is shown alone.
  int pages = 0;
  for (const auto& view : screen->subviews())
    pages += std::dynamic_pointer_cast<quilt::ShakePageView>(view) ? 1 : 0;
  EXPECT_EQ(pages, 1);
}

TEST_F(ShakeTest, VariationsDealACopyWithTheirSoundAndLeaveTheButtonsWhereTheyAre) {
  auto screen = shakeOpen();
  ASSERT_TRUE(screen);
  struct Case {
    const char* what;
    std::function<quilt::ButtonPtr()> button;
    quilt::SoundEffect sound;
  } const cases[] = {
      {"frame", [&] { return screen->frameButton(); }, quilt::SoundEffect::PinkingRandom},
      {"pattern", [&] { return screen->patternButton(); }, quilt::SoundEffect::PinkingRandom},
      {"photo order", [&] { return screen->orderButton(); }, quilt::SoundEffect::PhotoRandom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = screen->pageView()->page();
    const gfx::Rect exitFrame = screen->exitButtons()[0]->frame();
    sounds.clear();
    tap(*c.button());
    EXPECT_EQ(sounds, std::vector<quilt::SoundEffect>{c.sound});
    host->runPending();
    auto copy = screen->shownPage();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, before) << "a copy, not the page itself";
    EXPECT_EQ(copy->tmpl()->numPhoto(), before->tmpl()->numPhoto());
    // A variation swells from 0.85 to 1.08 over 4/15 s.
    host->advance(0.02);
    auto incoming = std::find_if(screen->subviews().begin(), screen->subviews().end(), [&](const auto& view) {
      auto pageView = std::dynamic_pointer_cast<quilt::ShakePageView>(view);
      return pageView && pageView->page() == copy;
    });
    ASSERT_NE(incoming, screen->subviews().end());
    EXPECT_NEAR(scaleOf(**incoming), 0.85, 0.05);
    host->advance(4.0 / 15);
    EXPECT_NEAR(scaleOf(**incoming), 1.08, 0.01);
    host->advance(0.2);
    EXPECT_NEAR(scaleOf(**incoming), 0.95, 0.01);
    host->advance(1);
    EXPECT_EQ(screen->pageView()->page(), copy);
    EXPECT_EQ(screen->exitButtons()[0]->frame(), exitFrame);
    EXPECT_EQ(screen->exitButtons()[0]->presentationTransform(), gfx::AffineTransform::identity());
  }
}

TEST_F(ShakeTest, OnePhotoHasNoPhotoOrderButton) {
  auto screen = ShakingView::initWithFramePhotoCount({0, 0, 320, 480}, 1);
  EXPECT_FALSE(screen->orderButton());
  int smallButtons = 0;
  for (const auto& view : screen->subviews())
    if (view->frame().size == gfx::Size{39, 39}) ++smallButtons;
  EXPECT_EQ(smallButtons, 2);
}

TEST_F(ShakeTest, AnExitReportsOnceWithThePageShownAndTheScreenGoes) {
  auto screen = shakeOpen();
  ASSERT_TRUE(screen);
  const auto shown = screen->pageView()->page();
  const auto edit = screen->exitButtons()[1];
  tap(*edit);
  host->advance(0.1);
  tap(*edit);  // a second tap while the screen fades
  host->advance(1);
  EXPECT_EQ(editor->editPage, shown);
  EXPECT_FALSE(tray->shakingView());
  EXPECT_FALSE(screen->superview());
  editor->editPage.reset();
  host->advance(1);
  EXPECT_FALSE(editor->editPage) << "reported once";
}

TEST_F(ShakeTest, AnExitDuringAChangeReportsTheNewPage) {
  auto screen = shakeOpen();
  ASSERT_TRUE(screen);
  shake();
  host->runPending();
  const auto incoming = screen->shownPage();
  host->advance(0.1);  // the change is under way: the old page still holds the field
  tap(*screen->exitButtons()[2]);
  host->advance(2);
  EXPECT_EQ(editor->sharePage, incoming);
}

TEST_F(ShakeTest, CancelReportsNothingAndTapsOnThePageChangeNothing) {
  auto screen = shakeOpen();
  ASSERT_TRUE(screen);
  const auto shown = screen->pageView()->page();
  host->doubleTap(screen->rectView().center());
  host->tap({5, 5});  // outside the page area
  host->advance(1);
  EXPECT_EQ(screen->pageView()->page(), shown);
  tap(*screen->exitButtons()[0]);
  host->advance(1);
  EXPECT_FALSE(tray->shakingView());
  EXPECT_FALSE(editor->editPage);
  EXPECT_FALSE(editor->sharePage);
}

TEST_F(ShakeTest, ShakesNeedPhotosAndTwoForPictureInPicture) {
  struct Case {
    PhotoType type;
    int photos;
    const char* message;
  } const cases[] = {{PhotoType::Multi, 0, "NO_PHOTO"}, {PhotoType::PIP, 1, "NEED_MORE_PIP"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    contents().setPhotos({});
    editor->photoType = c.type;
    if (c.photos) loadSolidPhotos(c.photos);
    sounds.clear();
    tray->doShake();
    host->advance(0.5);
    EXPECT_FALSE(tray->shakingView());
    EXPECT_TRUE(sounds.empty());
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message(), quilt::localizedText(c.message));
    pressAlertButton(0);
  }
}

TEST_F(ShakeTest, NoShakeWhileAMenuIsOpen) {
  tray->doSelectPaper();
  host->advance(0.5);
  shake();
  EXPECT_FALSE(tray->shakingView());
}

}  // namespace
}  // namespace tray_test
