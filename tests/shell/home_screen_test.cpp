// The home screen: the start-up decision, the themes, the rating prompt, the buttons, and what it does
// when the screens it opened close.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/defaults_access.h"
#include "foundation/file_utilities.h"
#include "foundation/localized_text.h"
#include "foundation/working_files.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/label.h"
#include "shell/info_page_controller.h"
#include "shell/logo_view.h"
#include "shell/property_view.h"
#include "tests/shell/home_screen_fixture.h"

namespace {

namespace fs = std::filesystem;
using quilt::EditorStage;
using quilt::PhotoType;
using quilt::QuiltoramaController;
using shell_test::HomeScreenTest;

// Creates any missing parent folders first, so files under local/current or local/gallery can be
// written into fresh application data.
void writeFile(const std::string& path, const std::string& text = "data") {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << text;
}

// Joins title and message with "|" so one comparison checks both. An alert without a title gives
// "|message", and no alert gives an empty string.
std::string alertText() {
  auto alert = shell_test::visibleAlert();
  return alert ? alert->title() + "|" + alert->message() : "";
}

void setDirectCamera(bool on, const char* theme = "GridPhoto") {
  // The camera is reported available, so the direct-camera setting alone decides whether the
  // camera opens on the headless host.
  quilt::setCameraAvailabilityCheck([] { return true; });
  quilt::setBoolDefault("DirectCamera", on);
  quilt::setObjectDefault("DirectCameraTheme", core::Value(theme));
}

// ---- The start-up decision ----

TEST_F(HomeScreenTest, NoticeComesFirstThenTheResumeOffer) {
  // A saved state and the PIP notice are both pending, with direct camera also switched on. The
  // notice must show first. Answering it records NotifiedChangeToPIP and brings up the resume
  // offer, and no editor opens while that offer waits.
  writeFile(quilt::savedStatePath());
  setDirectCamera(true);
  launch(/*pipNotice=*/true);
  host.advance(0.5);
  EXPECT_EQ(alertText(), quilt::localizedText("NOTICE_TITLE") + "|" + quilt::localizedText("NOTICE_MSG"));
  shell_test::answerAlert(host, 0);
  EXPECT_TRUE(quilt::boolDefault("NotifiedChangeToPIP"));
  EXPECT_EQ(alertText(), quilt::localizedText("RESUME") + "|" + quilt::localizedText("RESUME_ASK"));
  EXPECT_TRUE(screens->editors.empty());
}

TEST_F(HomeScreenTest, DecliningTheResumeOfferDeletesTheWorkAndOpensTheCamera) {
  writeFile(quilt::savedStatePath());
  setDirectCamera(true, "GridPhoto");
  launch();
  // Declining removes the saved state and then falls through to the direct camera. Its GridPhoto
  // theme maps to the Grid photo type, with no path to load.
  shell_test::answerAlert(host, 0);  // "NO"
  EXPECT_FALSE(fs::exists(quilt::savedStatePath()));
  ASSERT_EQ(screens->editors.size(), 1u);
  EXPECT_TRUE(screens->editors[0].directCamera);
  EXPECT_EQ(screens->editors[0].photoType, PhotoType::Grid);
  EXPECT_FALSE(screens->editors[0].loadPath);
}

TEST_F(HomeScreenTest, AcceptingTheResumeOfferOpensTheSavedWorkAndNeverTheCamera) {
  writeFile(quilt::savedStatePath());
  writeFile(quilt::documentPath("local/current/photo.jpg"));
  setDirectCamera(true);
  launch();
  // Accepting loads the saved state with loadStage -1 and suppresses the direct camera. The settle
  // afterwards confirms that no second editor is opened later.
  shell_test::answerAlert(host, 1);  // "YES"
  ASSERT_EQ(screens->editors.size(), 1u);
  EXPECT_FALSE(screens->editors[0].directCamera);
  EXPECT_EQ(screens->editors[0].loadPath, quilt::savedStatePath());
  EXPECT_EQ(screens->editors[0].loadStage, -1);
  // The saved work's photos stay where the work expects them.
  EXPECT_TRUE(fs::exists(quilt::documentPath("local/current/photo.jpg")));
  settle();
  EXPECT_EQ(screens->editors.size(), 1u);
}

TEST_F(HomeScreenTest, DirectCameraOpensTheCameraWithItsThemeOnTheNextTurn) {
  setDirectCamera(true, "WidePhoto");
  launch();
  // Only the 0.05 s that launch runs has passed, yet the editor is already recorded, with no alert
  // in between. WidePhoto maps to Wide.
  ASSERT_EQ(screens->editors.size(), 1u);
  EXPECT_TRUE(screens->editors[0].directCamera);
  EXPECT_EQ(screens->editors[0].photoType, PhotoType::Wide);
  EXPECT_EQ(shell_test::visibleAlert(), nullptr);
}

TEST_F(HomeScreenTest, WithNothingPendingTheMenuComesInAnimatedAndTakesTouchesAfterwards) {
  launch();
  EXPECT_EQ(shell_test::visibleAlert(), nullptr);
  EXPECT_TRUE(screens->editors.empty());
  // The themes start folded and invisible, the small buttons invisible; touches wait meanwhile.
  EXPECT_LT(home->buttonWithTag(2)->presentationAlpha(), 0.5);
  EXPECT_LT(home->buttonWithTag(QuiltoramaController::kInfoTag)->presentationAlpha(), 0.1);
  EXPECT_TRUE(ui::Application::shared()->isIgnoringInteractionEvents());
  settle();
  EXPECT_FALSE(ui::Application::shared()->isIgnoringInteractionEvents());
  for (int tag : QuiltoramaController::kThemeTags)
    EXPECT_DOUBLE_EQ(home->buttonWithTag(tag)->presentationAlpha(), 1.0) << tag;
  EXPECT_DOUBLE_EQ(home->buttonWithTag(QuiltoramaController::kInfoTag)->alpha(), 0.5);
  EXPECT_DOUBLE_EQ(home->buttonWithTag(QuiltoramaController::kSettingTag)->alpha(), 0.75);
  EXPECT_TRUE(home->buttonWithTag(QuiltoramaController::kGalleryTag)->transform().isIdentity());
}

TEST_F(HomeScreenTest, NoticeWithNothingElsePendingLeadsToTheIntro) {
  launch(/*pipNotice=*/true);
  // With no saved state, answering the notice leads to no resume alert. The intro then plays and
  // ignores touches until it has settled.
  shell_test::answerAlert(host, 0);
  EXPECT_TRUE(quilt::boolDefault("NotifiedChangeToPIP"));
  EXPECT_EQ(shell_test::visibleAlert(), nullptr);
  EXPECT_TRUE(ui::Application::shared()->isIgnoringInteractionEvents());
  settle();
  EXPECT_FALSE(ui::Application::shared()->isIgnoringInteractionEvents());
}

// ---- Themes and the rating prompt ----

TEST_F(HomeScreenTest, EachThemeOpensTheEditorWithItsPhotoType) {
  launch();
  settle();
  // Tag 8 maps to VozoraRadad. It has no caption in the button-word test below.
  const std::pair<int, PhotoType> themes[] = {{2, PhotoType::Single}, {7, PhotoType::PIP},
                                              {1, PhotoType::Multi},  {4, PhotoType::Grid},
                                              {3, PhotoType::Wide},   {8, PhotoType::VozoraRadad}};
  // The leftover file is written after launch, so every theme tap has to empty local/current
  // itself.
  writeFile(quilt::documentPath("local/current/left-over.jpg"));
  for (const auto& [tag, type] : themes) {
    tapButton(tag);
    ASSERT_FALSE(screens->editors.empty()) << tag;
    EXPECT_EQ(screens->editors.back().photoType, type) << tag;
    EXPECT_FALSE(screens->editors.back().directCamera);
    EXPECT_FALSE(screens->editors.back().loadPath);
    EXPECT_EQ(home->presentedViewController(), screens->lastEditor);
    // A new work starts with an empty current folder.
    EXPECT_TRUE(fs::is_empty(quilt::documentPath("local/current")));
    settle();
    // The editor is closed through the delegate the recorded screens kept. The home screen must
    // then present nothing before the next theme is tapped.
    screens->editorDelegate.lock()->editorControllerWantClose();
    settle();
    EXPECT_EQ(home->presentedViewController(), nullptr);
  }
  EXPECT_EQ(screens->editors.size(), 6u);
}

class RatingTest : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    // The first function reports the network as available. The second records each host asked
    // about and answers reachable over WiFi, so the test can check that the store host is the one
    // queried.
    quilt::setReachabilityService({[] { return true; },
                                   [this](const std::string& host) {
                                     askedHosts.push_back(host);
                                     return quilt::kReachableViaWiFi;
                                   }});
    quilt::setRatingStoreHost(quilt::storeHost());
  }
  // The tenth launch: the counter stored 0.
  void launchTenth(bool rated = false) {
    quilt::setIntDefault("RateCountKey", 0);
    quilt::setBoolDefault("AppStoreRatedKey", rated);
    launch();
    settle();
  }
  std::vector<std::string> askedHosts;
};

