// Where the home screen's controls lie, on the 480-point phone and on the 568-point tall phone, and the
// images they show.
#pragma once

#include <array>

#include "platform/graphics/geometry.h"

namespace quilt {

struct ThemeButtonLook {
  int tag;  // photo type + 1
  const char* image;
  const char* highlightedImage;
  // The title lettered over the art in the language of the run; null where the art carries the theme's own
  // name. Ink on the light yellow and sky-blue buttons, white on the others.
  const char* titleKey;
  bool inkTitle;
};
// In the order of their buttons: left to right, top to bottom.
inline constexpr std::array<ThemeButtonLook, 6> kThemeButtonLooks = {{
    {2, "themeSingle.png", "themeSingleOn.png", "HOME_THEME_SINGLE", false},
    {7, "themeThumb.png", "themeThumbOn.png", "HOME_THEME_THUMB", true},
    {1, "themeMulti.png", "themeMultiOn.png", "HOME_THEME_MULTI", false},
    {4, "themeGrid.png", "themeGridOn.png", "HOME_THEME_GRID", true},
    {3, "themeWide.png", "themeWideOn.png", "HOME_THEME_WIDE", false},
    {8, "themeVozoraRadad.png", "themeVozoraRadadOn.png", nullptr, false},
}};

inline constexpr const char* kGalleryImage = "gallery.png";
inline constexpr const char* kGalleryHighlightedImage = "galleryOn.png";
inline constexpr const char* kSettingImage = "homeSetting.png";
inline constexpr const char* kInfoImage = "homeInfo.png";
inline constexpr const char* kLogoLightImage = "logo_light.png";
// The words over the art, in the language of the run: the gallery button's ribbon and the tagline under
// the name (both placed by their baselines).
inline constexpr const char* kGalleryTitleKey = "HOME_GALLERY";
inline constexpr const char* kTaglineKey = "HOME_TAGLINE";
inline constexpr double kGalleryTitleBaseline = 95;
// The theme titles' baseline, centred right of the picture box; and how far the pressed art lowers the
// pictures (the words go with them).
inline constexpr double kThemeTitleBaseline = 32.95, kThemeTitleLeft = 52, kThemeTitleWidth = 86;
inline constexpr double kPressedArtDrop = 1;
// The version label's look.
inline constexpr const char* kVersionFont = "TrebuchetMS-Italic";
inline constexpr double kVersionFontSize = 11;

// Seconds the logo light waits before it blinks when the screen shows again.
inline constexpr double kLogoBlinkDelay = 0.5;

struct HomeMenuLayout {
  const char* backgroundImage;
  gfx::Rect themeButtons[6];
  gfx::Rect gallery, setting, info, logo, logoLight, versionLabel;
  // The tagline's left end and baseline, and the width it may take (under the gallery button, to the right
  // margin).
  gfx::Point tagline;
  double taglineWidth;
};

HomeMenuLayout homeMenuLayout(bool tallPhone);

// Loads what the home screen's first frame shows, so that it is ready when the screen is built: every
// image into the bundle's image cache, and the version label's font. Safe on any thread; the program runs
// it on a worker while the window opens.
void preloadHomeScreen(bool tallPhone);

}  // namespace quilt
