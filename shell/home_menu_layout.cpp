/*
 * Computes the home screen's control frames for the short or tall phone. It also warms the image
 * cache and the text machinery before the screen is built. On the tall phone the theme grid,
 * gallery button, logo, version label and tagline sit lower, while the setting and info buttons
 * keep their places.
 */
#include "shell/home_menu_layout.h"

#include "foundation/defaults_access.h"
#include "foundation/ui/image_helpers.h"
#include "platform/graphics/font.h"
#include "platform/graphics/text.h"

namespace quilt {

HomeMenuLayout homeMenuLayout(bool tallPhone) {
  HomeMenuLayout layout{};
  layout.backgroundImage = tallPhone ? "Default-568h.png" : "Default.png";
  const double themeTop = tallPhone ? 328 : 263;
  const double themePitch = tallPhone ? 70 : 63;
  // Two columns 150 points apart and three rows. Button 3 on the tall phone, for example, is at x
  // = 165, y = 328 + 70 = 398.
  for (int i = 0; i < 6; ++i)
    layout.themeButtons[i] = {15.0 + (i % 2) * 150.0, themeTop + (i / 2) * themePitch, 140, 55};
  layout.gallery = {170, tallPhone ? 65.0 : 21.0, 117, 108};
  layout.setting = {289, 6, 25, 25};
  layout.info = {6, 6, 25, 25};
  layout.logo = {130, tallPhone ? 524.0 : 440.0, 60, 40};
  layout.logoLight = {104, tallPhone ? 538.0 : 454.0, 109, 14};
  layout.versionLabel = {90, tallPhone ? 290.0 : 220.0, 144, 28};
  // 188 below the gallery's top, which puts the baseline at 253 on the tall phone and 209
  // otherwise.
  layout.tagline = {20, layout.gallery.minY() + 188};
  layout.taglineWidth = 280;
  return layout;
}

void preloadHomeScreen(bool tallPhone) {
  (void)loadImage(homeMenuLayout(tallPhone).backgroundImage);
  // Both the normal and the highlighted art of each theme button.
  for (const ThemeButtonLook& look : kThemeButtonLooks) {
    (void)loadImage(look.image);
    (void)loadImage(look.highlightedImage);
  }
  for (const char* name :
       {kGalleryImage, kGalleryHighlightedImage, kSettingImage, kInfoImage, kLogoLightImage})
    (void)loadImage(name);
  // The first text laid out starts the font machinery, which every later text shares.
  (void)gfx::textSize("Quiltorama Ver." + bundleVersion(), *gfx::Font::named(kVersionFont, kVersionFontSize));
}

}  // namespace quilt