TEST_F(RatingTest, TheFirstThemeTapOfARatingRunAsksAndOpensNothing) {
  // Answer 0, remind me later, leaves the rated flag false and opens no browser. A second tap in
  // the same run goes straight to the editor.
  launchTenth();
  tapButton(2);
  EXPECT_EQ(alertText(), quilt::localizedText("ASK_RATE") + "|" + quilt::localizedText("ASK_RATE_DESC"));
  EXPECT_TRUE(screens->editors.empty());
  EXPECT_EQ(askedHosts, std::vector<std::string>{quilt::storeHost()});
  shell_test::answerAlert(host, 0);  // remind me later
  EXPECT_FALSE(quilt::boolDefault("AppStoreRatedKey"));
  EXPECT_TRUE(browser->opened.empty());
  tapButton(2);
  EXPECT_EQ(screens->editors.size(), 1u);
}

TEST_F(RatingTest, RatingOpensTheStorePageAndIsRemembered) {
  // Answer 1 marks the app as rated and opens the store page for kQuiltoramaStoreId.
  launchTenth();
  tapButton(4);
  shell_test::answerAlert(host, 1);
  EXPECT_TRUE(quilt::boolDefault("AppStoreRatedKey"));
  EXPECT_EQ(browser->opened, std::vector<std::string>{quilt::storeAppPage(quilt::kQuiltoramaStoreId)});
}

