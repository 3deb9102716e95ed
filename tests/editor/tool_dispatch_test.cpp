// The Edit stage's tool dispatch through the real buttons: a page dealt by the tray, the Edit stage, then
// the tab, the tool and a palette button tapped as the user taps them, and the page checked for the change
// the dispatch table names. Photo and item tools without a selection only hint; pickers and panels open.
#include <cmath>

#include "editor/guide_fading.h"
#include "editor/guide_view.h"
#include "foundation/app_texts.h"
#include "foundation/enum_values.h"
#include "foundation/localized_text.h"
#include "platform/core/keyed_archive.h"
#include "platform/core/notification_center.h"
#include "platform/ui/navigation_controller.h"
#include "tests/editor/edit_stage_fixture.h"

namespace editor_test {
namespace {

using namespace quilt::tooltag;
using quilt::CanvasSelection;
using quilt::EditorStage;
using quilt::PhotoType;
using quilt::StageBar;

class ToolDispatchTest : public EditStageScreen {};

TEST_F(ToolDispatchTest, FrameToolsChangeThePage) {
  openOnEdit(PhotoType::Grid, 4);
  usePalette(kPinkingTool, 3);
  EXPECT_EQ(pageRef().framePinking(), quilt::FramePinking::DragonBack);
  EXPECT_EQ(canvas().mode(), quilt::CanvasEditMode::Layout) << "the frame tab edits the layout";

  usePalette(kCornerTool, 2);
  EXPECT_EQ(pageRef().frameCorner(), quilt::FrameCorner::Round);

  // The arrows change the border chosen by the first three buttons; the outer one is chosen at first.
  const double outer = pageRef().outFrameThickness(), inner = pageRef().inFrameThickness();
  usePalette(kBorderTool, 5);
  EXPECT_GT(pageRef().outFrameThickness(), outer);
  usePalette(kBorderTool, 2);
  EXPECT_TRUE(palette(kBorderTool)->tabArray()->buttons()[1]->isSelected());
  EXPECT_FALSE(palette(kBorderTool)->tabArray()->buttons()[0]->isSelected());
  usePalette(kBorderTool, 5);
  EXPECT_GT(pageRef().inFrameThickness(), inner);

  usePalette(kFrameColorTool, 3);
  EXPECT_EQ(pageRef().frameColor(), colors.commonColors[1]);
  usePalette(kFrameColorTool, 1);
  EXPECT_TRUE(editor->canvasPaintor()->colorPicker()) << "the first colour button opens the picker";
}

TEST_F(ToolDispatchTest, PhotoToolsNeedASelectedCell) {
  openOnEdit(PhotoType::Grid, 4);
  const gfx::AffineTransform before = cell(0).transform();
  usePalette(kArrangeTool, 3);
  EXPECT_EQ(hintText(), quilt::localizedText("SELECT_PHOTO_FIRST"));
  EXPECT_EQ(cell(0).transform(), before);
  host->advance(1.5);
  EXPECT_EQ(hintText(), "") << "the hint goes after a second";

  // Effects without a cell: the effect hint stays, not the selection hint.
  usePalette(kEffectTool, 2);
  EXPECT_EQ(hintText(), quilt::effectGuideMessage(std::nullopt, -1));
  host->advance(2);

  canvas().selectIndex(CanvasSelection::Cell, 0);
  struct Case {
    int tool, k;
    std::function<bool()> changed;
  };
  const Case cases[] = {
      {kArrangeTool, 3, [&] { return !(cell(0).transform() == before); }},
      {kHideTool, 2, [&] { return cell(0).hideType() == quilt::HideType::Hidden; }},
      {kHideTool, 1, [&] { return cell(0).hideType() == quilt::HideType::Shown; }},
      {kPhotoColorTool, 3, [&] { return cell(0).cellColor() == colors.commonColors[1]; }},
      {kLightTool, 2, [&] { return cell(0).enhance() == quilt::EnhanceLevel::Bright1; }},
      {kEffectTool, 3, [&] { return cell(0).effect() == quilt::PhotoEffect::Sepia2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.tool << " button " << std::dec << c.k);
    canvas().selectIndex(CanvasSelection::Cell, 0);
    usePalette(c.tool, c.k);
    EXPECT_TRUE(c.changed());
    EXPECT_EQ(canvas().mode(), quilt::CanvasEditMode::Photo);
  }
}

TEST_F(ToolDispatchTest, TheRandomEffectNeedsNoSelection) {
  openOnEdit(PhotoType::Grid, 4);
  canvas().unselect();
  usePalette(kEffectTool, 25);
  for (const auto& section : pageRef().sections()) {
    if (section->imageIndex() < 0) continue;
    EXPECT_NE(section->effect(), quilt::PhotoEffect::None);
  }
  EXPECT_EQ(hintText(), "");
}

TEST_F(ToolDispatchTest, TheGradientToolOfOnePhotoTypes) {
  openOnEdit(PhotoType::Single, 1);
  canvas().selectIndex(CanvasSelection::Cell, 0);
  usePalette(kGradientTool, 1);
  EXPECT_EQ(cell(0).overlayColor(), gfx::Color::black());
  const double strength = cell(0).overlayStrength();
  canvas().selectIndex(CanvasSelection::Cell, 0);
  usePalette(kGradientTool, 5);
  EXPECT_LT(cell(0).overlayStrength(), strength);
}

TEST_F(ToolDispatchTest, BalloonToolsActOnTheSelectedBalloon) {
  openOnEdit(PhotoType::Grid, 2);
  usePalette(kBalloonAlphaTool, 1);
  EXPECT_EQ(hintText(), quilt::localizedText("SELECT_BALLOON_FIRST"));
  host->advance(1.5);

  usePalette(kBalloonTypeTool, 2);
  ASSERT_EQ(pageRef().items().size(), 1u);
  const auto balloon = pageRef().items()[0];
  EXPECT_EQ(balloon->bodyType(), quilt::BalloonBodyType::Speech);
  ASSERT_EQ(canvas().selectedBalloon(), balloon);

  const double alpha = balloon->alpha();
  usePalette(kBalloonAlphaTool, 1);
  EXPECT_LT(balloon->alpha(), alpha);
  usePalette(kBalloonShadowTool, 3);
  EXPECT_EQ(balloon->shadowType(), quilt::ShadowType::Side);
  usePalette(kBalloonColorTool, 6);  // preset 3: white body, black edge and text, edge shown
  EXPECT_EQ(balloon->bodyColor(), colors.presets[2].body);
  EXPECT_EQ(balloon->edgeColor(), colors.presets[2].edge);
  EXPECT_EQ(balloon->textColor(), colors.presets[2].text);
  EXPECT_TRUE(balloon->edgeVisible());
  usePalette(kTextShadowTool, 5);
  EXPECT_EQ(balloon->textShadowType(), quilt::TextShadowType::Outline);
  const double ratio = balloon->textSizeRatio();
  usePalette(kFontSizeTool, 2);
  EXPECT_GT(balloon->textSizeRatio(), ratio);

  // The font tool opens the text panel for the balloon.
  tapAndSettle(*toolButton(kFontTool));
  EXPECT_TRUE(editor->canvasPaintor()->textPanel());
}

TEST_F(ToolDispatchTest, StickerAndPatternToolsOpenTheirPickers) {
  openOnEdit(PhotoType::Grid, 2);
  tapAndSettle(*tabButton(kStickerTab));
  tapAndSettle(*toolButton(kStickerTool));
  auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(editor->presentedViewController());
  ASSERT_TRUE(navigation);
  auto stickers = std::dynamic_pointer_cast<quilt::StickerPickerController>(navigation->topViewController());
  ASSERT_TRUE(stickers);
  editor->stickerPickerControllerPickWithIndexOutlined(*stickers, 0, true);
  host->advance(1);
  EXPECT_FALSE(editor->presentedViewController());
  ASSERT_EQ(pageRef().items().size(), 1u);
  const auto sticker = pageRef().items()[0];
  EXPECT_EQ(quilt::enumIndex(sticker->bodyType()), 14);
  ASSERT_EQ(canvas().selectedSticker(), sticker);

  // Tapping the tool again deselects it and still opens the picker.
  tapAndSettle(*toolButton(kStickerTool));
  navigation = std::dynamic_pointer_cast<ui::NavigationController>(editor->presentedViewController());
  ASSERT_TRUE(navigation);
  stickers = std::dynamic_pointer_cast<quilt::StickerPickerController>(navigation->topViewController());
  ASSERT_TRUE(stickers);
  editor->stickerPickerControllerCancel(*stickers);
  host->advance(1);
  EXPECT_EQ(pageRef().items().size(), 1u);

  usePalette(kStickerColorTool, 4);  // preset 2: black body and edge, edge hidden
  EXPECT_EQ(sticker->bodyColor(), colors.presets[1].body);
  EXPECT_FALSE(sticker->edgeVisible());
  usePalette(kStickerShadowTool, 1);
  EXPECT_EQ(sticker->shadowType(), quilt::ShadowType::None);
  const double alpha = sticker->alpha();
  usePalette(kStickerAlphaTool, 1);
  EXPECT_LT(sticker->alpha(), alpha);

  tapAndSettle(*tabButton(kFrameTab));
  tapAndSettle(*toolButton(kPatternTool));
  navigation = std::dynamic_pointer_cast<ui::NavigationController>(editor->presentedViewController());
  ASSERT_TRUE(navigation);
  auto patterns = std::dynamic_pointer_cast<quilt::PatternPickerController>(navigation->topViewController());
  ASSERT_TRUE(patterns);
  editor->patternPickerControllerPickWithPath(*patterns, "PATT/Dots/01.pat");
  host->advance(1);
  EXPECT_FALSE(editor->presentedViewController());
  EXPECT_EQ(pageRef().patternName(), std::string("PATT/Dots/01.pat"));
}

TEST_F(ToolDispatchTest, TheHandleToolShowsTheHandlesUntilAnotherTap) {
  openOnEdit(PhotoType::Multi, 3);
  tapAndSettle(*tabButton(kFrameTab));
  tapAndSettle(*toolButton(kHandleTool));
  EXPECT_TRUE(canvas().handlerShown());
  EXPECT_TRUE(editor->bars().pointingView()->superview()) << "the pointer marks the tool";
  tapAndSettle(*toolButton(kPinkingTool));
  EXPECT_FALSE(canvas().handlerShown());
}

TEST_F(ToolDispatchTest, SelectingOnThePageBringsItsToolBar) {
  openOnEdit(PhotoType::Grid, 2);
  const quilt::CanvasEditMode mode = canvas().mode();
  auto tools = editor->bars().slideViewOfTag(kToolSlideView);
  editor->requestToolShowForSelection(true, CanvasSelection::Cell);
  host->advance(0.5);
  EXPECT_TRUE(quilt::EditorBars::isOnScreen(tools));
  EXPECT_EQ(tools->currentView(), toolBar(kPhotoTab));
  EXPECT_EQ(editTabBar()->tabArray()->currentButtonIndex(), 1);
  EXPECT_EQ(canvas().mode(), mode) << "the edit mode is left as it was";

  editor->requestToolShowForSelection(false, CanvasSelection::None);
  host->advance(0.5);
  EXPECT_FALSE(quilt::EditorBars::isOnScreen(tools));
  EXPECT_EQ(editTabBar()->tabArray()->currentButtonIndex(), -1);
}

// A photo picker that only shows that it was asked for (the program's pickers come from the photo sources).
class AskedPicker : public quilt::PhotoPicker {
 public:
  void presentOver(const std::shared_ptr<ui::ViewController>&, Picked, Cancelled) override { ++asked; }
  int asked = 0;
};

// Every button of every palette of the Edit stage, for the photo types whose bars differ, does something the
// user sees: the page changes, a panel, picker, alert or hint opens, or the button chosen changes. The
// buttons are tapped from last to first, so that a button setting a value differs from the one before it;
// the items start half transparent and the cell with an overlay, so that both arrows and "none" change them.
class NoDeadButtonTest : public ToolDispatchTest,
                         public testing::WithParamInterface<std::pair<PhotoType, int>> {};

TEST_P(NoDeadButtonTest, EveryPaletteButtonAnswers) {
  const auto [type, photos] = GetParam();
  openOnEdit(type, photos);
  auto picker = std::make_shared<AskedPicker>();
  editor->canvasPaintor()->setPhotoPicker(quilt::PhotoSource::Library, picker);
  canvas().balloonNewWithTypeOutlined(quilt::BalloonBodyType::Speech, false);
  canvas().balloonNewWithTypeOutlined(static_cast<quilt::BalloonBodyType>(14), false);
  for (const auto& item : pageRef().items()) item->setAlpha(0.5);
  canvas().selectIndex(CanvasSelection::Cell, 0);
  canvas().photoOverlayColorChanged(gfx::Color::black());
  const int balloon = 0, sticker = 1;

  auto snapshot = [&] { return core::KeyedArchiver::archiveRootObject(pageRef()).value_or(core::Data{}); };
  for (const auto& tab : editTabBar()->tabArray()->tools()) {
    for (const auto& tool : std::static_pointer_cast<quilt::UTTabBar>(tab)->tabArray()->tools()) {
      auto bar = std::static_pointer_cast<quilt::UTTabBar>(tool);
      if (bar->isNull()) continue;  // the handle, pattern, font and sticker tools: tested on their own
      const auto& buttons = bar->tabArray()->buttons();
      for (int k = static_cast<int>(buttons.size()); k >= 1; --k) {
        SCOPED_TRACE(testing::Message() << std::hex << tool->tag() << std::dec << " button " << k);
        if (tab->tag() == kPhotoTab) canvas().selectIndex(CanvasSelection::Cell, 0);
        if (tab->tag() == kBalloonTab) canvas().selectIndex(CanvasSelection::Item, balloon);
        if (tab->tag() == kStickerTab) canvas().selectIndex(CanvasSelection::Item, sticker);
        const core::Data before = snapshot();
        const int asked = picker->asked;
        const auto& button = buttons[static_cast<size_t>(k - 1)];
        const bool chosenBefore = button->isSelected();
        usePalette(tool->tag(), k);
        host->runPending();
        const bool answered = snapshot() != before || picker->asked != asked || visibleAlert() ||
                              editor->canvasPaintor()->colorPicker() || !hintText().empty() ||
                              (!chosenBefore && button->isSelected());
        EXPECT_TRUE(answered);
        // Whatever opened closes again before the next button.
        if (auto alert = visibleAlert()) alert->dismissWithClickedButtonIndex(0, false);
        if (auto colors = editor->canvasPaintor()->colorPicker()) colors->cancelClicked();
        core::NotificationCenter::defaultCenter().post(quilt::kGuideCloseNotification);
        host->advance(0.2);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BarsByPhotoType, NoDeadButtonTest,
                         testing::Values(std::pair{PhotoType::Multi, 3}, std::pair{PhotoType::Single, 1},
                                         std::pair{PhotoType::PIP, 2}),
                         [](const auto& info) { return std::string(quilt::enumName(info.param.first)); });

}  // namespace
}  // namespace editor_test
