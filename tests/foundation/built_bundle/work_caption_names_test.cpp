// The work caption's theme and paper names: every language, English too, shows the home screen's and the
// papers' words rather than the stored names, and a wallpaper's device name stays as it is in every language.
#include <gtest/gtest.h>

#include "foundation/localized_text.h"
#include "foundation/work_caption_names.h"

namespace quilt {
namespace {

struct CaptionCase {
  const char* language;
  PhotoType photoType;
  PaperType paperType;
  WallpaperSubType subType;
  const char* theme;
  const char* paper;
};

TEST(WorkCaptionNames, FollowTheLanguageOfTheRun) {
  const CaptionCase cases[] = {
      {"English", PhotoType::Multi, PaperType::Square, WallpaperSubType::IPad, "Multi", "Square"},
      {"English", PhotoType::Wide, PaperType::Landscape32, WallpaperSubType::IPad, "Wide", "Landscape 3:2"},
      {"English", PhotoType::PIP, PaperType::HorizontalS, WallpaperSubType::IPad, "Thumb", "Horizontal S"},
      {"English", PhotoType::VozoraRadad, PaperType::Square, WallpaperSubType::IPad, "Vozora Radad",
       "Square"},
      {"ko", PhotoType::Multi, PaperType::Square, WallpaperSubType::IPad, "멀티", "정사각형"},
      {"ja", PhotoType::Grid, PaperType::Portrait, WallpaperSubType::IPad, "グリッド", "縦長"},
      {"de", PhotoType::Wide, PaperType::Landscape32, WallpaperSubType::IPad, "Breit", "Querformat 3:2"},
      {"zh-Hant", PhotoType::Single, PaperType::Vertical, WallpaperSubType::IPad, "單圖", "直條"},
      {"th", PhotoType::Wallpaper, PaperType::Square, WallpaperSubType::IPhone4G, "วอลเปเปอร์", "iPhone4G"},
      {"fr", PhotoType::Wallpaper, PaperType::Square, WallpaperSubType::IPad, "Fond d'écran", "iPad"},
  };
  for (const CaptionCase& c : cases) {
    setLanguageOverride(std::string(c.language));
    EXPECT_EQ(captionThemeName(c.photoType), c.theme) << c.language;
    EXPECT_EQ(captionPaperName(c.photoType, c.paperType, c.subType), c.paper) << c.language;
  }
  setLanguageOverride(std::nullopt);
}

}  // namespace
}  // namespace quilt