TEST_F(RatingTest, DontAskIsRememberedWithoutOpeningTheStore) {
  // Answer 2 marks the app as rated without opening the store.
  launchTenth();
  tapButton(4);
  shell_test::answerAlert(host, 2);
  EXPECT_TRUE(quilt::boolDefault("AppStoreRatedKey"));
  EXPECT_TRUE(browser->opened.empty());
}

TEST_F(RatingTest, NoPromptWhenRatedOffPaceOrOffline) {
  struct Case {
    int rateCount;
    bool rated;
    bool online;
  };
  // Each case has one reason to stay silent: already rated, a counter of 3 instead of 0, or no
  // network. The gate is reset each time so an earlier case cannot hide the prompt. The home
  // screen is launched once and reused.
  for (const Case c : {Case{0, true, true}, Case{3, false, true}, Case{0, false, false}}) {
    quilt::resetRatingGateForTesting();
    if (!c.online)
      quilt::setReachabilityService({[] { return false; }, [](const std::string&) { return 0; }});
    screens->editors.clear();
    quilt::setIntDefault("RateCountKey", c.rateCount);
    quilt::setBoolDefault("AppStoreRatedKey", c.rated);
    if (!home) {
      launch();
      settle();
    }
    tapButton(3);
    EXPECT_EQ(shell_test::visibleAlert(), nullptr) << c.rateCount << c.rated << c.online;
    EXPECT_EQ(screens->editors.size(), 1u);
    settle();
    screens->editorDelegate.lock()->editorControllerWantClose();
    settle();
  }
}

TEST_F(RatingTest, AStoreThatCannotBeOpenedIsTold) {
  browser->available = false;
  // With no browser available, choosing to rate shows an alert with an empty title and the
  // STORE_OPEN_FAILED message.
  launchTenth();
  tapButton(4);
  shell_test::answerAlert(host, 1);
  EXPECT_EQ(alertText(), "|" + quilt::localizedText("STORE_OPEN_FAILED"));
}

// ---- The other buttons ----

