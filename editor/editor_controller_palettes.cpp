// The editor's palettes: a tap on a palette button changes the page through the canvas or opens a colour
// picker. One row per palette names what must be selected on the page first and what its buttons do; a
// button is known by its position in the palette (1 to n).
#include <algorithm>
#include <functional>
#include <iterator>
#include <span>

#include "editor/editor_controller.h"
#include "editor/editor_tool_tags.h"
#include "foundation/app_values.h"
#include "foundation/enum_values.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"

namespace quilt {

namespace {

// A value of the enumeration by its position in a palette (k - 1); nothing (logged) outside it.
template <typename E>
std::optional<E> byPosition(int position) {
  auto value = enumFromIndex<E>(position);
  if (!value) core::log("No %d in the palette's enumeration", position);
  return value;
}

// One tap on a palette button.
struct PaletteTap {
  EditorController& editor;
  CanvasViewController& paintor;
  CanvasView& canvas;
  const EditorColors& colors;
  UTTabBar& bar;
  const ButtonPtr& button;
  int k;  // the button's position
};

// What must be selected on the page before a palette acts; without it a hint asks for it.
enum class Needs { Nothing, Cell, CellForEffects, Balloon, Sticker };

bool selectionThere(Needs needs, EditorController& editor) {
  switch (needs) {
    case Needs::Nothing:
      return true;
    case Needs::Cell:
      return editor.checkSectionSelect();
    case Needs::CellForEffects:
      // The effects' guide shows with the hint.
      if (editor.checkSectionSelect()) return true;
      editor.doGuideForEffectSubEffectWithDelay(std::nullopt, -1, 0);
      return false;
    case Needs::Balloon:
      return editor.checkBalloonSelect();
    case Needs::Sticker:
      return editor.checkStickerSelect();
  }
  return false;
}

// The two arrows of a step palette: button 1 lowers, button 2 raises; nothing for another button.
std::optional<bool> raises(const PaletteTap& tap) {
  if (tap.k == 1 || tap.k == 2) return tap.k == 2;
  return std::nullopt;
}

// Button 1 of a colour palette opens the colour picker; the others are the common colours.
void commonColor(const PaletteTap& tap, ColorPickerType picker,
                 void (CanvasView::*change)(const std::optional<gfx::Color>&)) {
  const int index = tap.k - 2;
  if (tap.k == 1)
    tap.paintor.changeColorByPickerType(picker);
  else if (index >= 0 && index < EditorColors::kCommonCount)
    (tap.canvas.*change)(tap.colors.commonColors[static_cast<size_t>(index)]);
}

// The first buttons of an item colour palette open the colour pickers of the item's parts; the rest are
// the colour presets (the text colour only for items with text).
void itemColor(const PaletteTap& tap, std::span<const ColorPickerType> pickers, bool withText) {
  const int count = static_cast<int>(pickers.size());
  if (tap.k >= 1 && tap.k <= count) {
    tap.paintor.changeColorByPickerType(pickers[static_cast<size_t>(tap.k - 1)]);
    return;
  }
  const int index = tap.k - 1 - count;
  if (index < 0 || index >= EditorColors::kPresetCount) return;
  const ItemColorPreset& preset = tap.colors.presets[static_cast<size_t>(index)];
  tap.canvas.balloonChangeBodyColorEdgeColorTextColor(preset.body, preset.edge,
                                                      withText ? std::optional(preset.text) : std::nullopt);
  tap.canvas.balloonChangeEdgeVisibility(preset.edgeVisible);
}

// In the next turn of the run loop, after the tap has been drawn.
void onNextTurn(const PaletteTap& tap, std::function<void(CanvasView&)> change) {
  std::weak_ptr<EditorController> weak =
      std::static_pointer_cast<EditorController>(tap.editor.shared_from_this());
  core::RunLoop::main().performAfterDelay(
      0,
      [weak, change = std::move(change)] {
        if (auto editor = weak.lock()) change(*editor->canvasPaintor()->canvasView());
      },
      &tap.editor);
}

// ---- Frame ----

void framePinking(const PaletteTap& tap) {
  if (auto pinking = byPosition<FramePinking>(tap.k - 1)) tap.canvas.framePinkingChanged(*pinking);
}

void frameCorner(const PaletteTap& tap) {
  // Without the frame tools the palette shows every other corner.
  const int position = photoTypeHasFrameTools(tap.editor.photoType()) ? tap.k - 1 : 2 * (tap.k - 1);
  if (auto corner = byPosition<FrameCorner>(position)) tap.canvas.frameCornerChanged(*corner);
}

// Buttons 1 to 3 choose the border (outer, inner, bottom) that the arrows 4 (thinner) and 5 (wider) change.
void frameBorder(const PaletteTap& tap) {
  const auto& buttons = tap.bar.tabArray()->buttons();
  if (tap.k >= 1 && tap.k <= 3) {
    for (size_t i = 0; i < 3 && i < buttons.size(); ++i) buttons[i]->setSelected(buttons[i] == tap.button);
    return;
  }
  const bool increase = tap.k == 5;
  if (buttons.size() < 3) return;
  if (buttons[0]->isSelected())
    tap.canvas.frameOutBorderChangedByIncrease(increase);
  else if (buttons[1]->isSelected())
    tap.canvas.frameInBorderChangedByIncrease(increase);
  else if (buttons[2]->isSelected())
    tap.canvas.frameBottomBorderChangedByIncrease(increase);
}

void frameShadow(const PaletteTap& tap) {
  if (auto shadow = byPosition<ShadowType>(tap.k - 1)) tap.canvas.frameShadowChanged(*shadow);
}

void frameColor(const PaletteTap& tap) {
  commonColor(tap, ColorPickerType::Frame, &CanvasView::frameColorChanged);
}

// ---- Photo ----

void photoSource(const PaletteTap& tap) {
  if (tap.k >= 1 && tap.k <= 3) tap.paintor.changePhotoSource(static_cast<PhotoSource>(tap.k - 1));
}

void photoArrange(const PaletteTap& tap) {
  using Step = void (*)(CanvasView&);
  static constexpr Step kSteps[] = {
      [](CanvasView& canvas) { canvas.photoResetTransform(); },
      [](CanvasView& canvas) { canvas.photoFliped(false); },
      [](CanvasView& canvas) { canvas.photoRotated(true); },
      [](CanvasView& canvas) { canvas.photoFliped(true); },
      [](CanvasView& canvas) { canvas.photoRotate(-10.0); },
      [](CanvasView& canvas) { canvas.photoRotate(10.0); },
      [](CanvasView& canvas) { canvas.photoZoom(1.02); },
      [](CanvasView& canvas) { canvas.photoZoom(0.98); },
      [](CanvasView& canvas) { canvas.photoMoveXAndY(-1, 0); },
      [](CanvasView& canvas) { canvas.photoMoveXAndY(1, 0); },
      [](CanvasView& canvas) { canvas.photoMoveXAndY(0, -1); },
      [](CanvasView& canvas) { canvas.photoMoveXAndY(0, 1); },
  };
  if (tap.k >= 1 && tap.k <= static_cast<int>(std::size(kSteps))) kSteps[tap.k - 1](tap.canvas);
}

void photoHide(const PaletteTap& tap) {
  if (tap.k >= 1 && tap.k <= 3) tap.canvas.photoHideShowChanged(static_cast<HideType>(tap.k - 1));
}

// Buttons 1 to 3 wash the photo black, white or not at all, 4 opens the colour picker, 5 and 6 are the
// strength arrows.
void photoGradient(const PaletteTap& tap) {
  if (tap.k >= 1 && tap.k <= 3) {
    const std::optional<gfx::Color> washes[] = {gfx::Color::black(), gfx::Color::white(), std::nullopt};
    tap.canvas.photoOverlayColorChanged(washes[tap.k - 1]);
  } else if (tap.k == 4) {
    tap.paintor.changeColorByPickerType(ColorPickerType::CellOverlay);
  } else if (tap.k == 5 || tap.k == 6) {
    tap.canvas.photoOverlayStrengthIncrease(tap.k == 6);
  }
}

void photoColor(const PaletteTap& tap) {
  commonColor(tap, ColorPickerType::CellFill, &CanvasView::photoFillColorChanged);
}

void photoLight(const PaletteTap& tap) {
  if (auto level = byPosition<EnhanceLevel>(tap.k - 1))
    onNextTurn(tap, [level = *level](CanvasView& canvas) { canvas.photoEnhanceChanged(level); });
}

// The last button gives every cell a random effect and needs no selected cell; the others need one.
void photoEffect(const PaletteTap& tap) {
  if (tap.k == enumIndex(PhotoEffect::Random) + 1) {
    tap.canvas.photoAllEffectChanged(PhotoEffect::Random);
    return;
  }
  if (!selectionThere(Needs::CellForEffects, tap.editor)) return;
  const auto effect = byPosition<PhotoEffect>(tap.k - 1);
  if (!effect || tap.k > enumIndex(PhotoEffect::Random)) return;
  onNextTurn(tap, [effect = *effect](CanvasView& canvas) { canvas.photoEffectChanged(effect); });
}

// ---- Balloons and stickers ----

void balloonType(const PaletteTap& tap) {
  if (auto type = byPosition<BalloonBodyType>(tap.k - 1)) tap.canvas.balloonNewWithTypeOutlined(*type, false);
}

void itemAlpha(const PaletteTap& tap) {
  if (auto up = raises(tap)) tap.canvas.balloonChangeAlphaIncrease(*up);
}

void itemShadow(const PaletteTap& tap) {
  if (auto shadow = byPosition<ShadowType>(tap.k - 1)) tap.canvas.balloonChangeShadowType(*shadow);
}

void balloonColor(const PaletteTap& tap) {
  static constexpr ColorPickerType kPickers[] = {ColorPickerType::BalloonBody, ColorPickerType::BalloonEdge,
                                                 ColorPickerType::BalloonText};
  itemColor(tap, kPickers, true);
}

void textShadow(const PaletteTap& tap) {
  if (auto shadow = byPosition<TextShadowType>(tap.k - 1)) tap.canvas.balloonChangeTextShadowType(*shadow);
}

void fontSize(const PaletteTap& tap) {
  if (auto up = raises(tap)) tap.canvas.balloonChangeTextSizeRatioIncrease(*up);
}

void stickerColor(const PaletteTap& tap) {
  static constexpr ColorPickerType kPickers[] = {ColorPickerType::StickerBody, ColorPickerType::StickerEdge};
  itemColor(tap, kPickers, false);
}

struct PaletteRow {
  int tag;
  Needs needs;
  void (*act)(const PaletteTap&);
};

constexpr PaletteRow kPaletteRows[] = {
    {tooltag::kPinkingTool, Needs::Nothing, framePinking},
    {tooltag::kCornerTool, Needs::Nothing, frameCorner},
    {tooltag::kBorderTool, Needs::Nothing, frameBorder},
    {tooltag::kFrameShadowTool, Needs::Nothing, frameShadow},
    {tooltag::kFrameColorTool, Needs::Nothing, frameColor},
    {tooltag::kPhotoSourceTool, Needs::Cell, photoSource},
    {tooltag::kArrangeTool, Needs::Cell, photoArrange},
    {tooltag::kHideTool, Needs::Cell, photoHide},
    {tooltag::kGradientTool, Needs::Cell, photoGradient},
    {tooltag::kPhotoColorTool, Needs::Cell, photoColor},
    {tooltag::kLightTool, Needs::CellForEffects, photoLight},
    {tooltag::kEffectTool, Needs::Nothing, photoEffect},
    {tooltag::kBalloonTypeTool, Needs::Nothing, balloonType},
    {tooltag::kBalloonAlphaTool, Needs::Balloon, itemAlpha},
    {tooltag::kBalloonShadowTool, Needs::Balloon, itemShadow},
    {tooltag::kBalloonColorTool, Needs::Balloon, balloonColor},
    {tooltag::kTextShadowTool, Needs::Balloon, textShadow},
    {tooltag::kFontSizeTool, Needs::Balloon, fontSize},
    {tooltag::kStickerAlphaTool, Needs::Sticker, itemAlpha},
    {tooltag::kStickerShadowTool, Needs::Sticker, itemShadow},
    {tooltag::kStickerColorTool, Needs::Sticker, stickerColor},
};

}  // namespace

void EditorController::paletteAction(int paletteTag, const ButtonPtr& button,
                                     const std::shared_ptr<UTTabBar>& bar) {
  const auto row = std::ranges::find(kPaletteRows, paletteTag, &PaletteRow::tag);
  if (row == std::end(kPaletteRows) || !selectionThere(row->needs, *this)) return;
  row->act({*this, *canvasPaintor_, *canvasPaintor_->canvasView(), colors_, *bar, button, button->tag()});
}

}  // namespace quilt
