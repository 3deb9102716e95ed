// The home screen's menu: building its controls and the animations that bring them in.
#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/device_checks.h"
#include "foundation/enum_names.h"
#include "foundation/localized_text.h"
#include "foundation/ui/art_caption.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/rect_arithmetic.h"
#include "platform/graphics/font.h"
#include "platform/ui/animations.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/label.h"
#include "shell/home_menu_layout.h"
#include "shell/quiltorama_controller.h"

namespace quilt {

namespace {

// Info and settings never reach full opacity; these are their shown alphas and the logo light's
// peak in blinkLogo.
constexpr double kInfoAlpha = 0.5;
constexpr double kSettingAlpha = 0.75;
constexpr double kLogoLightAlpha = 0.7;

// The gallery button grows out of this point, relative to its centre.
constexpr double kGalleryGrowX = -40;
constexpr double kGalleryGrowY = 55;

// Faint beside the name, yet dark enough to read at 4.5:1 on the page.
const gfx::Color kVersionColor = gfx::Color{0, 0, 0, 0.6};

const ArtCaptionStyle kGalleryTitleStyle{"Verdana-Bold", 14, gfx::Color::white(), gfx::TextAlignment::Center,
                                         9};
// The theme titles stand out from their button by a faint shadow of the opposite shade.
const gfx::Color kInk = gfx::Color::fromRGB255(43, 43, 43);
// White titles get a 30% ink shadow, and ink titles get a 30% white shadow, so each stands out
// from its button.
const ArtCaptionStyle kThemeTitleStyle{
    "Verdana-Bold", 17, gfx::Color::white(), gfx::TextAlignment::Center, 10, kInk.withAlpha(0.3)};
const ArtCaptionStyle kInkThemeTitleStyle{"Verdana-Bold",        17, kInk, gfx::TextAlignment::Center, 10,
                                          gfx::Color::white(0.3)};
// Over the ribbon, inside its rounded ends.
constexpr double kGalleryTitleLeft = 16, kGalleryTitleWidth = 85;

}  // namespace

void QuiltoramaController::addMenuButton(int tag, const gfx::Rect& frame, const char* image,
                                         const char* highlighted, double alpha) {
  auto button = quilt::buttonWithTagFrame(tag, frame);
  // A null image leaves the button without images: the logo button is a bare tap area over the
  // layout's logo frame.
  if (image)
    setButtonStateImagesNamed(*button, image, highlighted ? OptionalName(highlighted) : std::nullopt,
                              std::nullopt, std::nullopt);
  button->setAlpha(alpha);
  // Held weakly so that the button's action does not keep the controller alive.
  std::weak_ptr<QuiltoramaController> weak = self();
  // Only the gallery and logo buttons play the sound on touch down; settings and info are silent.
  if (tag == kGalleryTag || tag == kLogoTag) {
    button->addAction(ui::ControlEventTouchDown,
                      [](ui::Control&, const ui::Event*) { playSoundEffect(SoundEffect::SelectTheme); });
  }
  button->addAction(ui::ControlEventTouchUpInside, [weak, tag](ui::Control&, const ui::Event*) {
    if (auto controller = weak.lock()) controller->buttonClicked(tag);
  });
  view()->addSubview(button);
}

void QuiltoramaController::addThemeButton(int index, double alpha) {
  // The same index picks the look and the layout frame, so kThemeButtonLooks must follow the order
  // of themeButtons.
  const ThemeButtonLook& look = kThemeButtonLooks[index];
  auto button = quilt::buttonWithTagFrame(look.tag, homeMenuLayout(isTallPhone()).themeButtons[index]);
  // The selected state shows the normal image.
  setButtonStateImagesNamed(*button, look.image, look.highlightedImage, look.image, std::nullopt);
  // A look without a title key gets no caption.
  if (look.titleKey)
    addArtCaption(
        *button,
        makeArtCaption(localizedText(look.titleKey), look.inkTitle ? kInkThemeTitleStyle : kThemeTitleStyle,
                       kThemeTitleLeft, kThemeTitleBaseline, kThemeTitleWidth),
        kPressedArtDrop);
  button->setAlpha(alpha);
  button->addAction(ui::ControlEventTouchDown,
                    [](ui::Control&, const ui::Event*) { playSoundEffect(SoundEffect::SelectTheme); });
  std::weak_ptr<QuiltoramaController> weak = self();
  const int tag = look.tag;
  button->addAction(ui::ControlEventTouchUpInside, [weak, tag](ui::Control&, const ui::Event*) {
    if (auto controller = weak.lock()) controller->themeClicked(tag);
  });
  view()->addSubview(button);
}

void QuiltoramaController::makeButtonWithAlpha(double alpha) {
  const HomeMenuLayout layout = homeMenuLayout(isTallPhone());
  for (int i = 0; i < kThemeCount; ++i) addThemeButton(i, alpha);
  // The caption below finds the gallery button by its tag, so it must come after this call.
  addMenuButton(kGalleryTag, layout.gallery, kGalleryImage, kGalleryHighlightedImage, alpha);
  if (auto gallery = buttonWithTag(kGalleryTag))
    addArtCaption(*gallery,
                  makeArtCaption(localizedText(kGalleryTitleKey), kGalleryTitleStyle, kGalleryTitleLeft,
                                 kGalleryTitleBaseline, kGalleryTitleWidth),
                  kPressedArtDrop);
  // Alpha 0 hides settings and info; any other value is replaced by their own alpha. With alpha 1,
  // settings gets 0.75 and info 0.5.
  addMenuButton(kSettingTag, layout.setting, kSettingImage, nullptr, alpha == 0 ? 0 : kSettingAlpha);
  addMenuButton(kInfoTag, layout.info, kInfoImage, nullptr, alpha == 0 ? 0 : kInfoAlpha);
  addMenuButton(kLogoTag, layout.logo, nullptr, nullptr, alpha);

  logoLight_ = imageViewNamedInFrame(kLogoLightImage, layout.logoLight);
  // The light starts invisible, and blinkLogo fades it in and out.
  logoLight_->setAlpha(0);
  view()->addSubview(logoLight_);

  auto version = std::make_shared<ui::Label>(layout.versionLabel);
  configureLabel(*version, "Quiltorama Ver." + bundleVersion(), kVersionFont, kVersionFontSize,
                 gfx::TextAlignment::Center, kVersionColor);
  version->setBackgroundColor(gfx::Color::clear());
  view()->addSubview(version);
}

void QuiltoramaController::showAllButtonWithAnimation(bool animated) {
  if (animated) {
    animateIntro();
    return;
  }
  // The jump-in path sets only the final alphas and does not touch the logo light.
  for (int tag : kThemeTags)
    if (auto button = buttonWithTag(tag)) button->setAlpha(1);
  if (auto gallery = buttonWithTag(kGalleryTag)) gallery->setAlpha(1);
  if (auto info = buttonWithTag(kInfoTag)) info->setAlpha(kInfoAlpha);
  if (auto setting = buttonWithTag(kSettingTag)) setting->setAlpha(kSettingAlpha);
}

void QuiltoramaController::animateIntro() {
  // Touches wait until the small buttons have come in.
  ui::Application::shared()->beginIgnoringInteractionEvents();

  for (int i = 0; i < kThemeCount; ++i) {
    auto button = buttonWithTag(kThemeTags[i]);
    if (!button) continue;
    button->setTransform(gfx::AffineTransform::scaling(1, 0.1));
    button->setAlpha(0);
    // The delay goes by pairs: i / 2 is an integer, so buttons 0 and 1 start at 0 s, 2 and 3 at
    // 0.1 s, and 4 and 5 at 0.2 s. All six are open by 0.6 s.
    ui::animate(0.4, (i / 2) * 0.1, ui::AnimationOptionCurveEaseInOut, [&] {
      button->setAlpha(1);
      button->setTransform(gfx::AffineTransform::identity());
    });
  }

  if (auto gallery = buttonWithTag(kGalleryTag)) {
    auto scaled = [](double s) { return scaleAboutPoint(s, s, kGalleryGrowX, kGalleryGrowY); };
    // The gallery is visible at once but starts at 1% size, scaled about its offset point.
    gallery->setTransform(scaled(0.01));
    gallery->setAlpha(1);
    // It bounces: after 0.5 s it grows to 110% over about 0.27 s, shrinks to 90% in 0.2 s, then
    // settles at full size in 0.2 s, ending near 1.17 s.
    ui::animate(
        4.0 / 15, 0.5, ui::AnimationOptionCurveEaseIn, [&] { gallery->setTransform(scaled(1.1)); },
        [gallery, scaled](bool) {
          ui::animate(
              0.2, 0, ui::AnimationOptionCurveEaseInOut, [&] { gallery->setTransform(scaled(0.9)); },
              [gallery](bool) {
                ui::animate(0.2, 0, ui::AnimationOptionCurveEaseInOut,
                            [&] { gallery->setTransform(gfx::AffineTransform::identity()); });
              });
        });
  }

  auto info = buttonWithTag(kInfoTag);
  auto setting = buttonWithTag(kSettingTag);
  if (info) info->setAlpha(0);
  if (setting) setting->setAlpha(0);
  // Settings and info fade in from 0.5 s to 0.9 s. Touches come back then, while the gallery may
  // still be bouncing.
  ui::animate(
      0.4, 0.5, ui::AnimationOptionCurveEaseIn,
      [&] {
        if (info) info->setAlpha(kInfoAlpha);
        if (setting) setting->setAlpha(kSettingAlpha);
      },
      [](bool) { ui::Application::shared()->endIgnoringInteractionEvents(); });

  // With this 1 s delay, the light peaks at 1.3 s and is gone by 1.9 s.
  blinkLogo(1.0);
}

void QuiltoramaController::blinkLogo(double delay) {
  // Copied so that the completion closure keeps the image view alive even if logoLight_ changes.
  auto light = logoLight_;
  if (!light) return;
  ui::animate(
      0.3, delay, ui::AnimationOptionCurveEaseInOut, [&] { light->setAlpha(kLogoLightAlpha); },
      [light](bool) {
        // After a 0.3 s pause at its peak, the light fades out over 0.3 s.
        ui::animate(0.3, 0.3, ui::AnimationOptionCurveEaseInOut, [&] { light->setAlpha(0); });
      });
}

}  // namespace quilt
