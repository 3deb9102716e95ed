// When the editor shows its guides: the first-start sheet and the intro balloon of a new work, the stage
// balloon after a stage change and the tool guides as bars open while the guide setting is on, and only the
// hints while it is off.
#include "editor/guide_top_view.h"
#include "editor/guide_view.h"
#include "editor/start_guide_view.h"
#include "foundation/app_texts.h"
#include "foundation/localized_text.h"
#include "tests/editor/editor_screen_fixture.h"

namespace editor_test {
namespace {

using namespace quilt::tooltag;
using quilt::PhotoType;
using quilt::StageBar;

class EditorGuidesTest : public EditorScreen {
 protected:
  template <typename Guide>
  std::shared_ptr<Guide> shown() {
    for (const auto& view : editor->view()->subviews())
      if (auto guide = std::dynamic_pointer_cast<Guide>(view)) return guide;
    return nullptr;
  }
  quilt::ButtonPtr editTab(int tag) {
    for (const auto& button : editor->bars().tabBars()[1]->tabArray()->buttons())
      if (button->tag() == tag) return button;
    return nullptr;
  }
};

TEST_F(EditorGuidesTest, ANewWorkShowsTheFirstStartSheetThenTheIntro) {
  quilt::setBoolDefault(quilt::kPrefSpotGuideShakeKey, true);
  quilt::setBoolDefault(quilt::kGuideMessageKey, true);
  open(PhotoType::Multi);
  EXPECT_FALSE(shown<quilt::StartGuideView>());
  host->advance(1.0);
  auto sheet = shown<quilt::StartGuideView>();
  ASSERT_TRUE(sheet) << "one second after opening";
  host->advance(5);
  EXPECT_TRUE(sheet->superview()) << "only a touch closes the sheet";

  tap(*sheet);
  host->advance(0.5);  // the sheet fades out, the intro follows 0.2 s later
  EXPECT_FALSE(sheet->superview());
  auto intro = shown<quilt::GuideTopView>();
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->guideType(), kShakeStage);
  EXPECT_FALSE(editor->view()->isUserInteractionEnabled()) << "the controls wait for the intro";
  host->advance(2);
  EXPECT_FALSE(intro->superview());
  EXPECT_TRUE(editor->view()->isUserInteractionEnabled());
  EXPECT_TRUE(editor->photoBrowser()->photoView()) << "the tray's intro opens the source menu";
}

TEST_F(EditorGuidesTest, WithGuidesOnStagesAndToolsExplainThemselves) {
  quilt::setBoolDefault(quilt::kGuideMessageKey, true);
  open(PhotoType::Grid);
  host->advance(4);  // the intro comes and goes
  editor->photoBrowser()->photoPickingViewRemove();
  loadPhotos(2);

  tapStage(StageBar::kEditTag);
  auto balloon = shown<quilt::GuideTopView>();
  ASSERT_TRUE(balloon);
  EXPECT_EQ(balloon->guideType(), kEditStage);
  host->advance(2);

  tap(*editTab(kFrameTab));
  host->advance(0.5);
  auto guide = shown<quilt::GuideView>();
  ASSERT_TRUE(guide);
  EXPECT_FALSE(guide->effect());
  EXPECT_EQ(guide->label()->text(), quilt::guideMessageForId(kFrameTab));
}

TEST_F(EditorGuidesTest, WithGuidesOffOnlyHintsShow) {
  open(PhotoType::Grid);
  host->advance(2);
  EXPECT_FALSE(shown<quilt::StartGuideView>());
  EXPECT_FALSE(shown<quilt::GuideTopView>());
  loadPhotos(2);
  tapStage(StageBar::kEditTag);
  EXPECT_FALSE(shown<quilt::GuideTopView>());
  tap(*editTab(kPhotoTab));
  host->advance(0.5);
  EXPECT_FALSE(shown<quilt::GuideView>());

  // A photo tool without a selected cell still hints.
  editor->canvasPaintor()->canvasView()->unselect();
  const auto& tools = editor->bars().tabBars()[1]->tabArray()->tools();
  auto photoBar = std::static_pointer_cast<quilt::UTTabBar>(tools[1]);
  tap(*photoBar->tabArray()->buttons()[1]);  // arrange
  host->advance(0.5);
  auto arrange = std::static_pointer_cast<quilt::UTTabBar>(photoBar->tabArray()->tools()[1]);
  tap(*arrange->tabArray()->buttons()[0]);
  auto hint = shown<quilt::GuideView>();
  ASSERT_TRUE(hint);
  EXPECT_TRUE(hint->effect());
  EXPECT_EQ(hint->label()->text(), quilt::localizedText("SELECT_PHOTO_FIRST"));
}

}  // namespace
}  // namespace editor_test
