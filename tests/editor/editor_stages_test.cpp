// The editor screen's stages: it opens on Shake holding the tray, goes to Edit and Share only through a page
// the tray deals, comes back to Shake only after confirmation, forwards shakes to the tray only on Shake with
// photos, shows the work's caption on Share and the Instant text box, and closes back home.
#include <algorithm>

#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/device_checks.h"
#include "foundation/localized_text.h"
#include "foundation/text_format.h"
#include "share/share_targets.h"
#include "tests/editor/editor_screen_fixture.h"
#include "tests/tray/fake_camera.h"
#include "tray/camera/camera_source.h"
#include "tray/camera/multi_image_picker_controller.h"

namespace editor_test {
namespace {

using quilt::EditorStage;
using quilt::kShareGallery;
using quilt::kShareMail;
using quilt::kSharePhotoLibrary;
using quilt::PhotoType;
using quilt::ShareViewControllerDelegate;
using quilt::StageBar;

using EditorStagesTest = EditorScreen;

bool contains(const ui::View& parent, const std::shared_ptr<ui::View>& child) {
  return child && child->superview().get() == &parent;
}

long indexIn(const ui::View& parent, const std::shared_ptr<ui::View>& child) {
  const auto& subviews = parent.subviews();
  return std::find(subviews.begin(), subviews.end(), child) - subviews.begin();
}

TEST_F(EditorStagesTest, StagesChangeThroughTheStageBarWithTheTraysPage) {
  open(PhotoType::Grid);
  const auto root = editor->view();
  const auto& tabBars = editor->bars().tabBars();
  EXPECT_EQ(editor->stage(), EditorStage::Shake);
  EXPECT_TRUE(contains(*editor->contentView(), editor->photoBrowser()->view()));
  EXPECT_TRUE(contains(*root, tabBars[0]));
  EXPECT_FALSE(contains(*root, tabBars[1]));
  EXPECT_EQ(editor->photoBrowser()->view()->frame().size.height, 480);
  EXPECT_EQ(editor->photoBrowser()->scrollView()->frame(), gfx::Rect(0, 44, 320, 480 - 87));

  loadPhotos(4);
  tap(*editor->stageBar()->viewWithTag(StageBar::kEditTag));
  // The tray answered with a page at once (Grid deals in order); the tab bars slide for 0.4 s, untouchable.
  EXPECT_EQ(editor->stage(), EditorStage::Edit);
  ASSERT_TRUE(canvas().page());
  EXPECT_EQ(canvas().page()->getEffectiveImageCount(), 4);
  EXPECT_FALSE(root->isUserInteractionEnabled());
  EXPECT_TRUE(contains(*editor->contentView(), editor->canvasPaintor()->view()));
  EXPECT_FALSE(contains(*editor->contentView(), editor->photoBrowser()->view()));
  EXPECT_TRUE(editor->contentView()->isInTransition()) << "the push from the right";
  host->advance(0.5);
  EXPECT_TRUE(root->isUserInteractionEnabled());
  EXPECT_EQ(tabBars[1]->frame(), editor->bars().tabBarRect());
  EXPECT_EQ(tabBars[0]->frame().maxX(), 0) << "the Shake bar went out to the left";
  EXPECT_FALSE(canvas().disableEditing());

  // Share: the caption names theme, paper and photo count; the canvas draws for export.
  tapStage(StageBar::kShareTag);
  EXPECT_EQ(editor->stage(), EditorStage::Share);
  EXPECT_TRUE(contains(*root, editor->shareView()));
  EXPECT_EQ(editor->shareView()->frame(), gfx::Rect(0, 44, 320, 480 - 44));
  EXPECT_LT(indexIn(*root, editor->shareView()), indexIn(*root, editor->progress()))
      << "the rendering overlay stays on top";
  // The stage is the share screen, answered by the editor, its device buttons popping in.
  ASSERT_TRUE(editor->shareScreen());
  EXPECT_EQ(editor->shareScreen()->view(), editor->shareView());
  EXPECT_EQ(editor->shareScreen()->delegate().get(), static_cast<ShareViewControllerDelegate*>(editor.get()));
  host->advance(2);
  for (int code : {kShareMail, kSharePhotoLibrary, kShareGallery}) {
    auto button = editor->shareScreen()->buttonForCode(code);
    ASSERT_TRUE(button) << code;
    bool inShareView = false;
    for (auto view = button->superview(); view && !inShareView; view = view->superview())
      inShareView = view == editor->shareView();
    EXPECT_TRUE(inShareView) << code;
    EXPECT_FALSE(button->isHidden()) << code;
  }
  EXPECT_EQ(editor->bars().metaButton()->titleForState(ui::ControlStateNormal),
            quilt::formatText(quilt::localizedText("META_CAPTION_IMAGES"), {"Grid", "Square", "4"}));
  EXPECT_TRUE(canvas().disableEditing());
  EXPECT_TRUE(canvas().drawsForExport());
  EXPECT_FALSE(editor->contentView()->isInTransition()) << "Edit and Share share the canvas";

  // Over to Edit and back to Share while the share buttons still fold away: the share screen stays.
  tap(*editor->stageBar()->viewWithTag(StageBar::kEditTag));
  host->advance(0.45);
  EXPECT_EQ(editor->stage(), EditorStage::Edit);
  tapStage(StageBar::kShareTag);
  host->advance(1);
  EXPECT_EQ(editor->stage(), EditorStage::Share);
  EXPECT_TRUE(contains(*root, editor->shareView()));
  EXPECT_EQ(editor->shareScreen()->buttonForCode(kShareMail)->presentationAlpha(), 1);

  // Back to Shake needs a confirmation; declining keeps the stage.
  tapStage(StageBar::kShakeTag);
  ASSERT_TRUE(visibleAlert());
  EXPECT_EQ(visibleAlert()->message(), quilt::localizedText("RESET_TO_SHAKE"));
  pressAlertButton(0);
  EXPECT_EQ(editor->stage(), EditorStage::Share);
  EXPECT_EQ(editor->stageBar()->stage(), 2);
  tapStage(StageBar::kShakeTag);
  ASSERT_TRUE(visibleAlert());
  tap(*visibleAlert()->buttonAtIndex(1));
  for (int step = 0; step < 20 && editor->stage() != EditorStage::Shake; ++step) host->advance(0.05);
  EXPECT_EQ(editor->stage(), EditorStage::Shake);
  // The share buttons fold away and the screen fades before it leaves.
  const auto mail = editor->shareScreen()->buttonForCode(kShareMail);
  EXPECT_TRUE(contains(*root, editor->shareView())) << "the share screen stays while its buttons go";
  host->advance(0.25);
  EXPECT_GT(mail->presentationAlpha(), 0);
  EXPECT_LT(mail->presentationAlpha(), 1);
  EXPECT_LT(mail->presentationTransform().d, 1) << "folding flat";
  EXPECT_TRUE(contains(*root, editor->shareView()));
  host->advance(0.5);
  EXPECT_FALSE(contains(*root, editor->shareView()));
  EXPECT_FALSE(canvas().drawsForExport());
  EXPECT_TRUE(contains(*editor->contentView(), editor->photoBrowser()->view()));
  host->advance(1);
  EXPECT_TRUE(canvas().page()) << "from Share the canvas keeps its page";

  // Edit and back: the page goes once the push has ended.
  tapStage(StageBar::kEditTag);
  EXPECT_EQ(editor->stage(), EditorStage::Edit);
  tapStage(StageBar::kShakeTag);
  pressAlertButton(1);
  EXPECT_EQ(editor->stage(), EditorStage::Shake);
  host->advance(1);
  EXPECT_FALSE(canvas().page());
}

TEST_F(EditorStagesTest, EditWithAnEmptyTrayTellsTheUserAndStaysOnShake) {
  open(PhotoType::Grid);
  tapStage(StageBar::kEditTag);
  ASSERT_TRUE(visibleAlert());
  EXPECT_EQ(visibleAlert()->message(), quilt::localizedText("NO_PHOTO"));
  pressAlertButton(0);
  EXPECT_EQ(editor->stage(), EditorStage::Shake);
  EXPECT_EQ(editor->stageBar()->stage(), 0);
  EXPECT_FALSE(canvas().page());
}

TEST_F(EditorStagesTest, ShakesReachTheTrayOnlyOnShakeWithPhotos) {
  open(PhotoType::Multi);
  host->shake();
  host->runPending();
  EXPECT_FALSE(editor->photoBrowser()->shakingView()) << "an empty tray deals nothing";

  loadPhotos(3);
  EXPECT_EQ(editor->bars().btnShake()->frame().minY(), editor->bars().tabBarRect().height() - 52)
      << "the shake button stands up out of the bar";
  host->shake();
  host->runPending();
  ASSERT_TRUE(editor->photoBrowser()->shakingView());
}

TEST_F(EditorStagesTest, ShakesOnTheEditStageDoNothing) {
  open(PhotoType::Grid);
  loadPhotos(2);
  tapStage(StageBar::kEditTag);
  ASSERT_EQ(editor->stage(), EditorStage::Edit);
  host->shake();
  host->runPending();
  EXPECT_FALSE(editor->photoBrowser()->shakingView());
}

TEST_F(EditorStagesTest, InstantPagesGetTheirTextBox) {
  open(PhotoType::Instant);
  loadPhotos(1);
  tapStage(StageBar::kEditTag);
  ASSERT_EQ(editor->stage(), EditorStage::Edit);
  const auto& items = canvas().page()->items();
  ASSERT_EQ(items.size(), 1u);
  const auto& box = items[0];
  EXPECT_EQ(box->bodyType(), quilt::BalloonBodyType::Text);
  EXPECT_EQ(box->fontName(), "MarkerFelt-Thin");
  EXPECT_EQ(box->textColor(), gfx::Color::fromRGB255(255, 0, 151));
  EXPECT_EQ(box->bodyColor(), gfx::Color::white());
  EXPECT_FALSE(box->edgeVisible());
  EXPECT_FALSE(box->bodyRect().isEmpty());

  // The caption of a one-photo type names no count.
  tapStage(StageBar::kShareTag);
  EXPECT_EQ(editor->bars().metaButton()->titleForState(ui::ControlStateNormal),
            quilt::formatText(quilt::localizedText("META_CAPTION"), {"Instant", "Square"}));
}

TEST_F(EditorStagesTest, HomeAsksWhileTheTrayHoldsPhotos) {
  open(PhotoType::Grid);
  tap(*editor->stageBar()->viewWithTag(StageBar::kHomeTag));
  EXPECT_EQ(home->closes, 1) << "an empty tray leaves at once";

  loadPhotos(1);
  tap(*editor->stageBar()->viewWithTag(StageBar::kHomeTag));
  ASSERT_TRUE(visibleAlert());
  EXPECT_EQ(visibleAlert()->message(), quilt::localizedText("RETURN_HOME_ASK"));
  pressAlertButton(0);
  EXPECT_EQ(home->closes, 1) << "declining keeps the work";
  tap(*editor->stageBar()->viewWithTag(StageBar::kHomeTag));
  pressAlertButton(1);
  EXPECT_EQ(home->closes, 2);
}

TEST_F(EditorStagesTest, SettingsChangesReachTheOpenWork) {
  open(PhotoType::Grid);
  std::function<void(const quilt::EditorSettingsChanges&)> didEnd;
  gfx::Rect asked;
  editor->setSettingsScreenMaker([&](const gfx::Rect& frame, auto done) {
    asked = frame;
    didEnd = std::move(done);
    return std::make_shared<ui::ViewController>();
  });
  loadPhotos(2);
  tapStage(StageBar::kEditTag);
  tap(*editor->stageBar()->viewWithTag(StageBar::kSettingTag));
  host->advance(0.6);
  ASSERT_TRUE(didEnd);
  EXPECT_EQ(asked, editor->view()->bounds());
  EXPECT_TRUE(editor->presentedViewController());

  // The user chose another background colour and the higher quality, which one photo in the tray lacks:
  // its full-size copy is gone.
  const gfx::Color green = gfx::Color::fromRGB255(90, 135, 123);
  quilt::setObjectDefault(quilt::kBackgroundColorKey, core::Value(quilt::archivedColorData(green).value()));
  std::error_code ec;
  std::filesystem::remove(trayContents().photos()[0]->copyPath().value_or(""), ec);
  ASSERT_TRUE(trayContents().hasPhotoWithoutOriginal());
  didEnd({.backgroundColor = true, .toHighQuality = true});
  host->advance(0.6);
  EXPECT_FALSE(editor->presentedViewController());
  EXPECT_EQ(canvas().page()->bgColor(), green);
  ASSERT_TRUE(visibleAlert());
  EXPECT_EQ(visibleAlert()->message(), quilt::localizedText("HIGH_QUALITY"));
  pressAlertButton(1);
  EXPECT_EQ(home->closes, 1) << "a new work is started from home";
}

// A work started with the camera: once the editor shows, the multi-shot camera (self-timer, runs of five) is
// up at once over it, without an animation, on paper the photo type starts with; it opens only once.
TEST_F(EditorStagesTest, TheDirectCameraIsTheMultiShotCameraOnceOnTheFirstAppearance) {
  auto sources = std::make_shared<quilt::PhotoSourceRegistry>();
  auto camera = std::make_shared<tray_test::FakeCamera>();
  quilt::registerCameraSources(*sources, [camera] { return camera; });
  struct NoCameraAfterwards {
    ~NoCameraAfterwards() { quilt::setCameraAvailabilityCheck(nullptr); }
  } noCameraAfterwards;
  editor = quilt::EditorController::create();
  editor->setDelegate(home);
  editor->setPhotoType(PhotoType::Wide);
  editor->setDirectCamera(true);
  editor->setPhotoSources(sources);
  home->presentViewController(editor, false);
  host->runPending();
  auto picker =
      std::dynamic_pointer_cast<quilt::MultiImagePickerController>(editor->presentedViewController());
  ASSERT_TRUE(picker) << "no camera over the new work";
  EXPECT_TRUE(picker->multiShotView()) << "the multi-shot camera";
  EXPECT_EQ(picker->view()->presentationFrame(), window->bounds()) << "up without the clock moving";
  EXPECT_FALSE(editor->view()->superview()) << "no animation keeps the editor on screen";
  EXPECT_EQ(trayContents().paperType(), quilt::defaultPaperTypeForPhotoType(PhotoType::Wide));
  host->advance(0.5);
  editor->viewDidAppear(false);
  host->advance(0.5);
  EXPECT_EQ(editor->presentedViewController(), picker) << "one camera";
  EXPECT_EQ(camera->previewStarts, 1);
  editor->dismissViewController(false);
  host->advance(0.5);
}

}  // namespace
}  // namespace editor_test
