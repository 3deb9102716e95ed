// The tool dispatch of the editor: every tap on a bar becomes one operation. A tool bar or palette slides
// in or out, the canvas changes its edit mode, the page changes through the canvas or its controller, the
// tray opens a source or a picker is presented. The canvas in turn asks for the tools of what the user
// selects on the page.
#include <algorithm>

#include "editor/editor_controller.h"
#include "editor/editor_tool_tags.h"
#include "editor/guide_fading.h"
#include "editor/guide_view.h"
#include "foundation/app_values.h"
#include "foundation/enum_values.h"
#include "foundation/localized_text.h"
#include "foundation/ui/colors.h"
#include "platform/core/log.h"
#include "platform/core/notification_center.h"
#include "platform/core/run_loop.h"
#include "platform/ui/navigation_controller.h"

namespace quilt {

namespace {

// How long a selection hint stays up once it has animated in; it appears with no delay.
constexpr double kHintDuration = 1.0;
// The pointer's y inside the tool slide view; its x is the horizontal middle of the tapped handle
// button.
constexpr double kPointerY = 3;

// A value of the enumeration by its position in a palette (k - 1); nothing (logged) outside it.
template <typename E>
std::optional<E> byPosition(int position) {
  // Positions are 0-based, so a palette button with tag k asks for k - 1. For example, the first
  // button, k = 1, gives the value at index 0.
  auto value = enumFromIndex<E>(position);
  if (!value) core::log("No %d in the palette's enumeration", position);
  return value;
}

}  // namespace

// ---- The bars' taps ----

void EditorController::tabBarClickedButtonWithTool(const std::shared_ptr<UTTabBar>& bar,
                                                   const ButtonPtr& button, const Tool& tool) {
  // A tap without a bar or a button does nothing.
  if (!bar || !button) return;
  // Any tap that carries a tool first slides that tool's bar or palette in or out, before any
  // other handling.
  if (tool) slideTool(button, tool);
  // Only the buttons of the Edit stage tab bar switch the canvas edit mode; other tags fall
  // through editModeForTab's default.
  if (bar->tag() == tooltag::kEditStage) editModeForTab(button->tag());
  // On the Edit stage every tap goes through editStageTool first. Only the font, sticker and
  // pattern tools end the dispatch there, so palette taps still reach paletteAction below.
  if (stage() == EditorStage::Edit && editStageTool(button, tool)) return;

  // Shake stage buttons open the photo browser's photo or paper selection. A tap on any tool-level
  // bar is a palette tap.
  if (bar->tag() == tooltag::kShakeStage) {
    if (button->tag() == tooltag::kImportButton) photoBrowser_->doSelectPhoto();
    if (button->tag() == tooltag::kFormatButton) photoBrowser_->doSelectPaper();
  } else if (tooltag::levelOf(bar->tag()) == tooltag::kToolLevel) {
    paletteAction(bar->tag(), button, bar);
  }
}

void EditorController::slideTool(const ButtonPtr& button, const Tool& tool) {
  // A tool bar that reports isNull marks a tool with no palette of its own.
  auto toolBar = std::dynamic_pointer_cast<UTTabBar>(tool);
  if (toolBar && toolBar->isNull()) {
    // The handle, pattern, font and sticker tools have no palette: an open palette of the tab goes.
    auto palettes = bars_->slideViewHasTag(tool->tag());
    // The palette slide view is found by the tool's own tag, and it is slid away only while it is
    // on screen.
    if (EditorBars::isOnScreen(palettes))
      bars_->showPaletteAtButtonWithToolWithAnimation(false, palettes->currentView(), nullptr, false, true);
  } else if (tooltag::levelOf(tool->tag()) == tooltag::kTabLevel) {
    // A tab-level tool is a tool bar. It slides in when the tap left its button selected and out
    // when the tap deselected it, hiding the palette along with it.
    bars_->showToolHidePaletteWithAnimation(button->isSelected(), toolBar, true, true);
  } else if (tooltag::levelOf(tool->tag()) == tooltag::kToolLevel) {
    // A tool-level tool is a palette, shown at its button while the button is selected.
    bars_->showPaletteAtButtonWithToolWithAnimation(button->isSelected(), tool, button, false, true);
  }
}

// Tab tags map one to one onto edit modes: frame to Layout, and photo, balloon and sticker each to
// their own mode.
void EditorController::editModeForTab(int buttonTag) {
  const auto& canvas = canvasPaintor_->canvasView();
  switch (buttonTag) {
    case tooltag::kFrameTab:
      canvas->changeEditMode(CanvasEditMode::Layout);
      break;
    case tooltag::kPhotoTab:
      canvas->changeEditMode(CanvasEditMode::Photo);
      break;
    case tooltag::kBalloonTab:
      canvas->changeEditMode(CanvasEditMode::Balloon);
      break;
    case tooltag::kStickerTab:
      canvas->changeEditMode(CanvasEditMode::Sticker);
      break;
    default:
      break;
  }
}

// The Edit stage's own tools; true when the tap is dealt with.
bool EditorController::editStageTool(const ButtonPtr& button, const Tool& tool) {
  // A tap without a tool gets tag 0, which matches none of the tools below.
  const int toolTag = tool ? tool->tag() : 0;
  const auto& canvas = canvasPaintor_->canvasView();
  if (toolTag == tooltag::kFontTool) {
    // Text editing opens only with a balloon selected; otherwise the hint shows. Either way the
    // tap is dealt with.
    if (checkBalloonSelect()) canvasPaintor_->requestTextEditForBalloon(canvas->selectedBalloon());
    return true;
  }
  // The pickers open on every tap of their tools, whether the tap selects or deselects the tool.
  if (toolTag == tooltag::kStickerTool) {
    // Four cells per line. The editor is the delegate and gets the pick or the cancel through the
    // picker answers at the end of this file.
    auto picker = StickerPickerController::initWithCellPerLine(4);
    picker->setDelegate(std::static_pointer_cast<StickerPickerControllerDelegate>(self()));
    presentPicker(picker);
    return true;
  }
  if (toolTag == tooltag::kPatternTool) {
    auto picker = PatternPickerController::initWithCellPerLine(4);
    picker->setDelegate(std::static_pointer_cast<PatternPickerControllerDelegate>(self()));
    presentPicker(picker);
    return true;
  }
  // handles is true only for a tap that leaves the handle tool selected, so every other Edit-stage
  // tap that reaches this line hides the canvas handles.
  const bool handles = toolTag == tooltag::kHandleTool && button->isSelected();
  canvas->showHandler(handles);
  if (toolTag == tooltag::kHandleTool) {
    if (handles) {
      // Showing the handles runs the handle tool's guide at once and points at the button within
      // the tool slide view; deselecting removes the pointer.
      doGuideForTagWithDelay(tooltag::kHandleTool, 0);
      bars_->pointingViewAddToSuperviewAtPoint(bars_->slideViewOfTag(tooltag::kToolSlideView),
                                               {button->frame().midX(), kPointerY});
    } else {
      bars_->pointingViewRemoveFromSuperview();
    }
  }
  // false lets the caller go on to the Shake-stage and palette handling.
  return false;
}

// The picker is presented with animation inside its own navigation controller.
void EditorController::presentPicker(const std::shared_ptr<ui::ViewController>& picker) {
  auto navigation = ui::NavigationController::create(picker);
  navigation->navigationBar()->setTintColor(gfx::Color::fromRGB255(85, 85, 85));  // dark grey
  presentViewController(navigation, true);
}

// ---- Palettes ----

void EditorController::paletteAction(int paletteTag, const ButtonPtr& button,
                                     const std::shared_ptr<UTTabBar>& bar) {
  using namespace tooltag;
  // Buttons inside a palette carry their position from 1 to n, so k is the tapped position.
  const int k = button->tag();
  const auto& canvas = canvasPaintor_->canvasView();
  // Callers use colorAt only for positions after the first, so position 2 gives common color 0.
  auto colorAt = [&](int index) { return colors_.commonColors.at(static_cast<size_t>(index)); };
  // preset gives null for any index outside 0 to kPresetCount - 1. The balloon and sticker color
  // cases use this to ignore taps past the presets.
  auto preset = [&](int index) -> const ItemColorPreset* {
    if (index < 0 || index >= EditorColors::kPresetCount) return nullptr;
    return &colors_.presets[static_cast<size_t>(index)];
  };
  // The deferred light and effect changes hold only this weak pointer, so they do nothing if the
  // editor is gone by the time they run.
  std::weak_ptr<EditorController> weak = self();

  switch (paletteTag) {
    case kPinkingTool:
      if (auto pinking = byPosition<FramePinking>(k - 1)) canvas->framePinkingChanged(*pinking);
      break;
    case kCornerTool: {
      // Without frame tools the palette maps onto every second corner value. For example, k = 3
      // gives position 4 instead of 2.
      const int position = photoTypeHasFrameTools(photoType_) ? k - 1 : 2 * (k - 1);
      if (auto corner = byPosition<FrameCorner>(position)) canvas->frameCornerChanged(*corner);
      break;
    }
    case kBorderTool: {
      const auto& buttons = bar->tabArray()->buttons();
      // Positions 1 to 3 work as a radio group that picks the border the steppers change: the
      // tapped button is selected and the others of the first three are cleared.
      if (k >= 1 && k <= 3) {
        for (size_t i = 0; i < 3 && i < buttons.size(); ++i) buttons[i]->setSelected(buttons[i] == button);
        break;
      }
      // Any other position is a stepper. Position 5 increases and every other one decreases the
      // border picked by the first selected of the first three buttons; with none selected nothing
      // changes.
      const bool increase = k == 5;
      if (buttons.size() >= 3 && buttons[0]->isSelected())
        canvas->frameOutBorderChangedByIncrease(increase);
      else if (buttons.size() >= 3 && buttons[1]->isSelected())
        canvas->frameInBorderChangedByIncrease(increase);
      else if (buttons.size() >= 3 && buttons[2]->isSelected())
        canvas->frameBottomBorderChangedByIncrease(increase);
      break;
    }
    case kFrameShadowTool:
      if (auto shadow = byPosition<ShadowType>(k - 1)) canvas->frameShadowChanged(*shadow);
      break;
    case kFrameColorTool:
      // Position 1 opens the frame color picker. Positions from 2 pick common color k - 2 while
      // that index is below kCommonCount.
      if (k == 1)
        canvasPaintor_->changeColorByPickerType(ColorPickerType::Frame);
      else if (k - 2 < EditorColors::kCommonCount)
        canvas->frameColorChanged(colorAt(k - 2));
      break;
    case kPhotoSourceTool:
      // The photo tools act on the selected cell, so each first checks for one and shows the hint
      // otherwise.
      if (!checkSectionSelect()) break;
      // Positions 1 to 3 become PhotoSource values 0 to 2 by a plain cast.
      if (k >= 1 && k <= 3) canvasPaintor_->changePhotoSource(static_cast<PhotoSource>(k - 1));
      break;
    case kArrangeTool:
      if (!checkSectionSelect()) break;
      // Each arrange button makes one fixed step. Position 1 resets the transform, rotations go 10
      // either way, zoom goes 2 percent in or out, and moves go 1 along x or y.
      switch (k) {
        case 1:
          canvas->photoResetTransform();
          break;
        case 2:
          canvas->photoFliped(false);
          break;
        case 3:
          canvas->photoRotated(true);
          break;
        case 4:
          canvas->photoFliped(true);
          break;
        case 5:
          canvas->photoRotate(-10.0);
          break;
        case 6:
          canvas->photoRotate(10.0);
          break;
        case 7:
          canvas->photoZoom(1.02);
          break;
        case 8:
          canvas->photoZoom(0.98);
          break;
        case 9:
          canvas->photoMoveXAndY(-1, 0);
          break;
        case 10:
          canvas->photoMoveXAndY(1, 0);
          break;
        case 11:
          canvas->photoMoveXAndY(0, -1);
          break;
        case 12:
          canvas->photoMoveXAndY(0, 1);
          break;
        default:
          break;
      }
      break;
    case kHideTool:
      if (!checkSectionSelect()) break;
      if (k >= 1 && k <= 3) canvas->photoHideShowChanged(static_cast<HideType>(k - 1));
      break;
    case kGradientTool:
      if (!checkSectionSelect()) break;
      // Positions 1 to 3 set a black, white or no overlay, 4 opens the overlay picker, and 5 and 6
      // lower or raise the overlay strength.
      switch (k) {
        case 1:
          canvas->photoOverlayColorChanged(gfx::Color::black());
          break;
        case 2:
          canvas->photoOverlayColorChanged(gfx::Color::white());
          break;
        case 3:
          canvas->photoOverlayColorChanged(std::nullopt);
          break;
        case 4:
          canvasPaintor_->changeColorByPickerType(ColorPickerType::CellOverlay);
          break;
        case 5:
          canvas->photoOverlayStrengthIncrease(false);
          break;
        case 6:
          canvas->photoOverlayStrengthIncrease(true);
          break;
        default:
          break;
      }
      break;
    case kPhotoColorTool:
      if (!checkSectionSelect()) break;
      // Same layout as the frame color palette, applied to the cell fill.
      if (k == 1)
        canvasPaintor_->changeColorByPickerType(ColorPickerType::CellFill);
      else if (k - 2 < EditorColors::kCommonCount)
        canvas->photoFillColorChanged(colorAt(k - 2));
      break;
    case kLightTool: {
      if (!checkSectionSelect()) {
        // Besides the hint, a tap without a selected cell runs the effect guide with no effect and
        // sub-effect -1.
        doGuideForEffectSubEffectWithDelay(std::nullopt, -1, 0);
        break;
      }
      // A level outside the enumeration is logged by byPosition and the tap ends.
      const auto level = byPosition<EnhanceLevel>(k - 1);
      if (!level) break;
      // In the next turn of the run loop, after the tap has been drawn.
      core::RunLoop::main().performAfterDelay(
          0,
          [weak, level] {
            if (auto editor = weak.lock()) editor->canvasPaintor_->canvasView()->photoEnhanceChanged(*level);
          },
          this);
      break;
    }
    case kEffectTool: {
      // The Random button sits right after the effects: with Random at index r its tag is r + 1.
      // It changes all cells, so it needs no selected cell.
      if (k == enumIndex(PhotoEffect::Random) + 1) {
        canvas->photoAllEffectChanged(PhotoEffect::Random);
        break;
      }
      if (!checkSectionSelect()) {
        doGuideForEffectSubEffectWithDelay(std::nullopt, -1, 0);
        break;
      }
      const auto effect = byPosition<PhotoEffect>(k - 1);
      // Only positions below Random's reach the deferred single-cell change. Higher positions end
      // the tap even when byPosition maps them.
      if (!effect || k > enumIndex(PhotoEffect::Random)) break;
      core::RunLoop::main().performAfterDelay(
          0,
          [weak, effect] {
            if (auto editor = weak.lock()) editor->canvasPaintor_->canvasView()->photoEffectChanged(*effect);
          },
          this);
      break;
    }
    case kBalloonTypeTool:
      // A balloon type tap adds a new balloon that is not outlined; no selection is needed.
      if (auto type = byPosition<BalloonBodyType>(k - 1)) canvas->balloonNewWithTypeOutlined(*type, false);
      break;
    case kBalloonAlphaTool:
    case kStickerAlphaTool:
      // The balloon and sticker alpha palettes share one change, but each checks its own
      // selection.
      if (!(paletteTag == kBalloonAlphaTool ? checkBalloonSelect() : checkStickerSelect())) break;
      // Position 2 raises the alpha and 1 lowers it; other positions do nothing.
      if (k == 1 || k == 2) canvas->balloonChangeAlphaIncrease(k == 2);
      break;
    case kBalloonShadowTool:
    case kStickerShadowTool:
      if (!(paletteTag == kBalloonShadowTool ? checkBalloonSelect() : checkStickerSelect())) break;
      if (auto shadow = byPosition<ShadowType>(k - 1)) canvas->balloonChangeShadowType(*shadow);
      break;
    case kBalloonColorTool: {
      if (!checkBalloonSelect()) break;
      // Positions 1 to 3 open the body, edge and text pickers in this order. From 4 on, each
      // position is a preset, k = 4 being preset 0.
      static constexpr ColorPickerType kPickers[] = {
          ColorPickerType::BalloonBody, ColorPickerType::BalloonEdge, ColorPickerType::BalloonText};
      if (k >= 1 && k <= 3) {
        canvasPaintor_->changeColorByPickerType(kPickers[k - 1]);
      } else if (const ItemColorPreset* colors = preset(k - 4)) {
        // A preset sets all three colors, then the edge visibility.
        canvas->balloonChangeBodyColorEdgeColorTextColor(colors->body, colors->edge, colors->text);
        canvas->balloonChangeEdgeVisibility(colors->edgeVisible);
      }
      break;
    }
    case kTextShadowTool:
      if (!checkBalloonSelect()) break;
      if (auto shadow = byPosition<TextShadowType>(k - 1)) canvas->balloonChangeTextShadowType(*shadow);
      break;
    case kFontSizeTool:
      if (!checkBalloonSelect()) break;
      // Position 2 enlarges the text size ratio and 1 shrinks it.
      if (k == 1 || k == 2) canvas->balloonChangeTextSizeRatioIncrease(k == 2);
      break;
    case kStickerColorTool:
      if (!checkStickerSelect()) break;
      // Stickers have no text. Positions 1 and 2 open the body and edge pickers, presets start at
      // 3 (k = 3 is preset 0), and the text color is left out.
      if (k == 1 || k == 2) {
        canvasPaintor_->changeColorByPickerType(k == 1 ? ColorPickerType::StickerBody
                                                       : ColorPickerType::StickerEdge);
      } else if (const ItemColorPreset* colors = preset(k - 3)) {
        canvas->balloonChangeBodyColorEdgeColorTextColor(colors->body, colors->edge, std::nullopt);
        canvas->balloonChangeEdgeVisibility(colors->edgeVisible);
      }
      break;
    default:
      break;
  }
}

// ---- Selection checks ----

bool EditorController::checkSelected(bool selected, const char* hintKey) {
  // Returns the selection state; a false result has already shown the hint with hintKey's
  // localized text.
  if (selected) return true;
  showHint(localizedText(hintKey));
  return false;
}

bool EditorController::checkSectionSelect() {
  return checkSelected(canvasPaintor_->canvasView()->selectedSection() != nullptr, "SELECT_PHOTO_FIRST");
}

bool EditorController::checkBalloonSelect() {
  return checkSelected(canvasPaintor_->canvasView()->selectedBalloon() != nullptr, "SELECT_BALLOON_FIRST");
}

bool EditorController::checkStickerSelect() {
  return checkSelected(canvasPaintor_->canvasView()->selectedSticker() != nullptr, "SELECT_STICKER_FIRST");
}

void EditorController::showHint(const std::string& message) {
  // Every guide on screen closes before the hint shows; the hint shows whatever the guide setting says.
  core::NotificationCenter::defaultCenter().post(kGuideCloseNotification);
  // The hint spans the editor view's bounds and animates in without delay.
  auto hint = GuideView::initWithFrameMessageEffect(view()->bounds(), message, true);
  hint->addToSuperviewWithAnimationDelayDuration(view(), true, 0, kHintDuration);
}

// ---- The canvas's requests ----

std::shared_ptr<UTTabBar> EditorController::editToolBar(int tag) const {
  // Searches the tools of the tab array of tabBars()[1]. A tag that no tool has, or a tool that is
  // not a tab bar, gives null.
  for (const Tool& tool : bars_->tabBars()[1]->tabArray()->tools())
    if (tool->tag() == tag) return std::dynamic_pointer_cast<UTTabBar>(tool);
  return nullptr;
}

void EditorController::requestToolShowForSelection(bool show, CanvasSelection selection) {
  const auto& editTabs = bars_->tabBars()[1]->tabArray();
  if (!show) {
    // A hide request that comes while a tool is already hiding is dropped.
    if (bars_->hidingTool()) return;
    // Each on-screen stage-level slide view slides its current tool bar out; then the Edit tabs
    // lose their selection.
    for (const auto& slide : bars_->slideViews()) {
      if (tooltag::levelOf(slide->tag()) != tooltag::kStageLevel || !EditorBars::isOnScreen(slide)) continue;
      if (auto current = std::dynamic_pointer_cast<UTTabBar>(slide->currentView()))
        bars_->showToolHidePaletteWithAnimation(false, current, true, true);
    }
    editTabs->clearSelection();
    return;
  }
  // A cell selection opens the photo tab at index 1. An item opens the balloon tab at 2 or the
  // sticker tab at 3, chosen by whether a balloon is selected. Any other selection leaves tag 0
  // and returns.
  int tabTag = 0, position = -1;
  if (selection == CanvasSelection::Cell) {
    tabTag = tooltag::kPhotoTab;
    position = 1;
  } else if (selection == CanvasSelection::Item) {
    const bool balloon = canvasPaintor_->canvasView()->selectedBalloon() != nullptr;
    tabTag = balloon ? tooltag::kBalloonTab : tooltag::kStickerTab;
    position = balloon ? 2 : 3;
  }
  auto bar = tabTag ? editToolBar(tabTag) : nullptr;
  if (!bar) return;
  auto slide = bars_->slideViewOfTag(tooltag::kToolSlideView);
  // An open palette is hidden only when the tool slide view shows a bar other than the one coming
  // in.
  const bool hidePalette = EditorBars::isOnScreen(slide) && slide->currentView() != bar;
  // disableGuide_ is set only across the slide-in and the tab selection, and cleared right after
  // them.
  disableGuide_ = true;
  bars_->showToolHidePaletteWithAnimation(true, bar, hidePalette, true);
  editTabs->selectByIndex(position);
  disableGuide_ = false;
}

void EditorController::requestPaletteShow(bool show) {
  // Only hide requests do anything, and only while no palette is already hiding.
  if (show || bars_->hidingPalette()) return;
  for (const auto& slide : bars_->slideViews()) {
    if (tooltag::levelOf(slide->tag()) != tooltag::kTabLevel || !EditorBars::isOnScreen(slide)) continue;
    bars_->showPaletteAtButtonWithToolWithAnimation(false, slide->currentView(), nullptr, false, true);
  }
  // Every Edit tool bar that has a tab array clears its selection, so no palette button stays
  // marked.
  for (const Tool& tool : bars_->tabBars()[1]->tabArray()->tools())
    if (auto bar = std::dynamic_pointer_cast<UTTabBar>(tool); bar && bar->tabArray())
      bar->tabArray()->clearSelection();
}

// ---- The pickers' answers ----

void EditorController::stickerPickerControllerCancel(StickerPickerController&) {
  dismissViewController(true);
}

void EditorController::stickerPickerControllerPickWithIndexOutlined(StickerPickerController&, int index,
                                                                    bool outlined) {
  // The sticker index is offset by 14 into the balloon body types, so sticker 0 is body type 14.
  // An index with no type is logged by byPosition and adds nothing.
  if (auto type = byPosition<BalloonBodyType>(index + 14))
    canvasPaintor_->canvasView()->balloonNewWithTypeOutlined(*type, outlined);
  // Every picker answer, pick or cancel, ends by dismissing the presented picker with animation.
  dismissViewController(true);
}

void EditorController::patternPickerControllerCancel(PatternPickerController&) {
  dismissViewController(true);
}

void EditorController::patternPickerControllerPickWithPath(PatternPickerController&,
                                                           const std::string& path) {
  canvasPaintor_->canvasView()->framePatternChanged(path);
  dismissViewController(true);
}

}  // namespace quilt
