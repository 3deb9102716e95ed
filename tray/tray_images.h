// The bundle images of the Shake stage that are not named in a table of their own (the source and paper
// menus' buttons are in kSourceButtons and PaperSelectionView::buttonsForPhotoType), with the size each
// is drawn at in points.
#pragma once

#include <array>

#include "platform/graphics/geometry.h"

namespace quilt {

inline constexpr const char* kGuideShakeImage = "guideShake.png";

struct TrayImage {
  const char* name;
  gfx::Size size;  // points
};

inline constexpr std::array<TrayImage, 11> kTrayImages = {{
    {kGuideShakeImage, {200, 120}},
    {"bgPageStyle.png", {60, 60}},
    {"bgClose.png", {43, 47}},
    {"modeShake.png", {56, 54}},
    {"modeSlide.png", {56, 54}},
    {"btShakeFrame.png", {39, 39}},
    {"btShakePattern.png", {39, 39}},
    {"btShakeChange.png", {39, 39}},
    {"btCancel.png", {69, 68}},
    {"btEdit.png", {69, 68}},
    {"btShare.png", {69, 68}},
}};

}  // namespace quilt
