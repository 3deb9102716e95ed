// The buttons the shake screen and the layout picker share: three exits along the bottom (cancel, edit,
// share), a round icon button at the top right, and the bounces that show them.
//
// Each bounce is a named animation block of its own whose end settles a button: "move" back down to its
// row, "resize" and "iconMove" back to the identity transform; "iconShow" brings the icon button (whichever
// button's bounce ended) to its resting place, so buttons dropped in beside it stay where they dropped.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "foundation/ui/control_factories.h"
#include "platform/ui/animation_types.h"

namespace quilt {

inline constexpr int kSelectionCancel = 1;
inline constexpr int kSelectionEdit = 2;
inline constexpr int kSelectionShare = 3;

// Where the bounces take the buttons: the screen's height (the exit row), the icon's resting frame and the
// icon button itself.
struct OverlayPlaces {
  double height = 0;
  gfx::Rect rectIcon;
  std::weak_ptr<ui::Button> icon;
};

// A custom button with a background image and, when given, a localized title in Helvetica 12 of the grey,
// pushed below the image by the top inset. It starts transparent.
//
// The title lies outside the button, where a button's own drawing does not reach, so it is a label of its
// own on the button (moving and scaling with it), centred where a centred title with that inset goes.
ButtonPtr makeOverlayButton(int tag, const gfx::Rect& frame, const std::string& imageName,
                            const std::optional<std::string>& titleKey, double titleGrey, int titleTop);
// The title label of such a button; null without a title.
std::shared_ptr<ui::Label> overlayButtonTitle(const ui::Button& button);

// Cancel, edit and share at (50, 125, 200; height - 77), 69 x 68, titles "B_CANCEL", "B_EDIT", "B_SHARE".
std::array<ButtonPtr, 3> makeExitButtons(double height, double titleGrey);

// The grey of the titles on the overlays' white veil: dark enough to read at 4.5:1 there.
inline constexpr double kOverlayTitleGrey = 0.38;

// The 56 x 54 icon button centred at (x, 35).
ButtonPtr makeIconButton(int tag, double centerX, const std::string& imageName);

// Before the first bounce: the exits at scale 0.8, the icon above the screen's top edge, transparent.
void prepareOverlayEntrance(const std::array<ButtonPtr, 3>& exits, const ButtonPtr& icon);

// The exits grow in ("resize", moving NO) or hop up ("move", moving YES), 0.1 s apart.
void bounceExitButtons(const std::array<ButtonPtr, 3>& exits, bool moving, const OverlayPlaces& places);
// The icon drops in ("iconShow", moving NO) or swells ("iconMove", moving YES), after the exits.
void bounceIconButton(const ButtonPtr& icon, bool moving, const OverlayPlaces& places);
// One named bounce; its end settles the button.
void bounceOverlayButton(const ButtonPtr& button, const std::string& name, ui::AnimationCurve curve,
                         double duration, double delay, const std::function<void()>& change,
                         const OverlayPlaces& places);
// The settling step of a bounce (0.15 s).
void settleOverlayButton(const std::string& name, const ButtonPtr& button, const OverlayPlaces& places);

// Fades the overlay out (0.4 s, ease-out), then calls `faded` with the tag of the exit pressed.
void fadeOutOverlay(const std::shared_ptr<ui::View>& overlay, int tag, std::function<void(int tag)> faded);

// Moves the view so that its frame's top lies at y (its transform untouched).
void moveViewTop(ui::View& view, double y);

}  // namespace quilt
