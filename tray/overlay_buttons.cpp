#include "tray/overlay_buttons.h"

#include <algorithm>

#include "foundation/localized_text.h"
#include "platform/graphics/font.h"
#include "platform/ui/animations.h"

namespace quilt {

namespace {

constexpr double kExitWidth = 69, kExitHeight = 68, kExitRowOffset = 77, kExitHopOffset = 92;
constexpr double kIconWidth = 56, kIconHeight = 54, kIconCenterY = 35;
constexpr double kSettleSeconds = 0.15;
constexpr double kFadeSeconds = 0.4;
constexpr double kTitleWidth = 90, kTitleHeight = 16;
constexpr int kTitleTag = 99;

gfx::AffineTransform scale(double s) {
  return gfx::AffineTransform::scaling(s, s);
}

}  // namespace

void fadeOutOverlay(const std::shared_ptr<ui::View>& overlay, int tag, std::function<void(int tag)> faded) {
  ui::beginAnimations("hide", tag);
  ui::setAnimationCurve(ui::AnimationCurve::EaseOut);
  ui::setAnimationDuration(kFadeSeconds);
  ui::setAnimationDidStop(
      [faded = std::move(faded)](const std::string&, bool, const ui::AnimationContext& context) {
        faded(std::any_cast<int>(context));
      });
  overlay->setAlpha(0);
  ui::commitAnimations();
}

void moveViewTop(ui::View& view, double y) {
  // The centre, not the frame: it stays right while the view is scaled.
  const double halfHeight = view.bounds().height() / 2;
  view.setCenter({view.center().x, y + halfHeight});
}

ButtonPtr makeOverlayButton(int tag, const gfx::Rect& frame, const std::string& imageName,
                            const std::optional<std::string>& titleKey, double titleGrey, int titleTop) {
  ButtonPtr button = buttonWithTagFrame(tag, frame);
  setButtonBackgroundImageNamed(*button, imageName);
  if (titleKey) {
    // Centred in the button less the top inset: half the inset below the button's middle. Wider than
    // the button, as a title may be.
    const double width = std::max(frame.width(), kTitleWidth);
    const double middle = frame.height() / 2 + titleTop / 2.0;
    auto title = std::make_shared<ui::Label>(
        gfx::Rect((frame.width() - width) / 2, middle - kTitleHeight / 2, width, kTitleHeight));
    title->setBackgroundColor(gfx::Color::clear());
    title->setFont(gfx::Font::named("Helvetica", 12));
    title->setTextColor(gfx::Color{titleGrey, titleGrey, titleGrey, 1});
    title->setTextAlignment(gfx::TextAlignment::Center);
    title->setNumberOfLines(1);
    title->setText(localizedText(*titleKey));
    title->setUserInteractionEnabled(false);
    title->setTag(kTitleTag);
    button->addSubview(title);
  }
  button->setAlpha(0);
  return button;
}

std::shared_ptr<ui::Label> overlayButtonTitle(const ui::Button& button) {
  for (const auto& view : button.subviews())
    if (view->tag() == kTitleTag) return std::dynamic_pointer_cast<ui::Label>(view);
  return nullptr;
}

std::array<ButtonPtr, 3> makeExitButtons(double height, double titleGrey) {
  const double y = height - kExitRowOffset;
  return {makeOverlayButton(kSelectionCancel, {50, y, kExitWidth, kExitHeight}, "btCancel.png",
                            std::string("B_CANCEL"), titleGrey, 68),
          makeOverlayButton(kSelectionEdit, {125, y, kExitWidth, kExitHeight}, "btEdit.png",
                            std::string("B_EDIT"), titleGrey, 68),
          makeOverlayButton(kSelectionShare, {200, y, kExitWidth, kExitHeight}, "btShare.png",
                            std::string("B_SHARE"), titleGrey, 68)};
}

ButtonPtr makeIconButton(int tag, double centerX, const std::string& imageName) {
  const gfx::Rect frame(centerX - kIconWidth / 2, kIconCenterY - kIconHeight / 2, kIconWidth, kIconHeight);
  return makeOverlayButton(tag, frame, imageName, std::nullopt, 0, 0);
}

void prepareOverlayEntrance(const std::array<ButtonPtr, 3>& exits, const ButtonPtr& icon) {
  ui::performWithoutAnimation([&] {
    for (const auto& exit : exits) exit->setTransform(scale(0.8));
    moveViewTop(*icon, -icon->bounds().height());
    icon->setAlpha(0);
  });
}

void bounceOverlayButton(const ButtonPtr& button, const std::string& name, ui::AnimationCurve curve,
                         double duration, double delay, const std::function<void()>& change,
                         const OverlayPlaces& places) {
  ui::beginAnimations(name, button);
  ui::setAnimationCurve(curve);
  ui::setAnimationDuration(duration);
  ui::setAnimationDelay(delay);
  ui::setAnimationDidStop([button, places](const std::string& stopped, bool, const ui::AnimationContext&) {
    settleOverlayButton(stopped, button, places);
  });
  change();
  ui::commitAnimations();
}

void settleOverlayButton(const std::string& name, const ButtonPtr& button, const OverlayPlaces& places) {
  if (name == "move") {
    ui::animate(kSettleSeconds, 0, ui::AnimationOptionCurveEaseIn,
                [&] { moveViewTop(*button, places.height - kExitRowOffset); });
  } else if (name == "resize" || name == "iconMove") {
    ui::animate(kSettleSeconds, 0, ui::AnimationOptionCurveEaseIn,
                [&] { button->setTransform(gfx::AffineTransform::identity()); });
  } else if (name == "iconShow") {
    const ButtonPtr icon = places.icon.lock();
    if (!icon) return;
    ui::animate(kSettleSeconds, 0, ui::AnimationOptionCurveEaseOut,
                [&] { moveViewTop(*icon, places.rectIcon.minY()); });
  }
}

void bounceExitButtons(const std::array<ButtonPtr, 3>& exits, bool moving, const OverlayPlaces& places) {
  for (size_t i = 0; i < exits.size(); ++i) {
    const auto& exit = exits[i];
    const double delay = 0.1 * static_cast<double>(i);
    if (moving) {
      bounceOverlayButton(
          exit, "move", ui::AnimationCurve::EaseOut, 0.15, delay,
          [&] { moveViewTop(*exit, places.height - kExitHopOffset); }, places);
    } else {
      bounceOverlayButton(
          exit, "resize", ui::AnimationCurve::EaseOut, 0.3, delay,
          [&] {
            exit->setTransform(scale(1.2));
            exit->setAlpha(1);
          },
          places);
    }
  }
}

void bounceIconButton(const ButtonPtr& icon, bool moving, const OverlayPlaces& places) {
  if (moving) {
    bounceOverlayButton(
        icon, "iconMove", ui::AnimationCurve::EaseOut, 0.15, 0.4, [&] { icon->setTransform(scale(1.5)); },
        places);
  } else {
    bounceOverlayButton(
        icon, "iconShow", ui::AnimationCurve::EaseIn, 0.3, 0.4,
        [&] {
          icon->setAlpha(1);
          moveViewTop(*icon, places.rectIcon.minY() + 5);
        },
        places);
  }
}

}  // namespace quilt