TEST_F(HomeScreenTest, ButtonsOpenTheGallerySettingsInformationAndBanner) {
  // Each screen is closed the way it closes itself: the gallery through its delegate, settings
  // through PropertyView's done, and information through the stage bar's home button.
  launch();
  settle();
  tapButton(QuiltoramaController::kGalleryTag);
  EXPECT_EQ(screens->albums, 1);
  EXPECT_EQ(home->presentedViewController(), screens->lastAlbum);
  settle();
  screens->albumDelegate.lock()->albumControllerDidClose(*screens->lastAlbum);
  settle();

  tapButton(QuiltoramaController::kSettingTag);
  settle();
  auto settings = home->presentedViewController();
  ASSERT_TRUE(settings);
  auto propertyView = std::dynamic_pointer_cast<quilt::PropertyView>(settings->view());
  ASSERT_TRUE(propertyView);
  propertyView->propertyControllerDoneClicked();
  settle();
  EXPECT_EQ(home->presentedViewController(), nullptr);

  tapButton(QuiltoramaController::kInfoTag);
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<quilt::InfoPageController>(home->presentedViewController()));
  std::dynamic_pointer_cast<quilt::InfoPageController>(home->presentedViewController())
      ->stageBarHomeClicked();
  settle();
  EXPECT_EQ(home->presentedViewController(), nullptr);

  tapButton(QuiltoramaController::kLogoTag);
  EXPECT_TRUE(shell_test::findView<quilt::LogoView>(home->view()));
}

// The words over the gallery's ribbon and the theme buttons are lettered in the language of the run, and go
// down with the pressed art while a finger holds the button, back up when it wanders off or lets go.
TEST_F(HomeScreenTest, ButtonWordsAreInTheLanguageAndFollowThePressedArt) {
  launch();
  settle();
  // Tag 8 has no caption here.
  const std::pair<int, const char*> captioned[] = {{QuiltoramaController::kGalleryTag, "HOME_GALLERY"},
                                                   {2, "HOME_THEME_SINGLE"},
                                                   {7, "HOME_THEME_THUMB"},
                                                   {1, "HOME_THEME_MULTI"},
                                                   {4, "HOME_THEME_GRID"},
                                                   {3, "HOME_THEME_WIDE"}};
  for (const auto& [tag, key] : captioned) {
    SCOPED_TRACE(key);
    auto button = home->buttonWithTag(tag);
    ASSERT_TRUE(button);
    std::shared_ptr<ui::Label> caption;
    for (const auto& subview : button->subviews())
      if (auto label = std::dynamic_pointer_cast<ui::Label>(subview)) caption = label;
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), quilt::localizedText(key));
    // The caption's resting top edge, before any touch.
    const double rest = caption->frame().minY();
    const gfx::Point centre = button->convertRectToView(button->bounds(), nullptr).center();
    // Far enough from the button that the finger no longer counts as on it.
    const gfx::Point away{centre.x, centre.y > 240 ? centre.y - 200 : centre.y + 200};
    // While the finger is on the button, the caption sits 1 point lower. It returns to rest when
    // the finger wanders off and drops again when the finger comes back. Releasing away from the
    // button triggers nothing.
    host.touchDown(centre);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_DOUBLE_EQ(caption->frame().minY(), rest + 1);
    host.touchMove(away);
    EXPECT_DOUBLE_EQ(caption->frame().minY(), rest);
    host.touchMove(centre);
    EXPECT_DOUBLE_EQ(caption->frame().minY(), rest + 1);
    host.touchMove(away);
    host.touchUp(away);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_DOUBLE_EQ(caption->frame().minY(), rest);
  }
  EXPECT_EQ(home->presentedViewController(), nullptr) << "no button was let go of on it";
}

// The logo light blinks when a screen closes, but not when the home screen first shows.
TEST_F(HomeScreenTest, ClosingAScreenBlinksTheLogoLight) {
  launch();
  auto light = home->logoLight();
  double brightest = 0;
  // Twenty steps of 0.05 s, two seconds in all, cover the intro. Afterwards the light must be
  // fully dark.
  for (int step = 0; step < 40; ++step) {
    host.advance(0.05);
    if (step > 6) brightest = std::max(brightest, light->presentationAlpha());
  }
  // The intro's own blink comes at 1.0 s; after it the light rests.
  EXPECT_DOUBLE_EQ(light->presentationAlpha(), 0);

  tapButton(QuiltoramaController::kSettingTag);
  settle();
  std::dynamic_pointer_cast<quilt::PropertyView>(home->presentedViewController()->view())
      ->propertyControllerDoneClicked();
  brightest = 0;
  // Over two seconds after settings close, the light must rise above half brightness and then go
  // back to 0.
  for (int step = 0; step < 40; ++step) {
    host.advance(0.05);
    brightest = std::max(brightest, light->presentationAlpha());
  }
  EXPECT_GT(brightest, 0.5);
  EXPECT_DOUBLE_EQ(light->presentationAlpha(), 0);
}

// ---- Coming back from the editor and the gallery ----

