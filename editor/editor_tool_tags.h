// The editor tool tag: one 32-bit tag on every stage tab bar, tab button, tool bar, palette and slide view
// of the editor, from which the tool dispatch and the guides work.
//
//   byte 3  level: 0x01 stage level (stage tab bars, the tool slide view, stage guides),
//                  0x02 tab level (tab buttons, tool bars, palette slide views), 0x04 tool level (palettes)
//   byte 2  stage bit: 0x01 Shake, 0x02 Edit, 0x04 Share
//   byte 1  Edit-stage tab bit: 0x01 frame, 0x02 photo, 0x04 balloon, 0x08 sticker
//   byte 0  tool bit within its tab
//
// Buttons inside a tool bar or palette carry their position (1 to n) instead.
#pragma once

#include <cstdint>

namespace quilt::tooltag {

inline constexpr int kLevelMask = static_cast<int>(0xFF000000u);
inline constexpr int kStageLevel = 0x01000000;
inline constexpr int kTabLevel = 0x02000000;
inline constexpr int kToolLevel = 0x04000000;
inline constexpr int kStageMask = 0x00FF0000;
inline constexpr int kStageTabMask = 0x00FFFF00;

inline constexpr int levelOf(int tag) {
  return tag & kLevelMask;
}
// The stage-level tag of the tag's stage: its stage tab bar, or on the Edit stage the tool slide view.
inline constexpr int stageTagOf(int tag) {
  return (tag & kStageMask) | kStageLevel;
}
// The tab-level tag of the tag's tab: its tool bar, or the palette slide view of that tab.
inline constexpr int tabTagOf(int tag) {
  return (tag & kStageTabMask) | kTabLevel;
}

// ---- Stage tab bars (and, for Edit, the tool slide view) ----
inline constexpr int kShakeStage = 0x01010000;
inline constexpr int kEditStage = 0x01020000;
inline constexpr int kShareStage = 0x01040000;
inline constexpr int kToolSlideView = kEditStage;
// The stage balloon that asks for a shake or a tap on Edit.
inline constexpr int kShakeOrEditGuide = 0x01120000;

// ---- Tab buttons: Shake and Share stages ----
inline constexpr int kImportButton = 0x02010100;
inline constexpr int kFormatButton = 0x02010200;
inline constexpr int kMetaButton = 0x02040100;

// ---- Edit tabs: their tab buttons, tool bars and palette slide views ----
inline constexpr int kFrameTab = 0x02020100;
inline constexpr int kPhotoTab = 0x02020200;
inline constexpr int kBalloonTab = 0x02020400;
inline constexpr int kStickerTab = 0x02020800;

// ---- Frame tools ----
inline constexpr int kHandleTool = 0x04020101;
inline constexpr int kPinkingTool = 0x04020102;
inline constexpr int kCornerTool = 0x04020104;
inline constexpr int kBorderTool = 0x04020108;
inline constexpr int kFrameColorTool = 0x04020110;
inline constexpr int kPatternTool = 0x04020120;
inline constexpr int kFrameShadowTool = 0x04020140;

// ---- Photo tools ----
inline constexpr int kPhotoSourceTool = 0x04020201;
inline constexpr int kArrangeTool = 0x04020202;
inline constexpr int kHideTool = 0x04020204;
inline constexpr int kPhotoColorTool = 0x04020208;
inline constexpr int kLightTool = 0x04020210;
inline constexpr int kEffectTool = 0x04020220;
inline constexpr int kGradientTool = 0x04020240;

// ---- Balloon tools ----
inline constexpr int kBalloonTypeTool = 0x04020401;
inline constexpr int kBalloonAlphaTool = 0x04020404;
inline constexpr int kBalloonShadowTool = 0x04020408;
inline constexpr int kBalloonColorTool = 0x04020410;
inline constexpr int kFontTool = 0x04020420;
inline constexpr int kTextShadowTool = 0x04020440;
inline constexpr int kFontSizeTool = 0x04020480;

// ---- Sticker tools ----
inline constexpr int kStickerTool = 0x04020801;
inline constexpr int kStickerAlphaTool = 0x04020802;
inline constexpr int kStickerShadowTool = 0x04020804;
inline constexpr int kStickerColorTool = 0x04020808;

}  // namespace quilt::tooltag
