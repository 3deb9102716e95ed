// The editor's bars: a tap on a stage tab bar, tab or tool slides a tool bar or palette in or out, changes
// the canvas's edit mode, opens a tray source or a picker, or goes on to the palettes
// (editor_controller_palettes.cpp). The canvas in turn asks for the tool bar of what the user selects on
// the page and for the palettes to go.
#include "editor/editor_controller.h"
#include "editor/editor_tool_tags.h"

namespace quilt {

namespace {

constexpr double kPointerY = 3;

}  // namespace

// ---- The bars' taps ----

void EditorController::tabBarClickedButtonWithTool(const std::shared_ptr<UTTabBar>& bar,
                                                   const ButtonPtr& button, const Tool& tool) {
  if (!bar || !button) return;
  if (tool) slideTool(button, tool);
  if (bar->tag() == tooltag::kEditStage) editModeForTab(button->tag());
  if (stage() == EditorStage::Edit && editStageTool(button, tool)) return;

  if (bar->tag() == tooltag::kShakeStage) {
    if (button->tag() == tooltag::kImportButton) photoBrowser_->doSelectPhoto();
    if (button->tag() == tooltag::kFormatButton) photoBrowser_->doSelectPaper();
  } else if (tooltag::levelOf(bar->tag()) == tooltag::kToolLevel) {
    paletteAction(bar->tag(), button, bar);
  }
}

void EditorController::slideTool(const ButtonPtr& button, const Tool& tool) {
  auto toolBar = std::dynamic_pointer_cast<UTTabBar>(tool);
  if (toolBar && toolBar->isNull()) {
    // The handle, pattern, font and sticker tools have no palette: an open palette of the tab goes.
    auto palettes = bars_->slideViewHasTag(tool->tag());
    if (EditorBars::isOnScreen(palettes))
      bars_->showPaletteAtButtonWithToolWithAnimation(false, palettes->currentView(), nullptr, false, true);
  } else if (tooltag::levelOf(tool->tag()) == tooltag::kTabLevel) {
    bars_->showToolHidePaletteWithAnimation(button->isSelected(), toolBar, true, true);
  } else if (tooltag::levelOf(tool->tag()) == tooltag::kToolLevel) {
    bars_->showPaletteAtButtonWithToolWithAnimation(button->isSelected(), tool, button, false, true);
  }
}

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
  const int toolTag = tool ? tool->tag() : 0;
  const auto& canvas = canvasPaintor_->canvasView();
  if (toolTag == tooltag::kFontTool) {
    if (checkBalloonSelect()) canvasPaintor_->requestTextEditForBalloon(canvas->selectedBalloon());
    return true;
  }
  // The pickers open on every tap of their tools, whether the tap selects or deselects the tool.
  if (toolTag == tooltag::kStickerTool) {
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
  const bool handles = toolTag == tooltag::kHandleTool && button->isSelected();
  canvas->showHandler(handles);
  if (toolTag == tooltag::kHandleTool) {
    if (handles) {
      doGuideForTagWithDelay(tooltag::kHandleTool, 0);
      bars_->pointingViewAddToSuperviewAtPoint(bars_->slideViewOfTag(tooltag::kToolSlideView),
                                               {button->frame().midX(), kPointerY});
    } else {
      bars_->pointingViewRemoveFromSuperview();
    }
  }
  return false;
}

// ---- The canvas's requests ----

std::shared_ptr<UTTabBar> EditorController::editToolBar(int tag) const {
  for (const Tool& tool : bars_->tabBars()[1]->tabArray()->tools())
    if (tool->tag() == tag) return std::dynamic_pointer_cast<UTTabBar>(tool);
  return nullptr;
}

void EditorController::requestToolShowForSelection(bool show, CanvasSelection selection) {
  const auto& editTabs = bars_->tabBars()[1]->tabArray();
  if (!show) {
    if (bars_->hidingTool()) return;
    for (const auto& slide : bars_->slideViews()) {
      if (tooltag::levelOf(slide->tag()) != tooltag::kStageLevel || !EditorBars::isOnScreen(slide)) continue;
      if (auto current = std::dynamic_pointer_cast<UTTabBar>(slide->currentView()))
        bars_->showToolHidePaletteWithAnimation(false, current, true, true);
    }
    editTabs->clearSelection();
    return;
  }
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
  const bool hidePalette = EditorBars::isOnScreen(slide) && slide->currentView() != bar;
  disableGuide_ = true;
  bars_->showToolHidePaletteWithAnimation(true, bar, hidePalette, true);
  editTabs->selectByIndex(position);
  disableGuide_ = false;
}

void EditorController::requestPaletteShow(bool show) {
  if (show || bars_->hidingPalette()) return;
  for (const auto& slide : bars_->slideViews()) {
    if (tooltag::levelOf(slide->tag()) != tooltag::kTabLevel || !EditorBars::isOnScreen(slide)) continue;
    bars_->showPaletteAtButtonWithToolWithAnimation(false, slide->currentView(), nullptr, false, true);
  }
  for (const Tool& tool : bars_->tabBars()[1]->tabArray()->tools())
    if (auto bar = std::dynamic_pointer_cast<UTTabBar>(tool); bar && bar->tabArray())
      bar->tabArray()->clearSelection();
}

}  // namespace quilt