TEST_F(HomeScreenTest, TheEditorAsksForTheGallery) {
  launch();
  settle();
  tapButton(1);
  settle();
  // The editor asks for the gallery. After 0.05 s the indicator is attached and spinning, and once
  // the gallery is presented it is removed.
  screens->editorDelegate.lock()->editorControllerWantGoToGallery();
  host.advance(0.05);
  EXPECT_TRUE(home->indicator()->superview());
  EXPECT_TRUE(home->indicator()->isAnimating());
  settle();
  EXPECT_EQ(screens->albums, 1);
  EXPECT_EQ(home->presentedViewController(), screens->lastAlbum);
  EXPECT_FALSE(home->indicator()->superview());
}

class GalleryWorkTest : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    // work7 holds a save file and a photo. local/current holds earlier.jpg, standing for the work
    // that was open before.
    work = quilt::documentPath("local/gallery/work7");
    writeFile(work + "/save.dat", "the work");
    writeFile(work + "/photo0.jpg", "a photo");
    writeFile(quilt::documentPath("local/current/earlier.jpg"), "the work before");
    launch();
    settle();
    tapButton(QuiltoramaController::kGalleryTag);
    settle();
  }
  void choose(bool share) {
    // Calls the gallery's delegate directly, with the share flag, as if the user had chosen work7.
    screens->albumDelegate.lock()->albumControllerDidDoneWithDirectoryGotoShare(*screens->lastAlbum, work,
                                                                                share);
    host.advance(0.05);
  }
  bool waitForEditor() {
    // Turns the run loop, with runUntil's limit of 20, until an editor is recorded, because the
    // copy has to finish first.
    return core::RunLoop::main().runUntil([&] { return !screens->editors.empty(); }, 20);
  }
  std::string work;
};

// The copy replaces what was in local/current. photo0.jpg arrives, earlier.jpg goes, the source
// stays in the gallery, and the editor opens at the Share stage.
TEST_F(GalleryWorkTest, AWorkChosenForShareIsCopiedAndOpenedWhileTheIndicatorTurns) {
  choose(true);
  EXPECT_TRUE(home->indicator()->superview());
  host.advance(0.6);  // the gallery has gone and the copy runs
  ASSERT_TRUE(waitForEditor());
  host.advance(0.05);
  const auto& opening = screens->editors[0];
  EXPECT_EQ(opening.loadPath, quilt::documentPath("local/current/save.dat"));
  EXPECT_EQ(opening.loadStage, static_cast<int>(EditorStage::Share));
  EXPECT_TRUE(fs::exists(quilt::documentPath("local/current/photo0.jpg")));
  EXPECT_FALSE(fs::exists(quilt::documentPath("local/current/earlier.jpg")));
  EXPECT_TRUE(fs::exists(work + "/save.dat"));  // the gallery keeps its copy
  EXPECT_FALSE(home->indicator()->superview());
}

TEST_F(GalleryWorkTest, AWorkChosenForEditOpensAtTheEditStage) {
  choose(false);
  host.advance(0.6);
  ASSERT_TRUE(waitForEditor());
  EXPECT_EQ(screens->editors[0].loadStage, static_cast<int>(EditorStage::Edit));
}

TEST_F(GalleryWorkTest, AWorkThatCannotBeCopiedLeavesTheCurrentWorkAndIsTold) {
  // Removing the source makes the copy fail. The earlier work must be left intact in current, no
  // editor opens, and the indicator is removed.
  fs::remove_all(work);
  choose(true);
  host.advance(0.6);
  ASSERT_TRUE(core::RunLoop::main().runUntil([] { return shell_test::visibleAlert() != nullptr; }, 20));
  EXPECT_EQ(alertText(), "|" + quilt::localizedText("GALLERY_OPEN_FAILED"));
  EXPECT_TRUE(screens->editors.empty());
  EXPECT_TRUE(fs::exists(quilt::documentPath("local/current/earlier.jpg")));
  EXPECT_FALSE(home->indicator()->superview());
}

TEST_F(HomeScreenTest, TheIndicatorNeverShowsOnceStopped) {
  launch();
  settle();
  // Stopping straight after starting must cancel any appearance still pending. Half a second later
  // the indicator is neither attached nor spinning.
  home->startProgress();
  home->stopProgress();
  host.advance(0.5);
  EXPECT_FALSE(home->indicator()->superview());
  EXPECT_FALSE(home->indicator()->isAnimating());
}

}  // namespace
